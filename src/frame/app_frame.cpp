/*
 * Carries the program from entry to exit around the game's callbacks, with one shared record
 * holding the settings and the running state. Run lets gameInit store its settings first, then
 * takes the instance lock, opens the log, brings up graphics and the window, and hands control to
 * gameMain. The game calls Start and then WaitFrame once per pass, which drains the window
 * messages into the record, paces the frame and polls input. A false from WaitFrame means the loop
 * should end. Run then calls Stop and tears everything down.
 */
#include "frame/app_frame.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "base/html_log.h"
#include "base/pack_fs.h"
#include "base/program_folder.h"
#include "kit/graphics.h"
#include "kit/input.h"
#include "kit/platform.h"
#include "kit/sound.h"

namespace {
// Bits of serviceFlags. Start and Stop both test them, so the flags must not change between the
// two calls.
constexpr uint32_t kServiceInput = 1;
constexpr uint32_t kServiceSound = 2;

// The frame record: one per process.
struct FrameRecord {
    std::string title;
    int width = 640, height = 480;
    int virtualWidth = 640, virtualHeight = 480;
    float scaleX = 1.0f, scaleY = 1.0f;
    bool windowed = false;
    bool active = true;  // a window starts active, as the window manager tells at once
    bool exitRequested = false;
    bool keepCursorVisible = false;
    bool statsInCaption = false;
    uint32_t serviceFlags = 0;
    uint32_t targetFps = 0;
    bool windowClosing = false;  // the window counts as gone once it was asked to close
    bool quitReceived = false;
    std::string programFolder;
    std::string logFileName;
    // Clock ticks per second, 0 until InitServices or ResetFrameClock stores it.
    int64_t counterFrequency = 0;
    // All three are in clock ticks: the end of the last paced frame, the start of the current
    // statistics second, and the moment PaceFrame was last entered.
    int64_t previousFrameTime = 0, secondStart = 0, frameEntryTime = 0;
    uint32_t framesThisSecond = 0, primitivesThisSecond = 0, primitives3DThisSecond = 0;
    // Set by Start and cleared by Stop, which makes a second Stop do nothing.
    bool started = false;
    int exitCode = 0;
};
FrameRecord frame;

// A window asked to close may still exist in the kit, so both conditions are needed.
bool WindowOpen() { return KitPlatform::HasWindow() && !frame.windowClosing; }

// Creates the window from the title, size and mode that gameInit left in the record, so it must
// run after gameInit. On failure it shows its own message, and Run shows a second one.
bool InitServices() {
    HtmlLog::WriteHeading("Library Version");
    HtmlLog::LineBreak();
    HtmlLog::Write("　　　[ %s ]", KitPlatform::Banner());
    HtmlLog::LineBreak();
    HtmlLog::LineBreak();
    if (!KitPlatform::CreateMainWindow(frame.title.c_str(), frame.width, frame.height, frame.windowed)) {
        AppFrame::ShowMessage(0x10, "ERROR", "ウィンドウ生成に失敗");
        return false;
    }
    // A new window is the active one, as the window manager would tell us.
    frame.active = true;
    // Clears a close request left from earlier, or WindowOpen would deny the new window.
    frame.windowClosing = false;
    frame.counterFrequency = KitClock::Frequency();
    // Of the kit's optional services only graphics, sound and input exist here.
    return true;
}

// Turns one window message into record state. Nothing is destroyed here: WaitFrame reads the flags
// once the queue is empty and decides whether the loop goes on.
void Handle(KitPlatform::Message m) {
    using M = KitPlatform::Message;
    switch (m) {
        case M::Close:
            // Closing does not set quitReceived, yet WaitFrame still returns false, because
            // WindowOpen no longer holds.
            frame.windowClosing = true;
            break;
        case M::Quit:
            frame.windowClosing = true;
            frame.quitReceived = true;
            break;
        case M::Activate:
            frame.active = true;
            break;
        case M::Deactivate:
            frame.active = false;
            break;
        case M::ToggleFullscreen:
            frame.windowed = !frame.windowed;
            KitPlatform::ApplyWindowMode(frame.windowed);
            break;
        case M::AltF4:
            AppFrame::RequestExit();
            HtmlLog::LineBreak();
            break;
        case M::None:
            break;
    }
}
}  // namespace

// The defaults are written before gameInit so that its setters can override them. Each later step
// runs only if the one before it succeeded, and most failures fall through to the shared teardown
// at the end.
int AppFrame::Run(int argc, char** argv) {
    frame.title = KitPlatform::Banner();
    frame.width = 640;
    frame.height = 480;
    frame.windowed = false;
    frame.exitRequested = false;
    frame.quitReceived = false;
    frame.exitCode = 0;
    KitPlatform::PinThreadToFirstProcessor();
    // Looked up once and kept if Run is called again. It becomes the current folder before the
    // pack file system starts, since game files are named relative to it.
    if (frame.programFolder.empty()) {
        frame.programFolder = KitPlatform::ProgramFolder();
        ProgramFolder::Set(frame.programFolder);
        KitPlatform::SetCurrentFolder(frame.programFolder);
    }
    bool graphicsUp = false;
    if (!PackFileSystem::Initialize()) {
        ShowMessage(0x10, "ERROR", "ファイルシステムの初期化に失敗");
    } else if (!gameInit()) {
        ShowMessage(0x10, "ERROR", "ユーザー初期化に失敗");
        return 0;
    } else if (!KitPlatform::AcquireInstanceLock(frame.title.c_str())) {
        // The guard comes before the log is touched, so a second copy leaves the running
        // copy's log alone.
        ShowMessage(0x10, "ERROR", "２重起動は許可されてません");
    } else {
        if (!frame.logFileName.empty()) {
            // The log name is relative and gameInit may have changed the current folder, so go
            // back before removing and opening the file.
            EnterProgramFolder();
            std::remove(frame.logFileName.c_str());
            HtmlLog::Open(frame.logFileName.c_str(), frame.title.c_str());
        }
        // The archives refused while the game set up its file system, written before the log
        // was open: now into it, and on standard error.
        for (const PackFileSystem::Refusal& r : PackFileSystem::TakeRefusals()) {
            // Refusals already in the log are not written there twice, but standard error gets
            // each one.
            if (!r.logged) {
                HtmlLog::WriteError("%s", r.line.c_str());
                HtmlLog::LineBreak();
            }
            std::fprintf(stderr, "%s\n", KitPlatform::SjisToUtf8(r.line.c_str()).c_str());
            std::fflush(stderr);
        }
        // Where the guard went instead, or that it is missing.
        if (!KitPlatform::InstanceLockNote().empty()) {
            HtmlLog::WriteError("%s", KitPlatform::InstanceLockNote().c_str());
            HtmlLog::LineBreak();
        }
        graphicsUp = Luna3D::Initialize();
        if (!graphicsUp) {
            ShowMessage(0x10, "ERROR", "３Ｄシステムの初期化に失敗");
        } else if (!InitServices()) {
            ShowMessage(0x10, "ERROR", "DirectXの初期化に失敗");
        } else {
            gameMain(argc, argv);
            // Harmless if the game has already called Stop itself, as the started flag is then
            // clear.
            Stop();
            HtmlLog::LineBreak();
        }
    }
    // Finalize is called only after a successful Initialize, since this point is also reached by
    // the failure paths.
    if (graphicsUp) Luna3D::Finalize();
    KitPlatform::ShutdownVideo();
    PackFileSystem::Shutdown();
    HtmlLog::Close();
    // Released after the log is closed, so a new copy cannot pass the guard and replace a log
    // still being written.
    KitPlatform::ReleaseInstanceLock();
    return frame.exitCode;
}

void AppFrame::SetTitle(const char* title) { frame.title = title ? title : ""; }

void AppFrame::SetScreenSize(int width, int height, bool windowed) {
    frame.width = frame.virtualWidth = width;
    frame.height = frame.virtualHeight = height;
    // A zero size gives a scale of 1 instead of dividing zero by zero.
    frame.scaleX = width != 0 ? static_cast<float>(width) / static_cast<float>(width) : 1.0f;
    frame.scaleY = height != 0 ? static_cast<float>(height) / static_cast<float>(height) : 1.0f;
    frame.windowed = windowed;
}

void AppFrame::SetTargetFps(uint32_t fps) { frame.targetFps = fps; }
void AppFrame::ShowStatsInCaption() { frame.statsInCaption = true; }
void AppFrame::KeepCursorVisible() { frame.keepCursorVisible = true; }

void AppFrame::SetLogFile(const char* name, const char* extension) {
    // Only stored: the old file is replaced once the single-instance guard has been passed.
    frame.logFileName.clear();
    if (!name || !*name) return;
    frame.logFileName = name;
    // "game" with "html" becomes "game.html"; without an extension the name stands alone, with no
    // point added.
    if (extension && *extension) {
        frame.logFileName += '.';
        frame.logFileName += extension;
    }
}

// The pointer goes into the record's string and is good only until the next SetLogFile.
const char* AppFrame::GetLogFile() { return frame.logFileName.c_str(); }

void AppFrame::SetServiceFlags(uint32_t bits) { frame.serviceFlags = bits; }

uint32_t AppFrame::GetTargetFps() { return frame.targetFps; }
int64_t AppFrame::GetCounter() { return KitClock::Counter(); }
int64_t AppFrame::GetCounterFrequency() {
    // Before a frequency has been stored, ask the clock directly, so callers can divide by the
    // result early on.
    return frame.counterFrequency > 0 ? frame.counterFrequency : KitClock::Frequency();
}

void AppFrame::GetScreenSize(int* width, int* height, bool* windowed) {
    if (width) *width = frame.width;
    if (height) *height = frame.height;
    if (windowed) *windowed = frame.windowed;
}

float AppFrame::ScaleX(float x) { return x * frame.scaleX; }
float AppFrame::ScaleY(float y) { return y * frame.scaleY; }
void AppFrame::AddPrimitives(uint32_t n) { frame.primitivesThisSecond += n; }
void AppFrame::AddPrimitives3D(uint32_t n) { frame.primitives3DThisSecond += n; }
const char* AppFrame::GetTitle() { return frame.title.c_str(); }
const char* AppFrame::GetProgramFolder() {
    return frame.programFolder.empty() ? "." : frame.programFolder.c_str();
}
bool AppFrame::IsActive() { return frame.active; }

// Without this the first PaceFrame would measure from stamp 0, skip its wait and report a
// meaningless first second.
void AppFrame::ResetFrameClock() {
    frame.counterFrequency = KitClock::Frequency();
    frame.previousFrameTime = KitClock::Counter();
    frame.secondStart = frame.previousFrameTime;
    frame.framesThisSecond = frame.primitivesThisSecond = frame.primitives3DThisSecond = 0;
}

bool AppFrame::Start() {
    // Set before anything can fail, so Stop still shuts the services down after a Start that
    // returned false.
    frame.started = true;
    if (!Luna3D::CreateDevice(frame.windowed)) {
        ShowMessage(0x10, "ERROR", "３Ｄシステムの起動に失敗");
        return false;
    }
    if (frame.serviceFlags & kServiceSound) LunaSound::Start();  // no sound is no reason to stop
    if (frame.serviceFlags & kServiceInput) {
        // Unlike sound, input is required once its flag is set.
        if (!LunaInput::Start()) return false;
    }
    HtmlLog::WriteSection("アプリケーション開始");
    HtmlLog::LineBreak();
    ResetFrameClock();
    return true;
}

void AppFrame::Stop() {
    if (!frame.started) return;
    frame.started = false;
    if (frame.serviceFlags & kServiceInput) LunaInput::Stop();
    if (frame.serviceFlags & kServiceSound) LunaSound::Stop();
}

// Returns true when a frame should be run, after pacing it and polling input, and false when the
// loop should end. While the window is inactive and runWhileInactive is false it stays in here,
// handling messages about every 50 ms until the window is active again or closed.
bool AppFrame::WaitFrame(bool runWhileInactive) {
    for (;;) {
        // Every pending event is handled: the input service reads its keys and pads from them.
        KitPlatform::Message m;
        while (KitPlatform::PollMessage(&m)) Handle(m);
        // Checked before the active state, so a quit also ends the loop of an inactive window.
        if (frame.quitReceived) {
            frame.active = true;
            return false;
        }
        if (runWhileInactive || frame.active) {
            if (!WindowOpen()) return false;
            PaceFrame();
            LunaInput::PollKeyboard();
            LunaInput::PollPads();
            return true;
        }
        if (!WindowOpen()) return false;  // nothing left that could make us active again
        KitClock::SleepMs(50);
    }
}

// Waits until one frame period has passed since the last call, then updates the counters and,
// about once a second, the caption. WaitFrame calls it once per frame; a further call would count
// as another frame.
void AppFrame::PaceFrame() {
    AddPrimitives(Luna3D::TakePrimitiveCount());
    const int64_t freq = GetCounterFrequency();
    int64_t now = KitClock::Counter();
    frame.frameEntryTime = now;
    const int64_t elapsed = now - frame.previousFrameTime;
    if (frame.targetFps == 0) {
        KitClock::SleepMs(0);
    } else {
        // Whole ticks per frame, rounded down: at 1000000 ticks a second and 60 fps the target is
        // 16666.
        const int64_t target = freq / frame.targetFps;
        if (elapsed < target) {
            // Sleep for most of the rest and spin through the end, because a sleep may overrun.
            // With target 16666 and 10000 elapsed, ms is 6, so it sleeps 5 ms and spins for what
            // remains. At 2 ms or less it only spins.
            const int64_t ms = (target - elapsed) * 1000 / freq;
            if (ms > 2) KitClock::SleepMs(static_cast<uint32_t>(ms - 1));
            while (KitClock::Counter() - frame.previousFrameTime < target) {
            }
        }
    }
    // Read again after the wait, so that the next period is measured from the end of this one.
    now = KitClock::Counter();
    frame.previousFrameTime = now;
    ++frame.framesThisSecond;
    // Uses the time of entry, so this frame's own wait is not part of the span.
    const int64_t span = frame.frameEntryTime - frame.secondStart;
    if (span >= freq && span > 0) {
        // Scaled by the real span and rounded: 60 frames in 1008 ticks at 1000 ticks a second give
        // 59.52, shown as 60. The frame count was raised just above, so the divisions below never
        // divide by zero.
        const int fps = static_cast<int>(static_cast<double>(freq) * frame.framesThisSecond / span + 0.5);
        const uint32_t pps = frame.primitivesThisSecond;
        const uint32_t ppf = pps / frame.framesThisSecond;
        const uint32_t ppf3d = frame.primitives3DThisSecond / frame.framesThisSecond;
        if (frame.statsInCaption) {
            char buf[1024];
            std::snprintf(buf, sizeof buf, "%s FPS[%d] PPS[%d] PPF[%d] PPF3D[%d]", frame.title.c_str(), fps,
                          static_cast<int>(pps), static_cast<int>(ppf), static_cast<int>(ppf3d));
            KitPlatform::SetCaption(buf);
        }
        frame.framesThisSecond = frame.primitivesThisSecond = frame.primitives3DThisSecond = 0;
        frame.secondStart = KitClock::Counter();
    }
}

// Only posts the quit; the loop ends when WaitFrame handles the resulting message. WaitFrame does
// not look at exitRequested, which is there for the game to ask about.
void AppFrame::RequestExit() {
    frame.exitRequested = true;
    KitPlatform::PostQuit();
    HtmlLog::LineBreak();
    HtmlLog::WriteSection("アプリケーション終了");
    HtmlLog::LineBreak();
}

bool AppFrame::ExitRequested() { return frame.exitRequested; }

void AppFrame::EnterProgramFolder() {
    ProgramFolder::Enter();
}

// The flags are ignored. A null format gives an empty text, and text over 1023 bytes is cut off.
void AppFrame::ShowMessage(uint32_t, const char* caption, const char* format, ...) {
    char buf[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buf, sizeof buf, format ? format : "", args);
    va_end(args);
    KitPlatform::ShowMessageBox(caption, buf);
}

/*
 * Wraps the operating system and SDL for the rest of the program: one main window, an event pump,
 * a clock, a single-instance lock, text conversion and a few process helpers. The state sits in
 * file-level variables, so there is one window and one lock per process. Window creation brings
 * the video subsystem up by itself, while polling and posting events do nothing until it is up.
 * Each polled event goes to the input service first and is then reduced to a message for the
 * frame. The clock reads either SDL's counter or a stepped counter that tests control, and test
 * events travel through the same SDL queue as real ones.
 */
#include "kit/platform.h"

#include <SDL.h>
#include <fcntl.h>
#include <iconv.h>
#include <pthread.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/headless.h"
#include "kit/input.h"
#include "kit/input_sdl.h"
#include "kit/sdl_internal.h"

namespace {
// Null before the first creation, after destruction and after a failed creation, so users of it
// must test it first.
SDL_Window* window = nullptr;
bool videoUp = false;
bool fullscreen = false;
// The size asked for at creation, kept so that leaving full screen can restore it.
int windowWidth = 640, windowHeight = 480;
std::string caption;
// The open descriptor is the lock itself: -1 means none is held, and closing it gives the lock up.
int lockFd = -1;
std::string lockNote;  // Shift_JIS, for the log
std::string bannerText;

// Stepped clock for tests.
bool stepped = false;
// In ticks of steppedFrequency. Real time never moves it; reads, sleeps and AdvanceClock do.
int64_t steppedNow = 0;
int64_t steppedFrequency = 1000000;
int64_t steppedTicksPerRead = 1;
std::vector<uint32_t> sleepLog;
}  // namespace

// SDL counts subsystem starts, so videoUp makes repeated calls count once and lets a single
// ShutdownVideo balance them.
bool KitPlatform::InitVideo() {
    if (videoUp) return true;
    // The platform layer's own signal handling: SDL turns SIGINT and SIGTERM into a quit event.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
        return false;
    }
    videoUp = true;
    return true;
}

// The window goes before the subsystem it belongs to. A second call finds both already gone and
// does nothing.
void KitPlatform::ShutdownVideo() {
    DestroyMainWindow();
    if (videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoUp = false;
}

// SDL reports no current driver until video is up, so before that the environment variable is the
// only hint. With neither, the answer is false.
bool KitPlatform::IsHeadless() {
    const char* d = SDL_GetCurrentVideoDriver();
    if (!d) d = std::getenv("SDL_VIDEODRIVER");
    if (!d) return false;
    return SDL_strcasecmp(d, "offscreen") == 0 || SDL_strcasecmp(d, "dummy") == 0;
}

// Built on the first call and left unchanged afterwards, so the returned pointer stays valid.
// SDL_GetVersion reports the library linked at run time, not the headers compiled against.
const char* KitPlatform::Banner() {
    if (bannerText.empty()) {
        SDL_version v;
        SDL_GetVersion(&v);
        char buf[96];
        std::snprintf(buf, sizeof buf, "mosscart kit on SDL %d.%d.%d", v.major, v.minor, v.patch);
        bannerText = buf;
    }
    return bannerText.c_str();
}

SDL_Window* KitPlatform::SdlWindow() { return window; }

// The old window is destroyed before the new one is tried. After a failure there is therefore no
// window, although the caption and size already hold the new values.
bool KitPlatform::CreateMainWindow(const char* captionSjis, int width, int height, bool windowed) {
    if (!InitVideo()) return false;
    DestroyMainWindow();
    caption = captionSjis ? captionSjis : "";
    windowWidth = width;
    windowHeight = height;
    std::string title = SjisToUtf8(caption.c_str());
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (!windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        std::fprintf(stderr, "SDL window: %s\n", SDL_GetError());
        return false;
    }
    fullscreen = !windowed;
    return true;
}

void KitPlatform::DestroyMainWindow() {
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
}

bool KitPlatform::HasWindow() { return window != nullptr; }

void KitPlatform::SetCaption(const char* captionSjis) {
    caption = captionSjis ? captionSjis : "";
    if (window) SDL_SetWindowTitle(window, SjisToUtf8(caption.c_str()).c_str());
}

const std::string& KitPlatform::Caption() { return caption; }

// The mode is recorded even without a window, so IsFullscreen reports the last mode requested here
// or set by a successful creation.
void KitPlatform::ApplyWindowMode(bool windowed) {
    fullscreen = !windowed;
    if (!window) return;
    if (windowed) {
        // Full screen is left first because the size and position that follow are meant for the
        // ordinary window.
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, windowWidth, windowHeight);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    } else {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

bool KitPlatform::IsFullscreen() { return fullscreen; }

// True means that an event was taken, not that it matters to the frame: mouse motion, for example,
// gives true with Message::None. Callers should go on until false to empty the queue.
bool KitPlatform::PollMessage(Message* out) {
    if (!videoUp) return false;
    SDL_Event e;
    if (!SDL_PollEvent(&e)) return false;
    // Key events reach the input service even when they also become a message below, so Alt+Enter
    // is seen there as well.
    LunaInput::HandleSdlEvent(e);
    Message m = Message::None;
    switch (e.type) {
        case SDL_QUIT:
            m = Message::Quit;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: m = Message::Close; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: m = Message::Activate; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: m = Message::Deactivate; break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
            // Repeats are ignored, so holding Alt+Enter down toggles the mode once instead of
            // flickering back and forth.
            if ((e.key.keysym.mod & KMOD_ALT) && !e.key.repeat) {
                if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                    m = Message::ToggleFullscreen;
                else if (e.key.keysym.sym == SDLK_F4)
                    m = Message::AltF4;
            }
            break;
        default:
            break;
    }
    if (out) *out = m;
    return true;
}

// The request waits its turn in the queue, so events already pending are reported before Quit.
// Without video there is no queue and the request is dropped.
void KitPlatform::PostQuit() {
    if (!videoUp) return;
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

namespace {
// The two failures must stay apart: HeldByAnother ends the search for a lock file, CannotMake
// moves it to the next folder.
enum class LockTry { Held, HeldByAnother, CannotMake };

// Writes fdOut only for Held, and the caller then owns the descriptor. The other results close
// whatever was opened.
LockTry tryLockFile(const std::string& path, int* fdOut) {
    // Non-blocking open: whatever sits at the path, the open never waits.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0) return LockTry::CannotMake;
    struct stat st {};
    // The path may name a pipe, a device or something else that opens without error; only a
    // regular file is accepted as a lock.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return LockTry::CannotMake;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Taken before close, which may overwrite errno.
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? LockTry::HeldByAnother : LockTry::CannotMake;
    }
    *fdOut = fd;
    return LockTry::Held;
}
}  // namespace

// Gives up any lock from an earlier call before trying again. flock ties a lock to the open file,
// so a second open of the same path in this process would otherwise be refused as if another copy
// were running.
bool KitPlatform::AcquireInstanceLock(const char* captionSjis) {
    // Closing, not unlocking: a forked child must not drop its parent's lock.
    if (lockFd >= 0) ::close(lockFd);
    lockFd = -1;
    lockNote.clear();
    std::string name = SjisToUtf8(captionSjis ? captionSjis : "");
    // A slash would turn part of the caption into a folder name: "A/B" becomes "A_B".
    for (char& c : name)
        if (c == '/') c = '_';
    // The user's runtime folder first; then the shared temporary folder, where the user's id in
    // the name keeps the copies of other users apart.
    struct Place {
        std::string folder, path;
    };
    // In order of preference. The temporary folder is added in every case, so places[0] exists for
    // the note below.
    std::vector<Place> places;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) places.push_back({runtime, std::string(runtime) + "/" + name + ".lock"});
    const char* temp = std::getenv("TMPDIR");
    if (!temp || !*temp) temp = "/tmp";
    // A caption "Game" and user id 1000 give "/tmp/Game-1000.lock" when TMPDIR is unset.
    places.push_back({temp, std::string(temp) + "/" + name + "-" + std::to_string(::getuid()) + ".lock"});

    for (size_t i = 0; i < places.size(); ++i) {
        int fd = -1;
        switch (tryLockFile(places[i].path, &fd)) {
            // Trying the next folder here would find a free file there and let a second copy
            // start.
            case LockTry::HeldByAnother:
                return false;  // a running copy holds it
            case LockTry::Held:
                lockFd = fd;
                // Index 0 is the first choice. Without a runtime folder that is the temporary one,
                // and then no note is left.
                if (i > 0)
                    lockNote = "２重起動防止のロックファイルを " + places[0].folder + " に作れないため " +
                               places[i].folder + " に作りました";
                return true;
            case LockTry::CannotMake:
                break;
        }
    }
    // Failing to make a file must not keep the game from starting, so the result is still true and
    // the note tells of it.
    lockNote = "２重起動防止のロックファイルを作れないため、２重起動の確認なしで起動します";
    return true;
}

const std::string& KitPlatform::InstanceLockNote() { return lockNote; }

// The file stays on disk. Deleting it could let two copies lock two different files under one
// name.
void KitPlatform::ReleaseInstanceLock() {
    // The lock goes with the last descriptor of the open file.
    if (lockFd >= 0) ::close(lockFd);
    lockFd = -1;
}

// The text is written and flushed first, because the box blocks until somebody dismisses it.
void KitPlatform::ShowMessageBox(const char* captionSjis, const char* textSjis) {
    std::string cap = SjisToUtf8(captionSjis ? captionSjis : "");
    std::string text = SjisToUtf8(textSjis ? textSjis : "");
    std::fprintf(stderr, "%s: %s\n", cap.c_str(), text.c_str());
    std::fflush(stderr);
    // Without a display there is nobody to click the box away.
    if (IsHeadless() || (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, cap.c_str(), text.c_str(), window);
}

// Takes the folder from the kernel's link to the running program: "/opt/game/bin" gives
// "/opt/game", and "/bin" gives "/". When the link cannot be read the result is ".", the current
// folder.
std::string KitPlatform::ProgramFolder() {
    std::vector<char> buf(PATH_MAX + 1, 0);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), PATH_MAX);
    if (n <= 0) return ".";
    // readlink adds no terminating zero, so the length comes from its result.
    std::string path(buf.data(), static_cast<size_t>(n));
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool KitPlatform::SetCurrentFolder(const std::string& folder) { return ::chdir(folder.c_str()) == 0; }

// Affects the calling thread; threads it creates afterwards inherit the mask. A second call on the
// same thread sees just the processor already chosen and picks it again.
void KitPlatform::PinThreadToFirstProcessor() {
    // The first of the processors the program was started on (a taskset or a container may give
    // it any); when they cannot be read the affinity is left as it is.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &allowed)) continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        pthread_setaffinity_np(pthread_self(), sizeof one, &one);
        return;
    }
}

// Null and empty input give an empty string. If the converter cannot be opened, the bytes come
// back unconverted.
std::string KitPlatform::SjisToUtf8(const char* sjis) {
    std::string out;
    if (!sjis) return out;
    size_t len = std::strlen(sjis);
    if (len == 0) return out;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return sjis;
    // Four output bytes for each input byte leave room to spare: a one-byte half-width katakana
    // needs three in UTF-8, and a two-byte kanji three as well.
    std::vector<char> dst(len * 4 + 16);
    char* in = const_cast<char*>(sjis);
    size_t inLeft = len;
    char* o = dst.data();
    size_t outLeft = dst.size();
    while (inLeft > 0) {
        // iconv moves both pointers and both counts up to the point of failure, so the loop
        // resumes exactly there. "A" followed by a lone lead byte 0x83 comes out as "A?".
        if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) {
            if (errno == E2BIG) break;
            // A byte that does not convert: replace it and go on.
            ++in;
            --inLeft;
            if (outLeft == 0) break;
            *o++ = '?';
            --outLeft;
            // Puts the converter back into its initial state before it continues after the skipped
            // byte.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    out.assign(dst.data(), static_cast<size_t>(o - dst.data()));
    return out;
}

void KitPlatform::PrintStdout(const char* formatSjis, ...) {
    if (!formatSjis) return;
    va_list args;
    va_start(args, formatSjis);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures. It uses up its argument list, hence the copy, and n leaves out
    // the terminating zero that the buffer must hold.
    const int n = std::vsnprintf(nullptr, 0, formatSjis, copy);
    va_end(copy);
    if (n > 0) {
        std::vector<char> text(static_cast<size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), formatSjis, args);
        const std::string out = SjisToUtf8(text.data());
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    va_end(args);
}

// ---- clock ----

bool KitClockInternal::Stepped() { return stepped; }

// A stepped read returns the present value and then advances: with one tick per read, successive
// calls give 0, 1, 2. A loop that waits on the counter thus still ends when the step is positive.
int64_t KitClock::Counter() {
    if (stepped) {
        int64_t now = steppedNow;
        steppedNow += steppedTicksPerRead;
        return now;
    }
    return static_cast<int64_t>(SDL_GetPerformanceCounter());
}

int64_t KitClock::Frequency() {
    if (stepped) return steppedFrequency;
    return static_cast<int64_t>(SDL_GetPerformanceFrequency());
}

// On the stepped clock no time is really spent; the request is logged and the counter jumps ahead.
void KitClock::SleepMs(uint32_t ms) {
    if (stepped) {
        sleepLog.push_back(ms);
        // At 1000000 ticks per second, 16 ms adds 16000 ticks. Fractions of a tick are dropped.
        steppedNow += static_cast<int64_t>(ms) * steppedFrequency / 1000;
        return;
    }
    // Zero gives the processor to another ready thread without asking for a delay.
    if (ms == 0) {
        sched_yield();
        return;
    }
    SDL_Delay(ms);
}

// Starts from tick 0 with an empty sleep log. A frequency below 1 becomes 1, so callers can divide
// by it.
void KitTest::UseSteppedClock(int64_t frequency, int64_t ticksPerRead) {
    stepped = true;
    steppedFrequency = frequency > 0 ? frequency : 1;
    steppedTicksPerRead = ticksPerRead;
    steppedNow = 0;
    sleepLog.clear();
}

// The stepped counter and the sleep log keep their contents and can still be read afterwards.
void KitTest::UseRealClock() { stepped = false; }

void KitTest::AdvanceClock(int64_t ticks) { steppedNow += ticks; }

int64_t KitTest::SteppedNow() { return steppedNow; }

const std::vector<uint32_t>& KitTest::Sleeps() { return sleepLog; }

void KitTest::ClearSleeps() { sleepLog.clear(); }

// ---- queued events for tests ----

void KitTest::PushFocusEvent(bool gained) {
    if (!videoUp) return;
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    // With no window the id is 0; PollMessage does not look at the id, so the event is still
    // translated.
    e.window.windowID = window ? SDL_GetWindowID(window) : 0;
    SDL_PushEvent(&e);
}

// Queues the key as SDL would report it, so that PollMessage both hands it to the input service
// and checks it for Alt combinations. A code without a scancode is ignored.
void KitTest::PushKeyEvent(int dikCode, bool down, bool alt) {
    if (!videoUp) return;
    const int sc = LunaInput::SdlScancodeFromDik(dikCode);
    if (sc == 0) return;
    SDL_Event e;
    SDL_zero(e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.windowID = window ? SDL_GetWindowID(window) : 0;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(sc);
    // PollMessage compares the key symbol, not the scancode, so both must be filled in.
    e.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(sc));
    e.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
    SDL_PushEvent(&e);
}

// The result tells whether the requested size was really taken on, as a window manager may choose
// another. The remembered size is untouched, so ApplyWindowMode(true) returns to the one from
// creation.
bool KitTest::ResizeWindow(int width, int height) {
    if (!window) return false;
    SDL_SetWindowSize(window, width, height);
    SDL_PumpEvents();  // the renderer hears of the new size
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return w == width && h == height;
}

// Any pointer may be null. The display size is 0 by 0 when the window's display cannot be
// determined.
bool KitTest::WindowGeometry(int* x, int* y, int* width, int* height, int* displayWidth, int* displayHeight) {
    if (!window) return false;
    int wx = 0, wy = 0, ww = 0, wh = 0;
    SDL_GetWindowPosition(window, &wx, &wy);
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_Rect bounds{0, 0, 0, 0};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0) SDL_GetDisplayBounds(display, &bounds);
    if (x) *x = wx;
    if (y) *y = wy;
    if (width) *width = ww;
    if (height) *height = wh;
    if (displayWidth) *displayWidth = bounds.w;
    if (displayHeight) *displayHeight = bounds.h;
    return true;
}

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>


#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>


#include "frame/app_frame.h"
#include "game/game_shell.h"
#include "kit/headless.h"
#include "kit/input.h"
#include "kit/platform.h"

namespace fs = std::filesystem;

namespace {
constexpr int64_t kFreq = 1000000;  // stepped counter: one tick a microsecond

std::string Slurp(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}
}  // namespace

TEST(FramePacing, SleepsAllButTheLastMillisecondsThenSpins) {
    struct Case {
        uint32_t fps;
        int64_t remainingTicks;  // of the frame time when PaceFrame is entered
        std::vector<uint32_t> sleeps;
    };
    const Case cases[] = {
        {60, 3000, {2}},   // 3 ms left: sleep 2, spin the rest
        {60, 2999, {}},    // under 3 ms: spun
        {60, 2000, {}},    // 2 ms: spun
        {60, 10500, {9}},  // 10 ms: sleep 9
        {60, -500, {}},    // already late: no wait at all
        {0, 5000, {0}},    // no pacing: a 0 ms sleep, back to back
    };
    for (const Case& c : cases) {
        KitTest::UseSteppedClock(kFreq, 1);
        AppFrame::SetTargetFps(c.fps);
        AppFrame::ResetFrameClock();
        const int64_t start = KitTest::SteppedNow() - 1;  // the stamp the reset took
        const int64_t frame = c.fps ? kFreq / c.fps : 0;
        // One tick of the entry read is part of the elapsed time.
        KitTest::AdvanceClock(frame - c.remainingTicks - 1);
        KitTest::ClearSleeps();
        AppFrame::PaceFrame();
        EXPECT_EQ(KitTest::Sleeps(), c.sleeps) << c.fps << " fps, " << c.remainingTicks << " ticks left";
        if (c.fps && c.remainingTicks > 0) {
            EXPECT_GE(KitTest::SteppedNow() - start, frame);
            EXPECT_LE(KitTest::SteppedNow() - start, frame + 3);  // the spin stops at once
        }
    }
}

TEST(FramePacing, StatisticsCaptionOnceACounterSecondHasPassed) {
    KitTest::UseSteppedClock(1000, 0);  // the counter moves only when the test moves it
    AppFrame::SetTitle("Caption");
    AppFrame::ShowStatsInCaption();
    AppFrame::SetTargetFps(0);
    AppFrame::ResetFrameClock();
    KitPlatform::SetCaption("Caption");
    for (int i = 1; i <= 99; ++i) {
        KitTest::AdvanceClock(10);
        AppFrame::AddPrimitives(7);
        AppFrame::AddPrimitives3D(1);
        AppFrame::PaceFrame();
    }
    EXPECT_EQ(KitPlatform::Caption(), "Caption");  // 990 ticks: not a second yet
    KitTest::AdvanceClock(10);
    AppFrame::AddPrimitives(7);
    AppFrame::PaceFrame();
    EXPECT_EQ(KitPlatform::Caption(), "Caption FPS[100] PPS[700] PPF[7] PPF3D[0]");
    // Counters start again: the next second counts only its own frames.
    for (int i = 0; i < 50; ++i) {
        KitTest::AdvanceClock(20);
        AppFrame::PaceFrame();
    }
    EXPECT_EQ(KitPlatform::Caption(), "Caption FPS[50] PPS[0] PPF[0] PPF3D[0]");
}

TEST(AppFrameSetup, LogFileName) {
    struct Case {
        const char* name;
        const char* ext;
        const char* file;
    };
    const Case cases[] = {
        {"system_log", "html", "system_log.html"}, {"plain", nullptr, "plain"}, {"plain", "", "plain"},
        {"", "html", ""}, {nullptr, "html", ""},
    };
    for (const Case& c : cases) {
        AppFrame::SetLogFile(c.name, c.ext);
        EXPECT_STREQ(AppFrame::GetLogFile(), c.file);
    }
}

TEST(AppFrameSetup, GameInitConfiguresTheFrame) {
    ASSERT_TRUE(gameInit());
    EXPECT_STREQ(AppFrame::GetTitle(), kGameCaption);
    EXPECT_STREQ(AppFrame::GetLogFile(), "system_log.html");
    EXPECT_EQ(AppFrame::GetTargetFps(), 60u);
    int w = 0, h = 0;
    bool windowed = false;
    AppFrame::GetScreenSize(&w, &h, &windowed);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_TRUE(windowed);
    EXPECT_EQ(gameFrameRate, 60);
    EXPECT_EQ(presentInterval, 1);
}

TEST(InstanceGuard, SecondHolderIsRefusedUntilTheFirstEnds) {
    const fs::path dir = fs::path(MOSSCART_BINARY_DIR) / "instance_guard_test";
    fs::create_directories(dir);
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    const char* caption = "guard test caption";
    ASSERT_TRUE(KitPlatform::AcquireInstanceLock(caption));
    auto childTries = [&] {
        pid_t pid = fork();
        if (pid == 0) _exit(KitPlatform::AcquireInstanceLock(caption) ? 0 : 1);
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    EXPECT_FALSE(childTries());
    KitPlatform::ReleaseInstanceLock();
    EXPECT_TRUE(childTries());
}

// A lock file that cannot be made is no second copy: the guard moves to the temporary folder,
// or the game runs without one; either way it says so. A running copy still refuses the next.
TEST(InstanceGuard, NoLockFileFallsBackToTheTemporaryFolderOrRunsUnguarded) {
    const fs::path dir = fs::path(MOSSCART_BINARY_DIR) / "instance_fallback_test";
    fs::remove_all(dir);
    fs::create_directories(dir / "tmp");
    setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    const char* caption = "fallback caption";
    const fs::path tempLock = dir / "tmp" / ("fallback caption-" + std::to_string(getuid()) + ".lock");
    std::ofstream(dir / "plain_file") << "x";
    fs::create_directories(dir / "run_dir" / "fallback caption.lock");
    fs::create_directories(dir / "run_fifo");
    ASSERT_EQ(mkfifo((dir / "run_fifo" / "fallback caption.lock").c_str(), 0600), 0);
    struct Case {
        const char* name;
        fs::path runtime;
        bool tempBlocked;  // nothing can be made in the temporary folder either
    };
    const Case cases[] = {
        {"runtime folder missing", dir / "missing", false},
        {"runtime folder is a file", dir / "plain_file", false},
        {"lock path is a folder", dir / "run_dir", false},
        {"lock path is a FIFO", dir / "run_fifo", false},
        {"no folder takes a lock file", dir / "missing", true},
    };
    auto childTries = [&] {
        pid_t pid = fork();
        if (pid == 0) _exit(KitPlatform::AcquireInstanceLock(caption) ? 0 : 1);
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setenv("XDG_RUNTIME_DIR", c.runtime.c_str(), 1);
        fs::remove_all(tempLock);
        if (c.tempBlocked) fs::create_directories(tempLock);
        ASSERT_TRUE(KitPlatform::AcquireInstanceLock(caption));
        const std::string note = KitPlatform::InstanceLockNote();
        if (c.tempBlocked) {
            EXPECT_NE(note.find("２重起動の確認なしで起動します"), std::string::npos) << note;
            EXPECT_TRUE(childTries()) << "no guard: a second copy runs as well";
        } else {
            EXPECT_NE(note.find(c.runtime.string() + " に作れないため " + (dir / "tmp").string() + " に作りました"),
                      std::string::npos)
                << note;
            EXPECT_TRUE(fs::is_regular_file(tempLock));
            EXPECT_FALSE(childTries()) << "the fallback lock still guards";
        }
        KitPlatform::ReleaseInstanceLock();
    }
    // Where the runtime folder takes the file, nothing is noted.
    setenv("XDG_RUNTIME_DIR", (dir / "tmp").c_str(), 1);
    ASSERT_TRUE(KitPlatform::AcquireInstanceLock(caption));
    EXPECT_EQ(KitPlatform::InstanceLockNote(), "");
    KitPlatform::ReleaseInstanceLock();
    unsetenv("TMPDIR");
    fs::remove_all(dir);
}

// The real program, copied into a folder of its own: a second copy is refused with exit code 0
// and leaves the running copy's log alone; SIGTERM ends the first with a complete log.
TEST(ProgramRun, SecondCopyRefusedAndLogCompleteAfterTerm) {
    const fs::path dir = fs::path(MOSSCART_BINARY_DIR) / "program_run_test";
    fs::remove_all(dir);
    fs::create_directories(dir / "run");
    const fs::path exe = dir / "mosscart";
    fs::copy_file(fs::path(MOSSCART_BINARY_DIR) / "mosscart", exe);
    setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path errors = dir / "second_stderr.txt";
    auto start = [&](const char* stderrPath) {
        pid_t pid = fork();
        if (pid == 0) {
            int devnull = open("/dev/null", O_WRONLY);
            int err = stderrPath ? open(stderrPath, O_WRONLY | O_CREAT | O_TRUNC, 0644) : devnull;
            dup2(devnull, 1);
            dup2(err < 0 ? devnull : err, 2);
            execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid;
    };
    const fs::path log = dir / "system_log.html";
    const std::string started = "\x83\x41\x83\x76\x83\x8a\x83\x50\x81\x5b\x83\x56\x83\x87\x83\x93\x8a\x4a\x8e\x6e";
    pid_t first = start(nullptr);
    ASSERT_GT(first, 0);
    // Wait (without a deadline worth asserting on) for the first copy to reach its main loop.
    bool running = false;
    for (int i = 0; i < 1200 && !running; ++i) {
        running = Slurp(log).find(started) != std::string::npos;
        if (!running) usleep(50000);
    }
    ASSERT_TRUE(running);
    // It goes on logging for a moment after that line (loading its first screen): wait until the
    // log has stood still for half a second.
    std::string before = Slurp(log);
    for (int still = 0, i = 0; still < 10 && i < 1200; ++i) {
        usleep(50000);
        std::string now = Slurp(log);
        still = now == before ? still + 1 : 0;
        before = std::move(now);
    }

    pid_t second = start(errors.c_str());
    int status = 0;
    waitpid(second, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The refusal's box text, also on standard error (as UTF-8 for the terminal).
    EXPECT_NE(Slurp(errors).find("ERROR: \xEF\xBC\x92\xE9\x87\x8D\xE8\xB5\xB7\xE5\x8B\x95\xE3\x81\xAF"
                                 "\xE8\xA8\xB1\xE5\x8F\xAF\xE3\x81\x95\xE3\x82\x8C\xE3\x81\xA6"
                                 "\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93"),
              std::string::npos)
        << Slurp(errors);
    EXPECT_EQ(Slurp(log), before);
    EXPECT_EQ(waitpid(first, &status, WNOHANG), 0);  // the first still runs

    kill(first, SIGTERM);
    waitpid(first, &status, 0);
    const std::string text = Slurp(log);
    const std::string head =
        "<HTML>\r\n<HEAD>\r\n<META http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n<TITLE>" +
        std::string(kGameCaption) + "</TITLE>\r\n";
    EXPECT_EQ(text.rfind(head, 0), 0u);
    const std::string version =
        "<B><FONT color=\"BLUE\">Library Version</FONT></B><BR>\r\n\x81\x40\x81\x40\x81\x40[ " +
        std::string(KitPlatform::Banner()) + " ]<BR>\r\n<BR>\r\n";
    EXPECT_NE(text.find(version), std::string::npos);
    EXPECT_NE(text.find("<FONT color=\"WHITE\">" + started + "</FONT>"), std::string::npos);
    const std::string tail = "<BR>\r\n</BODY>\r\n</HTML>\r\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    fs::remove_all(dir);
}

// The real program with its runtime folder missing starts all the same, its lock in the
// temporary folder, and its log tells where the lock went.
TEST(ProgramRun, MissingRuntimeFolderStartsWithTheLockInTheTemporaryFolder) {
    const fs::path dir = fs::path(MOSSCART_BINARY_DIR) / "program_run_no_runtime_test";
    fs::remove_all(dir);
    fs::create_directories(dir / "tmp");
    const fs::path exe = dir / "mosscart";
    fs::copy_file(fs::path(MOSSCART_BINARY_DIR) / "mosscart", exe);
    setenv("XDG_RUNTIME_DIR", (dir / "missing").c_str(), 1);
    setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    pid_t pid = fork();
    if (pid == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    const fs::path log = dir / "system_log.html";
    const std::string started = "アプリケーション開始";
    bool running = false;
    for (int i = 0; i < 1200 && !running; ++i) {
        running = Slurp(log).find(started) != std::string::npos;
        if (!running) usleep(50000);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    unsetenv("TMPDIR");
    ASSERT_TRUE(running) << "the program did not reach its main loop";
    EXPECT_NE(Slurp(log).find("２重起動防止のロックファイルを " + (dir / "missing").string() + " に作れないため " +
                              (dir / "tmp").string() + " に作りました"),
              std::string::npos);
    fs::remove_all(dir);
}

TEST(WaitFrame, NoWindowEndsTheLoop) {
    // Without a window nothing could activate the frame again or show a picture.
    KitTest::UseSteppedClock(kFreq, 1);
    EXPECT_FALSE(AppFrame::WaitFrame(false));
    EXPECT_FALSE(AppFrame::WaitFrame(true));
}

// An inactive window holds the game: WaitFrame pumps events with 50 ms sleeps and returns only
// once the window is active again; the keys pressed meanwhile have been taken in.
TEST(WaitFrame, InactiveWindowHoldsTheLoopWhileEventsArePumped) {
    ASSERT_TRUE(KitTest::InitHeadless());
    KitTest::UseSteppedClock(kFreq, 1);
    AppFrame::SetTargetFps(0);
    AppFrame::ResetFrameClock();
    ASSERT_TRUE(AppFrame::WaitFrame(false));  // what the window's creation queued is handled
    while (LunaInput::NextKeyPress(nullptr)) {
    }
    KitTest::PushFocusEvent(false);
    KitTest::PushKeyEvent(44, true, false);
    std::thread wakeUp([] {
        usleep(200000);
        KitTest::PushFocusEvent(true);
    });
    KitTest::ClearSleeps();
    const bool ran = AppFrame::WaitFrame(false);
    wakeUp.join();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(AppFrame::IsActive());
    const std::vector<uint32_t> sleeps = KitTest::Sleeps();
    ASSERT_GE(sleeps.size(), 2u);
    for (size_t i = 0; i + 1 < sleeps.size(); ++i) EXPECT_EQ(sleeps[i], 50u);  // held, pumping
    EXPECT_EQ(sleeps.back(), 0u);                                             // then one frame
    int code = 0;
    ASSERT_TRUE(LunaInput::NextKeyPress(&code));
    EXPECT_EQ(code, 44);
    KitTest::Shutdown();
}

// Alt+Enter goes to desktop full screen and back to the same centred window.
TEST(WaitFrame, AltEnterTwiceReturnsToTheCentredWindow) {
    ASSERT_TRUE(KitTest::InitHeadless());
    KitTest::UseSteppedClock(kFreq, 1);
    AppFrame::SetScreenSize(640, 480, true);
    AppFrame::SetTargetFps(0);
    ASSERT_TRUE(AppFrame::WaitFrame(false));
    int x0 = 0, y0 = 0, w0 = 0, h0 = 0, dw = 0, dh = 0;
    ASSERT_TRUE(KitTest::WindowGeometry(&x0, &y0, &w0, &h0, &dw, &dh));
    const int enter = 0x1C;
    bool windowed = true;
    KitTest::PushKeyEvent(enter, true, true);
    ASSERT_TRUE(AppFrame::WaitFrame(false));
    AppFrame::GetScreenSize(nullptr, nullptr, &windowed);
    EXPECT_FALSE(windowed);
    EXPECT_TRUE(KitPlatform::IsFullscreen());
    KitTest::PushKeyEvent(enter, false, true);
    KitTest::PushKeyEvent(enter, true, true);
    ASSERT_TRUE(AppFrame::WaitFrame(false));
    AppFrame::GetScreenSize(nullptr, nullptr, &windowed);
    EXPECT_TRUE(windowed);
    EXPECT_FALSE(KitPlatform::IsFullscreen());
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(KitTest::WindowGeometry(&x, &y, &w, &h, nullptr, nullptr));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(w, w0);
    EXPECT_EQ(h, h0);
    if (dw > 0 && dh > 0) {
        EXPECT_EQ(x, (dw - w) / 2);
        EXPECT_EQ(y, (dh - h) / 2);
    }
    KitTest::Shutdown();
}

// The real program started in a folder that holds nothing else, as a player who has not put the
// game's data beside it would: it says which data are missing and where it looked, on standard
// error and in its log, once, and goes on running.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}
}  // namespace

TEST(ProgramRun, NoDataIsNamedWithItsFolderOnStandardErrorAndInTheLog) {
    const fs::path dir = fs::path(MOSSCART_BINARY_DIR) / "no_data_run_test";
    fs::remove_all(dir);
    fs::create_directories(dir / "run");
    const fs::path exe = dir / "mosscart";
    fs::copy_file(fs::path(MOSSCART_BINARY_DIR) / "mosscart", exe);
    const fs::path errors = dir / "run" / "stderr.txt";
    const fs::path log = dir / "system_log.html";

    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        int devnull = open("/dev/null", O_WRONLY);
        int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(devnull, 1);
        dup2(err < 0 ? devnull : err, 2);
        chdir("/");
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The line as the terminal shows it (UTF-8): the box's caption, the sheet and the folder.
    const std::string missing = "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\xE3\x81\xAE\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF\xE3\x81\x8C\xE8\xA6\x8B\xE3\x81\xA4\xE3\x81\x8B\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93";  // "ゲームのデータが見つかりません"
    // Wait (without a deadline worth asserting on) for the program to reach its title.
    const std::string started = "\x83\x41\x83\x76\x83\x8a\x83\x50\x81\x5b\x83\x56\x83\x87\x83\x93\x8a\x4a\x8e\x6e";
    bool running = false;
    for (int i = 0; i < 1200 && !running; ++i) {
        running = slurp(log).find(started) != std::string::npos && slurp(errors).find(missing) != std::string::npos;
        if (!running) usleep(50000);
    }
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program ended instead of going on";
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);

    const std::string text = slurp(errors);
    EXPECT_EQ(count(text, "ERROR: " + missing), 1u) << text;
    const size_t at = text.find(missing);
    ASSERT_NE(at, std::string::npos) << text;
    const std::string line = text.substr(at, text.find('\n', at) - at);
    EXPECT_NE(line.find("img/system/title.png"), std::string::npos) << line;
    EXPECT_NE(line.find("data.bin"), std::string::npos) << line;
    EXPECT_NE(line.find(fs::canonical(dir).string()), std::string::npos) << line;

    // The log, in Shift_JIS (as the literal is compiled), holds the same line once.
    const std::string logText = slurp(log);
    const std::string sjis = "ゲームのデータが見つかりません";
    EXPECT_EQ(count(logText, sjis), 1u) << logText;
    EXPECT_NE(logText.find(fs::canonical(dir).string()), std::string::npos);
    fs::remove_all(dir);
}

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
#include <vector>

namespace fs = std::filesystem;

namespace {
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The program copied to `exe`, started from "/" headless with its standard error into `errors`
// (its run folder dir/run); the child's pid, or -1.
pid_t startProgram(const fs::path& dir, const fs::path& exe, const fs::path& errors) {
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        int devnull = open("/dev/null", O_WRONLY);
        int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(devnull, 1);
        dup2(err < 0 ? devnull : err, 2);
        if (chdir("/") != 0) _exit(126);
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Waits (without a deadline worth asserting on) until the log holds `inLog` and standard error
// holds `inErrors`.
void waitForBoth(const fs::path& log, const std::string& inLog, const fs::path& errors, const std::string& inErrors) {
    for (int i = 0; i < 1200; ++i) {
        if (slurp(log).find(inLog) != std::string::npos && slurp(errors).find(inErrors) != std::string::npos) return;
        usleep(50000);
    }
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

    const pid_t pid = startProgram(dir, exe, errors);
    ASSERT_GE(pid, 0);
    // The line as the terminal shows it (UTF-8): the box's caption, the sheet and the folder.
    const std::string missing = "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0\xE3\x81\xAE\xE3\x83\x87\xE3\x83\xBC\xE3\x82\xBF\xE3\x81\x8C\xE8\xA6\x8B\xE3\x81\xA4\xE3\x81\x8B\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93";  // "ゲームのデータが見つかりません"
    // Wait (without a deadline worth asserting on) for the program to reach its title.
    const std::string started = "\x83\x41\x83\x76\x83\x8a\x83\x50\x81\x5b\x83\x56\x83\x87\x83\x93\x8a\x4a\x8e\x6e";
    waitForBoth(log, started, errors, missing);
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the program ended instead of going on";
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);

    const std::string text = slurp(errors);
    EXPECT_EQ(count(text, "ERROR: " + missing), 1u) << text;
    const size_t at = text.find(missing);
    ASSERT_NE(at, std::string::npos) << text;
    // The box's text in its rows, read as one.
    std::string message = text.substr(at);
    std::erase(message, '\n');
    EXPECT_NE(message.find("img/system/title.png"), std::string::npos) << text;
    EXPECT_NE(message.find("data.bin"), std::string::npos) << text;
    EXPECT_NE(message.find(fs::canonical(dir).string()), std::string::npos) << text;

    // The log, in Shift_JIS (as the literal is compiled), holds the same line once.
    const std::string logText = slurp(log);
    const std::string sjis = "ゲームのデータが見つかりません";
    EXPECT_EQ(count(logText, sjis), 1u) << logText;
    EXPECT_NE(logText.find(fs::canonical(dir).string()), std::string::npos);
    fs::remove_all(dir);
}

namespace {

// Columns a UTF-8 row takes in the box: a Japanese character two, anything else one.
size_t columns(const std::string& row) {
    size_t n = 0;
    for (size_t i = 0; i < row.size();) {
        const unsigned char c = static_cast<unsigned char>(row[i]);
        const size_t bytes = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        n += bytes >= 3 ? 2 : 1;
        i += bytes;
    }
    return n;
}

std::vector<std::string> rowsOf(const std::string& text) {
    std::vector<std::string> rows;
    size_t at = 0;
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) rows.push_back(text.substr(at, end - at));
    if (at < text.size()) rows.push_back(text.substr(at));
    return rows;
}

}  // namespace

// The program in a folder of a long name, where a folder stands in data.bin's place and data2.bin
// is damaged: each archive is named with why it is not used, on standard error and in the log
// (though they were read before the log opened), and the no-data box comes in rows that fit an
// 800-pixel screen, the long folder broken over rows.
TEST(ProgramRun, RefusedArchivesAreNamedAndTheNoDataBoxComesInShortRows) {
    const fs::path top = fs::path(MOSSCART_BINARY_DIR) / "refused_archives_run_test";
    fs::remove_all(top);
    const fs::path dir = top / "a_folder_with_a_rather_long_name_for_the_game" / "and_one_more_level_below_it";
    fs::create_directories(dir / "run");
    fs::create_directories(dir / "data.bin");
    std::ofstream(dir / "data2.bin", std::ios::binary) << "QACK, not an archive";
    const fs::path exe = dir / "mosscart";
    fs::copy_file(fs::path(MOSSCART_BINARY_DIR) / "mosscart", exe);
    const fs::path errors = dir / "run" / "stderr.txt";
    const fs::path log = dir / "system_log.html";

    const pid_t pid = startProgram(dir, exe, errors);
    ASSERT_GE(pid, 0);
    const std::string missing = reinterpret_cast<const char*>(u8"ゲームのデータが見つかりません");
    const std::string started = "\x83\x41\x83\x76\x83\x8a\x83\x50\x81\x5b\x83\x56\x83\x87\x83\x93\x8a\x4a\x8e\x6e";
    waitForBoth(log, started, errors, missing);
    int status = 0;
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);

    const std::string text = slurp(errors);
    const std::string logText = slurp(log);
    const std::string folderRefusal = reinterpret_cast<const char*>(u8"data.bin を使いません: 通常のファイルではない");
    const std::string damagedRefusal = reinterpret_cast<const char*>(u8"data2.bin を使いません: 先頭が PACK ではない");
    EXPECT_EQ(count(text, folderRefusal), 1u) << text;
    EXPECT_EQ(count(text, damagedRefusal), 1u) << text;
    EXPECT_EQ(count(logText, "data.bin を使いません: 通常のファイルではない"), 1u) << logText;
    EXPECT_EQ(count(logText, "data2.bin を使いません: 先頭が PACK ではない"), 1u) << logText;

    const size_t at = text.find("ERROR: " + missing);
    ASSERT_NE(at, std::string::npos) << text;
    const std::vector<std::string> rows = rowsOf(text.substr(at + 7));
    const std::string folder = fs::canonical(dir).string();
    ASSERT_GT(folder.size(), 60u) << "the folder must be too long for one row";
    const std::string folderLabel = reinterpret_cast<const char*>(u8"探したフォルダ:");
    size_t row = 0;
    while (row < rows.size() && rows[row] != folderLabel) ++row;
    ASSERT_LT(row, rows.size()) << text;
    std::string joined;
    for (size_t r = 0; r < rows.size() && (r <= row || joined.size() < folder.size()); ++r) {
        EXPECT_LE(columns(rows[r]), 56u) << "row " << r << ": " << rows[r];
        if (r > row) joined += rows[r];
    }
    EXPECT_GT(row, 2u) << "the message itself is broken into rows";
    EXPECT_EQ(joined, folder);
    fs::remove_all(top);
}

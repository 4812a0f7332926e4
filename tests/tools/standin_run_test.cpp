// The real program started headless on the stand-in set, in a folder of its own, for a
// few seconds and then asked to quit.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

const fs::path kBuild = MOSSCART_BINARY_DIR;

std::string readText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Runs argv in folder with extra environment entries and stdout into outFile; returns
// the child's id, or -1.
pid_t spawnIn(const fs::path& folder, const std::vector<std::string>& args, const std::vector<std::string>& env,
              const fs::path& outFile) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) envStrings.push_back(*e);
    envStrings.insert(envStrings.end(), env.begin(), env.end());
    std::vector<char*> envp, argv;
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStrings = args;
    for (auto& s : argStrings) argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::string cwd = fs::current_path().string();
    pid_t pid = -1;
    fs::current_path(folder);
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    fs::current_path(cwd);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for the child; if it is still running after about graceSeconds it is killed.
// Returns the wait status. (No <chrono> here: its micro sign has no CP932 form.)
int waitFor(pid_t pid, int graceSeconds) {
    int status = 0;
    for (int polls = 0; waitpid(pid, &status, WNOHANG) == 0; ++polls) {
        if (polls >= graceSeconds * 20) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        usleep(50000);
    }
    return status;
}

// Whether a PNG shows more than one colour; false also when it cannot be read.
bool showsMoreThanOneColour(const fs::path& p, int* width, int* height) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, p.c_str())) return false;
    img.format = PNG_FORMAT_RGBA;
    std::vector<uint32_t> px(img.width * img.height);
    *width = static_cast<int>(img.width);
    *height = static_cast<int>(img.height);
    if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) return false;
    for (uint32_t v : px)
        if (v != px[0]) return true;
    return false;
}

}  // namespace

TEST(StandinRun, TheGameStartsOnTheSetAndQuitsCleanly) {
    fs::path folder = kBuild / "standin_test_out" / "run";
    fs::remove_all(folder);
    fs::create_directories(folder);
    // A copy of the program, so its folder (where it finds its data and writes its log)
    // is this one.
    fs::copy_file(kBuild / "mosscart", folder / "mosscart");
    fs::permissions(folder / "mosscart", fs::perms::owner_exec, fs::perm_options::add);
    std::string generator = (kBuild / "tools" / "standin" / "mosscart_standin").string();
    std::string font = (kBuild / "standin_font").string();
    std::string cmd = "\"" + generator + "\" --font-dir \"" + font + "\" \"" + folder.string() + "\" > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    pid_t pid = spawnIn(folder, {(folder / "mosscart").string()},
                        {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "XDG_RUNTIME_DIR=" + folder.string(),
                         "MOSSCART_LAST_FRAME_PNG=" + (folder / "last_frame.png").string()},
                        folder / "stdout.txt");
    ASSERT_GT(pid, 0);
    // Until the font has loaded (the log is flushed line by line), however busy the machine
    // is, then a little more for the title's first frames.
    for (int i = 0; i < 1200 && readText(folder / "system_log.html").find("} : SHEET COUNT [ ") == std::string::npos;
         ++i)
        usleep(100 * 1000);
    sleep(2);
    kill(pid, SIGTERM);
    int status = waitFor(pid, 20);
    EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);

    std::string log = readText(folder / "system_log.html");
    std::string out = readText(folder / "stdout.txt");
    EXPECT_NE(log.find("} : SHEET COUNT [ "), std::string::npos) << "the font did not load";
    EXPECT_EQ(log.find("Failed!"), std::string::npos);
    EXPECT_EQ(log.find("ファイルのデコードに失敗"), std::string::npos);
    EXPECT_EQ(out.find(reinterpret_cast<const char*>(u8"【 ! loadSprite Failed】")), std::string::npos);

    // The last frame, read back at exit: the title screen, drawn from its sheet, is more
    // than the bare clear colour.
    int width = 0, height = 0;
    bool pictured = showsMoreThanOneColour(folder / "last_frame.png", &width, &height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_NE(out.find(reinterpret_cast<const char*>(u8"【loadSprite】 filename: img/system/title.png")), std::string::npos);
    EXPECT_TRUE(pictured) << "the title screen drew nothing";
}

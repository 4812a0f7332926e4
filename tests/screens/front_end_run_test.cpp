// The game started headless on the stand-in set in a folder of its own, with a global save file
// from an earlier run, and played from the keyboard through the real main loop: from the title
// into the options, on into the key configuration for a new set of keys, back to the title with
// them, into the records and back. The pictures at the checkpoints are written as PNG files
// into front_end_run/ in the build folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/pack_fs.h"
#include "frame/app_frame.h"
#include "frame/key_config.h"
#include "frame/resources.h"
#include "game/common_resources.h"
#include "game/game_shell.h"
#include "kit/graphics.h"
#include "kit/headless.h"
#include "kit/image.h"
#include "kit/input.h"
#include "kit/sound.h"
#include "screens/key_config_screen.h"
#include "screens/options_screen.h"
#include "screens/records_screen.h"
#include "screens/title_screen.h"
#include "stage/object_manager.h"
#include "stage/save_data.h"
#include "support/game_run.h"
#include "support/standin_scratch.h"

namespace fs = std::filesystem;

namespace {

const fs::path kOut = fs::path(MOSSCART_BINARY_DIR) / "front_end_run";

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class FrontEndRun : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(kOut);
        fs::create_directories(kOut / "game" / "save");
        ASSERT_EQ(standin_test::runGenerator(kOut / "game"), 0);
        // An earlier run left the texture filter on, volumes, a play time and two achievements.
        std::ofstream(kOut / "game" / "save" / "globalsave.dat")
            << "1\n40 60\n3723\n0\n1\n0\n0\n0\n0\n0\n1\n0\n0\n0\n";
        ASSERT_EQ(::getcwd(oldDir, sizeof oldDir), oldDir);
        ASSERT_EQ(::chdir((kOut / "game").c_str()), 0);

        // What the frame and gameMain do before the loop, on the headless device.
        ASSERT_TRUE(PackFileSystem::Initialize());
        ASSERT_TRUE(gameInit());
        ASSERT_TRUE(KitTest::InitHeadless());
        LunaSound::Start();
        ASSERT_TRUE(LunaInput::Start());
        setUpDrawing();
        testing::internal::CaptureStdout();
        loadAtStart();
        testing::internal::GetCapturedStdout();
        started = true;
    }
    void TearDown() override {
        if (started) {
            testing::internal::CaptureStdout();
            releaseAtExit();
            testing::internal::GetCapturedStdout();
            LunaSound::Release(bgmHandle);
            bgmHandle = LunaSound::kNone;
            LunaInput::Stop();
            LunaSound::Stop();
            KitTest::Shutdown();
            PackFileSystem::Shutdown();
        }
        ASSERT_EQ(::chdir(oldDir), 0);
    }

    // One pass of the main loop with the keys bound to `buttons` down and every other key up.
    void frame(uint16_t buttons) {
        for (int i = 0; i < Button::COUNT; ++i) LunaInput::ScriptKey(cKeyConfig::keyCode[i], (buttons >> i) & 1);
        LunaInput::PollKeyboard();
        LunaInput::PollPads();
        runMainLoopFrame();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame(0);
    }
    void tap(uint16_t button) {
        frame(button);
        frame(0);
    }
    // A key by its code down for one frame, after a frame with none.
    void key(int code) {
        frame(0);
        LunaInput::ScriptKey(code, true);
        LunaInput::PollKeyboard();
        LunaInput::PollPads();
        runMainLoopFrame();
        LunaInput::ScriptKey(code, false);
    }
    void look(const char* name) {
        ASSERT_TRUE(KitTest::ReadBackFrame(picture, width, height));
        ASSERT_TRUE(KitTest::SavePng((kOut / name).c_str(), picture, width, height));
    }

    void expectFromSheet(const KitImage& sheet, int dx, int dy, int sx, int sy, int w, int h, const char* what) {
        expectPictureFromSheet(picture, width, sheet, dx, dy, sx, sy, w, h, what);
    }
    static bool loadImage(const char* name, KitImage* out) { return loadSetImage(name, out); }
    // Glyph quads the font put on the line at y since the record was cleared.
    static int glyphsOnLine(float y) {
        int n = 0;
        for (const KitTest::QuadRecord& q : KitTest::DrawnQuads())
            if (q.dst.y == y && q.texture.find("font") != std::string::npos) ++n;
        return n;
    }

    char oldDir[4096] = {};
    bool started = false;
    std::vector<uint32_t> picture;
    int width = 0, height = 0;
};

TEST_F(FrontEndRun, TitleOptionsKeyConfigurationRecordsAndBack) {
    KitImage title, config;
    ASSERT_TRUE(loadImage("img/system/title.png", &title));
    ASSERT_TRUE(loadImage("img/system/config.png", &config));
    EXPECT_TRUE(Luna3D::GetTextureFilter()) << "the saved filter is in force from the start";
    EXPECT_EQ(cSaveData::bgmVolume, 40);
    EXPECT_EQ(cSaveData::seVolume, 60);

    // Title, then DOWN and ITEM: the options. The picture slides away to the left.
    frames(60);
    ASSERT_EQ(currentScene, 0);
    tap(Button::DOWN);
    tap(Button::ITEM);
    ASSERT_EQ(currentScene, 1);
    KitTest::RecordQuads(true);
    frames(90);
    EXPECT_EQ(cTitleScreen::backgroundSlide, 0);
    KitTest::ClearQuadRecords();
    frame(0);
    // The filter mark shows the filter on, as the picture is drawn.
    bool markOn = false;
    for (const KitTest::QuadRecord& q : KitTest::DrawnQuads())
        if (q.dst.x == 280 && q.dst.y == 300) markOn = q.src.x == 640.5f;  // inset by the filter
    EXPECT_TRUE(markOn);
    KitTest::RecordQuads(false);
    look("options_filter_on.png");

    // Music up, effects down, the filter off (so the picture is the sheet's own pixels).
    tap(Button::RIGHT);
    tap(Button::DOWN);
    tap(Button::LEFT);
    tap(Button::DOWN);
    tap(Button::DOWN);
    tap(Button::LEFT);
    EXPECT_EQ(cSaveData::bgmVolume, 50);
    EXPECT_EQ(cSaveData::seVolume, 50);
    EXPECT_EQ(cSaveData::textureFilter, 0);
    EXPECT_FALSE(Luna3D::GetTextureFilter());
    EXPECT_EQ(LunaSound::GetVolume(bgmHandle), 50.0f);
    frame(0);
    look("options.png");
    expectFromSheet(title, 300, 0, 300, 0, 340, 100, "the title picture at rest");
    expectFromSheet(config, 110, 160, 650, 65, 100, 100, "the panel");
    expectFromSheet(config, 230, 124, 640 + 15 * 0, 0, 15, 26, "music volume: hundreds");
    expectFromSheet(config, 247, 124, 640 + 15 * 5, 0, 15, 26, "music volume: tens");
    expectFromSheet(config, 247, 182, 640 + 15 * 5, 0, 15, 26, "effect volume: tens");
    expectFromSheet(config, 280, 300, 748, 324, 58, 38, "the filter mark: off");
    // 3723 seconds and the few more played since: 001:02:0s.
    expectFromSheet(config, 400, 400, 640, 480, 20, 28, "play time: 0");
    expectFromSheet(config, 425, 400, 640, 480, 20, 28, "play time: 0");
    expectFromSheet(config, 450, 400, 660, 480, 20, 28, "play time: 1");
    expectFromSheet(config, 475, 400, 840, 480, 20, 28, "play time: colon");
    expectFromSheet(config, 525, 400, 680, 480, 20, 28, "play time: 2");

    // UP to the key configuration row, ITEM: scene 2.
    tap(Button::UP);
    tap(Button::ITEM);
    ASSERT_EQ(currentScene, 2);
    frame(0);
    look("key_config.png");
    expectFromSheet(config, 0, 120, 0, 600, 200, 340, "the key configuration's back");

    // RIGHT to set, ITEM, then eleven keys: the same but ITEM on X and JUMP on Z.
    tap(Button::RIGHT);
    tap(Button::ITEM);
    ASSERT_EQ(cKeyConfigScreen::capturing, 1);
    for (int code : {200, 208, 203, 205, 45, 44, 46, 47, 30, 31, 57}) key(code);
    EXPECT_EQ(cKeyConfigScreen::capturing, 0);
    EXPECT_EQ(cKeyConfig::keyCode[4], 45);
    EXPECT_EQ(cKeyConfig::keyCode[5], 44);
    const std::string saved = readFile("KeyMap.ini");
    EXPECT_NE(saved.find("KEY_ITEM=45\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("KEY_JUMP=44\n"), std::string::npos) << saved;
    frame(0);
    look("key_config_set.png");

    // The new keys lead back: LEFT to back, ITEM (now X) to the options, JUMP (now Z) to the title.
    tap(Button::LEFT);
    LunaInput::ScriptKey(44, true);  // Z down: it is JUMP now, so the screen does not move
    frame(0);
    LunaInput::ScriptKey(44, false);
    EXPECT_EQ(currentScene, 2);
    tap(Button::ITEM);
    ASSERT_EQ(currentScene, 1);
    EXPECT_EQ(cOptionsScreen::row, 2);
    tap(Button::JUMP);
    ASSERT_EQ(currentScene, 0);
    EXPECT_EQ(LunaSound::GetVolume(seHandleTable[0]), 50.0f) << "the effects took the new volume";

    // The title slides back in; the plates rest again.
    frames(130);
    EXPECT_EQ(cTitleScreen::backgroundSlide, 640);
    EXPECT_EQ(cTitleScreen::plateX[1], 316);
    EXPECT_EQ(cTitleScreen::plateX[0], 404);
    look("title_again.png");
    expectFromSheet(title, 0, 0, 640, 0, 200, 190, "the title picture");

    // DOWN to the records, ITEM: the window grows; the lines show from the 30th frame.
    tap(Button::DOWN);
    tap(Button::ITEM);
    ASSERT_EQ(currentScene, 3);
    KitTest::RecordQuads(true);
    frames(27);  // the 29th frame of the screen
    KitTest::ClearQuadRecords();
    frame(0);
    EXPECT_EQ(glyphsOnLine(60), 0);
    KitTest::ClearQuadRecords();
    frame(0);
    EXPECT_GT(glyphsOnLine(60), 0) << "the first achievement's line";
    EXPECT_GT(glyphsOnLine(100), 0) << "the dashes";
    KitTest::RecordQuads(false);
    look("records.png");
    expectFromSheet(title, 0, 0, 640, 0, 80, 480, "the records' back");
    expectFromSheet(title, 95, 15, 1044, 485, 400, 40, "the records window");
    EXPECT_STREQ(cRecordsScreen::lineText(0), "ゲームクリア！おめでとうございます！");
    EXPECT_STREQ(cRecordsScreen::lineText(1), "--------------------");
    EXPECT_STREQ(cRecordsScreen::lineText(6), "エネルギー全開！どんどん行こう！");

    tap(Button::JUMP);
    EXPECT_EQ(currentScene, 0);
    frames(2);

    // At exit the global file keeps the options set here.
    cSaveData::saveGlobal();
    const std::string global = readFile("save/globalsave.dat");
    EXPECT_EQ(global.substr(0, 8), "0\n50 50\n") << global;
}

}  // namespace

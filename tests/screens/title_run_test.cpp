// The game started headless on the stand-in set, in a folder of its own, and played from the
// keyboard frame by frame through the real main loop: the title shows, the file select opens and
// a new game starts on its first map. Every frame read back is written as a PNG file into
// title_run/ in the build folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/app_frame.h"
#include "game/game_shell.h"
#include "frame/key_config.h"
#include "base/pack_fs.h"
#include "frame/resources.h"
#include "game/common_resources.h"
#include "kit/graphics.h"
#include "kit/headless.h"
#include "kit/image.h"
#include "kit/input.h"
#include "kit/sound.h"
#include "screens/title_screen.h"
#include "stage/map_base.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "stage/world_sheets.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBuild = MOSSCART_BINARY_DIR;
const fs::path kOut = kBuild / "title_run";

class TitleRun : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(kOut);
        fs::create_directories(kOut / "game");
        const std::string generator = (kBuild / "tools" / "standin" / "mosscart_standin").string();
        ASSERT_EQ(std::system(("\"" + generator + "\" \"" + (kOut / "game").string() + "\" > /dev/null").c_str()), 0);
        ASSERT_EQ(::getcwd(oldDir, sizeof oldDir), oldDir);
        ASSERT_EQ(::chdir((kOut / "game").c_str()), 0);

        // What the frame and gameMain do before the loop, on the headless device.
        ASSERT_TRUE(PackFileSystem::Initialize());
        ASSERT_TRUE(gameInit());
        ASSERT_TRUE(KitTest::InitHeadless());
        LunaSound::Start();
        ASSERT_TRUE(LunaInput::Start());
        Luna3D::SetAlphaTest(true);
        Luna3D::SetTextureFilter(false);
        Luna3D::SetBlendMode(1);
        Luna3D::SetDepthTest(true);
        mainCamera = LunaCamera::Create();
        LunaCamera::SetPerspective(mainCamera, 1.0471976f, 1.0f, 1000.0f, 1.3333334f);
        loadCommonResources();
        loadKeyMap();
        started = true;
    }
    void TearDown() override {
        if (started) {
            cSaveData::saveGlobal();
            if (currentScene == 6) releaseWorldSheets(cStageState::world);
            cObjectManager::deleteAllAtExit();
            delete currentMap;
            currentMap = nullptr;
            releaseCommonResources();
            LunaSound::Release(bgmHandle);
            bgmHandle = LunaSound::kNone;
            LunaCamera::Release(mainCamera);
            LunaInput::Stop();
            LunaSound::Stop();
            KitTest::Shutdown();
            PackFileSystem::Shutdown();
        }
        ASSERT_EQ(::chdir(oldDir), 0);
    }

    // One pass of the main loop with the keys of `buttons` down (and every other key up); the
    // frame read back and written as the next numbered picture.
    void frame(uint16_t buttons) {
        for (int i = 0; i < Button::COUNT; ++i) KitTest::ScriptKey(cKeyConfig::keyCode[i], (buttons >> i) & 1);
        // The frame's wait step polls the devices before the loop body runs.
        LunaInput::PollKeyboard();
        LunaInput::PollPads();
        runMainLoopFrame();
        ASSERT_TRUE(KitTest::ReadBackFrame(picture, width, height));
        char name[32];
        std::snprintf(name, sizeof name, "%04d.png", frameNumber++);
        ASSERT_TRUE(KitTest::SavePng((kOut / name).c_str(), picture, width, height));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame(0);
    }
    // A button pressed for one frame and let go in the next.
    void tap(uint16_t button) {
        frame(button);
        frame(0);
    }

    // The picture's pixels in a rectangle agree with the sheet's opaque pixels at the source
    // rectangle (a quad drawn unscaled there, nothing in front).
    void expectFromSheet(const KitImage& sheet, int dx, int dy, int sx, int sy, int w, int h, const char* what) {
        int mismatches = 0, compared = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t want = sheet.argb[static_cast<size_t>(sy + y) * sheet.width + sx + x];
                if (want >> 24 != 0xFF) continue;
                ++compared;
                const uint32_t got = picture[static_cast<size_t>(dy + y) * width + dx + x];
                if (got != want && mismatches++ == 0)
                    ADD_FAILURE() << what << ": first difference at " << dx + x << "," << dy + y << std::hex
                                  << " picture " << got << " sheet " << want;
            }
        EXPECT_EQ(mismatches, 0) << what;
        EXPECT_GT(compared, w * h / 2) << what;
    }

    static bool loadImage(const char* name, KitImage* out) {
        uint8_t* data = nullptr;
        uint32_t size = 0;
        if (!PackFileSystem::LoadFile(name, &data, &size)) return false;
        const bool ok = KitImageIo::Decode(data, size, out);
        delete[] data;
        return ok;
    }

    char oldDir[4096] = {};
    bool started = false;
    std::vector<uint32_t> picture;
    int width = 0, height = 0;
    int frameNumber = 0;
};

const cMapHitObjectBase* floorUnder(float x, float feet) {
    const cMapHitObjectBase* best = nullptr;
    for (const cMapHitObjectBase* t : cObjectManager::mapHitObjects) {
        if (!t->solid && !t->platform) continue;
        if (x < t->left || x > t->right || t->top < feet) continue;
        if (!best || t->top < best->top) best = t;
    }
    return best;
}

TEST_F(TitleRun, TitleFileSelectAndANewGameOnTheFirstMap) {
    KitImage sheet;
    ASSERT_TRUE(loadImage("img/system/title.png", &sheet));
    ASSERT_GE(sheet.width, 1280);
    ASSERT_GE(sheet.height, 862);

    // The title: the picture and the plates slide in.
    frames(60);
    ASSERT_EQ(currentScene, 0);
    EXPECT_EQ(currentBgmId, 9);
    EXPECT_EQ(cTitleScreen::plateX[0], 316);
    expectFromSheet(sheet, 0, 0, 640, 0, 200, 190, "the title picture");
    expectFromSheet(sheet, 330, 200, 1294, 0, 150, 45, "the start plate");

    // ITEM on start opens the file select; the window grows to its full width.
    tap(Button::ITEM);
    ASSERT_EQ(cTitleScreen::fileSelectOpen, 1);
    frames(25);
    EXPECT_EQ(cTitleScreen::windowWidth, 594);
    expectFromSheet(sheet, 22, 52, 2, 482, 20, 80, "the file-select window");

    // ITEM on the first slot, never saved: a new game on map 1_1.
    frame(Button::ITEM);
    ASSERT_EQ(currentScene, 6);
    EXPECT_EQ(cStageState::world, 1);
    EXPECT_EQ(cStageState::map, 1);
    ASSERT_NE(currentMap, nullptr);
    EXPECT_EQ(spriteSlotTable[0].sprite, nullptr) << "the title sheets are released";
    EXPECT_NE(spriteSlotTable[4].texture, nullptr) << "the world sheets are loaded";

    // The player starts at the new game's start, falls onto the room's floor and stands there.
    EXPECT_EQ(cKobbel::x, 420.0f);
    EXPECT_EQ(cKobbel::y, 1200.0f);
    const cMapHitObjectBase* floor = floorUnder(420.0f, 1200.0f);
    ASSERT_NE(floor, nullptr) << "a floor under the start";
    frames(120);
    EXPECT_EQ(currentScene, 6);
    EXPECT_EQ(cKobbel::x, 420.0f);
    EXPECT_EQ(cKobbel::hitBottom, floor->top) << "standing on the floor";
    EXPECT_EQ(cKobbel::inAir, 0);
    EXPECT_EQ(cKobbel::vy, 0.0f);
    EXPECT_EQ(cKobbel::pose, 0);
    EXPECT_EQ(cKobbel::life, cKobbel::maxLife);
}

}  // namespace

/*
 * Plays the game itself inside a test, one pass of its main loop at a time. SetUp fills a folder
 * of the test's own, makes it the current one and starts the file system, the game, the devices
 * and the drawing in that order; TearDown releases them and goes back. Everything that runs the
 * loop goes through frame(), which scripts the keys, polls, runs the pass and reads the picture
 * back. The placing helpers instead write the game's global state directly, so they need a started
 * game.
 */
#include "support/game_run.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/pack_fs.h"
#include "frame/app_frame.h"
#include "frame/font.h"
#include "frame/key_config.h"
#include "frame/resources.h"
#include "frame/scene_state.h"
#include "game/common_resources.h"
#include "game/game_shell.h"
#include "kit/graphics.h"
#include "kit/headless.h"
#include "kit/image.h"
#include "kit/input.h"
#include "kit/sound.h"
#include "screens/title_screen.h"
#include "stage/effect_base.h"
#include "stage/effects.h"
#include "stage/game_scene.h"
#include "stage/camera.h"
#include "stage/map_base.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "stage/world_sheets.h"

namespace fs = std::filesystem;

void GameRun::SetUp() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite and test name together name the folder, and what an earlier run left there is deleted
    // first.
    out_ = fs::path(MOSSCART_BINARY_DIR) / "game_runs" / (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(out_);
    fs::create_directories(gameFolder());
    // The set the build wrote beside the program, copied file by file from its record (the
    // generator writes the same bytes on every run, so this is a fresh set).
    const fs::path build = MOSSCART_BINARY_DIR;
    std::ifstream manifest(build / "standin_manifest.txt");
    ASSERT_TRUE(manifest.good()) << "the build wrote no stand-in set";
    int copied = 0;
    for (std::string line; std::getline(manifest, line);) {
        std::istringstream fields(line);
        std::string hash, size, name;
        // Hash and size are read only to get past them. A line with fewer than three fields is
        // skipped, and a name ends at its first space.
        if (!(fields >> hash >> size >> name)) continue;
        const fs::path to = gameFolder() / name;
        fs::create_directories(to.parent_path());
        // Without an overwrite option copy_file throws when the target exists, so a name may stand
        // in the record only once.
        fs::copy_file(build / name, to);
        ++copied;
    }
    ASSERT_GT(copied, 0);
    // getcwd returns its own buffer on success and null on failure, hence the comparison with
    // oldDir_. It has to run before chdir, as TearDown returns to this path.
    ASSERT_EQ(::getcwd(oldDir_, sizeof oldDir_), oldDir_);
    ASSERT_EQ(::chdir(gameFolder().c_str()), 0);

    ASSERT_TRUE(PackFileSystem::Initialize());
    ASSERT_TRUE(gameInit());
    ASSERT_TRUE(KitTest::InitHeadless());
    LunaSound::Start();
    ASSERT_TRUE(LunaInput::Start());
    setUpDrawing();
    loadAtStart();
    // A failing ASSERT above returns from SetUp early, and gtest still calls TearDown; the flag
    // tells it whether the start ran to its end.
    started_ = true;
}

void GameRun::TearDown() {
    if (started_) {
        cSaveData::saveGlobal();
        // World sheets are released here only when the run ends in scene 6, the one startGame()
        // arrives in.
        if (currentScene == 6) releaseWorldSheets(cStageState::world);
        releaseAtExit();
        delete currentMap;
        currentMap = nullptr;
        LunaSound::Release(bgmHandle);
        bgmHandle = LunaSound::kNone;
        LunaInput::Stop();
        LunaSound::Stop();
        KitTest::Shutdown();
        PackFileSystem::Shutdown();
    }
    // The run's folder is left before it is deleted. A failed test or one saving pictures keeps
    // it, and the error_code form keeps a failed delete from throwing.
    ASSERT_EQ(::chdir(oldDir_), 0);
    if (!HasFailure() && !savePictures) {
        std::error_code ec;
        fs::remove_all(out_, ec);
    }
}

void GameRun::frame(uint16_t buttons, const std::vector<int>& keys) {
    // Bit i stands for the key in keyCode[i], and each one is set on every call: a mask of 5 puts
    // keys 0 and 2 down and lets the others go.
    for (int i = 0; i < Button::COUNT; ++i) KitTest::ScriptKey(cKeyConfig::keyCode[i], (buttons >> i) & 1);
    // Static, so the extra keys of the last call are let go even when that call came from an
    // earlier test in the same program.
    static std::vector<int> lastKeys;
    for (int k : lastKeys) KitTest::ScriptKey(k, false);
    for (int k : keys) KitTest::ScriptKey(k, true);
    lastKeys = keys;
    // The frame's wait step polls the devices before the loop body runs.
    LunaInput::PollKeyboard();
    LunaInput::PollPads();
    runMainLoopFrame();
    ASSERT_TRUE(KitTest::ReadBackFrame(picture, width, height));
    if (savePictures) {
        char name[32];
        std::snprintf(name, sizeof name, "%04d.png", frameNumber);
        ASSERT_TRUE(KitTest::SavePng((out_ / name).c_str(), picture, width, height));
    }
    // Counts passes whether or not pictures are saved, so a PNG's number is the number of passes
    // before it, starting with 0000.png.
    ++frameNumber;
}

void GameRun::frames(int n, uint16_t buttons) {
    for (int i = 0; i < n; ++i) frame(buttons);
}

// The empty second frame lets the button go, so that a following tap counts as a new press.
void GameRun::tap(uint16_t button) {
    frame(button);
    frame(0);
}

void GameRun::startGame(int slot) {
    frames(60);
    tap(Button::ITEM);  // start: the file select opens
    frames(25);
    for (int i = 0; i < slot; ++i) tap(Button::RIGHT);
    frame(Button::ITEM);
    ASSERT_EQ(currentScene, 6);
    if (keepOpening || cStageState::world != 1 || cStageState::map != 1) return;
    // Holds CHANGEF until event flag 3 is set, for 300 frames at most. Running out of frames is
    // not reported here.
    for (int i = 0; i < 300 && cSaveData::eventFlags[3] == 0; ++i) frame(Button::CHANGEF);
    // The greeting's white flash fades out before play is looked at.
    const auto flashing = [] {
        for (const cEffectObjectBase* fx : cObjectManager::effects)
            if (fx->kind == EffectKind::kWhiteFlash) return true;
        return false;
    };
    for (int i = 0; i < 100 && flashing(); ++i) frame(0);
    // Runs even when there was no flash, so CHANGEF is up by the time the test goes on.
    frame(0);
}

// Leaves the loaded world sheets alone; a move to another world goes through enterMap().
void GameRun::restartAt(int world, int map, float x, float y) {
    cStageState::world = world;
    cStageState::map = map;
    cStageState::startX = x;
    cStageState::startY = y;
    cGameScene::restartMap();
}

// Steers with a dead zone of 2 px on each axis. With the player at (100, 200) and a target of
// (105, 200), dx is 5: RIGHT is held, and JUMP too because both distances are under 8. A target x
// of 700 is first pulled back to 630.
void GameRun::flyToward(float tx, float ty) {
    tx = std::clamp(tx, 10.0f, 630.0f);
    ty = std::clamp(ty, 10.0f, 470.0f);
    const float dx = tx - cKobbel::x, dy = ty - cKobbel::y;
    uint16_t keys = Button::ITEM;
    if (dx < -2.0f) keys |= Button::LEFT;
    if (dx > 2.0f) keys |= Button::RIGHT;
    if (dy < -2.0f) keys |= Button::UP;
    if (dy > 2.0f) keys |= Button::DOWN;
    if (std::fabs(dx) < 8.0f && std::fabs(dy) < 8.0f) keys |= Button::JUMP;
    frame(keys);
}

void GameRun::useStandinFont() {
    for (const auto& f : std::filesystem::directory_iterator(std::filesystem::path(MOSSCART_BINARY_DIR) / "standin_font"))
        std::filesystem::copy_file(f.path(), gameFolder() / "data" / f.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
    // The old font is released before its slot in the table is overwritten, while the pointer to
    // it is still there.
    CFontSprite2D::Release(fontTable[0]);
    fontTable[0] = CFontSprite2D::Create("font.lfd", ".tga", 1, 1024, false, 14);
    ASSERT_NE(fontTable[0], nullptr);
}

void GameRun::enterMap(int world, int map, float x, float y) {
    // Must come before the world number changes, or the release would be asked for the new world's
    // sheets.
    releaseWorldSheets(cStageState::world);
    cStageState::world = world;
    cStageState::map = map;
    cStageState::startX = x;
    cStageState::startY = y;
    loadWorldSheets();
    cGameScene::restartMap();
}

// For x 500 and a floor at 400 the player goes to (500, 370) and the view to (180, 130), which
// shows the player at (320, 240).
void GameRun::putPlayer(float x, float floorTop) {
    cKobbel::stop();
    cKobbel::setPosition(x, floorTop - 30.0f);
    cCameraState::x = x - 320.0f;
    cCameraState::y = floorTop - 270.0f;
}

// Both rectangles must lie inside their pictures, since the indices are used as they come.
void expectPictureFromSheet(const std::vector<uint32_t>& picture, int width, const KitImage& sheet, int dx, int dy,
                            int sx, int sy, int w, int h, const char* what) {
    int mismatches = 0, compared = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t want = sheet.argb[static_cast<size_t>(sy + y) * sheet.width + sx + x];
            // Pixels that are not fully opaque let the background through, so they can't be
            // compared with the sheet alone.
            if (want >> 24 != 0xFF) continue;
            ++compared;
            const uint32_t got = picture[static_cast<size_t>(dy + y) * width + dx + x];
            // The count goes up only on a difference, and only the first is reported with its
            // place; the total follows at the end.
            if (got != want && mismatches++ == 0)
                ADD_FAILURE() << what << ": first difference at " << dx + x << "," << dy + y << std::hex
                              << " picture " << got << " sheet " << want;
        }
    EXPECT_EQ(mismatches, 0) << what;
    // More than half of the rectangle must have been opaque, over 128 pixels of a 16 by 16 one, so
    // an empty part of the sheet can't pass.
    EXPECT_GT(compared, w * h / 2) << what;
}

bool loadSetImage(const char* name, KitImage* out) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    if (!PackFileSystem::LoadFile(name, &data, &size)) return false;
    const bool ok = KitImageIo::Decode(data, size, out);
    // The loaded buffer belongs to this function and is freed whether or not the decoding worked.
    delete[] data;
    return ok;
}

void GameRun::expectFromSheet(const KitImage& sheet, int dx, int dy, int sx, int sy, int w, int h, const char* what) {
    expectPictureFromSheet(picture, width, sheet, dx, dy, sx, sy, w, h, what);
}

bool GameRun::loadImage(const char* name, KitImage* out) { return loadSetImage(name, out); }

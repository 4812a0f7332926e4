/*
 * Configures the program, runs the frame loop and tears everything down again. gameInit sets the
 * window, packs and empty tables; gameMain then starts the frame, sets up drawing, loads the
 * common data and repeats runMainLoopFrame until the wait reports the end. The scenes share
 * currentScene, which picks the one to run, and the play-time counter, which also decides which
 * frames are presented.
 */
#include "game/game_shell.h"

#include "frame/app_frame.h"
#include "frame/key_config.h"
#include "base/pack_fs.h"
#include "frame/resources.h"
#include "frame/scene_state.h"
#include "game/common_resources.h"
#include "kit/graphics.h"
#include "kit/sound.h"
#include "screens/key_config_screen.h"
#include "screens/options_screen.h"
#include "screens/records_screen.h"
#include "screens/title_screen.h"
#include "screens/world_select_screen.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/save_data.h"

const char* const kGameCaption = "深森探検　もすかーと！ ver1.10";

namespace {
// 999 hours, 59 minutes and 59 seconds: 999 * 3600 + 59 * 60 + 59.
constexpr int kPlaySecondsCap = 3599999;
constexpr uint32_t kClearColour = 0xFF5A5A78u;
CSurface* depthSurface = nullptr;
}  // namespace


bool gameInit() {
    AppFrame::SetTitle(kGameCaption);
    AppFrame::SetScreenSize(640, 480, true);
    setGameSpeed(60, 1);
    AppFrame::ShowStatsInCaption();
    AppFrame::KeepCursorVisible();
    AppFrame::SetLogFile("system_log", "html");
    // Slots are searched in order, so a file in data2 is found before one of the same name in
    // data.
    PackFileSystem::RegisterPack(0, "data2", "data2.bin");
    PackFileSystem::RegisterPack(1, "data", "data.bin");
    AppFrame::SetServiceFlags(3);  // input and sound
    initResourceTables();
    LunaSound::SetSlotCount(128);
    return true;
}

// Counts 60 passes as one second: at playFrames 59 the next call adds a second and returns the
// count to 0. It must run before presentThisFrame, which reads that count.
void advancePlayTime() {
    if (cSaveData::playSeconds >= kPlaySecondsCap) return;
    if (++cSaveData::playFrames >= 60) {
        ++cSaveData::playSeconds;
        cSaveData::playFrames = 0;
    }
}

// With an interval of 3, counts 0, 3, 6 up to 57 are presented, 20 of 60. The intervals 1 to 4 all
// divide 60, so the spacing stays even when the count wraps. Testing for less than 2 first also
// avoids a division by zero.
bool presentThisFrame() { return presentInterval < 2 || cSaveData::playFrames % presentInterval == 0; }

// The scene is chosen once per call, so a scene that changes currentScene finishes its frame and
// the new one starts on the next.
void runScene() {
    switch (currentScene) {
        case 0:
            cTitleScreen::update();
            break;
        case 1:
            cOptionsScreen::update();
            break;
        case 2:
            cKeyConfigScreen::update();
            break;
        case 3:
            // Stops at 101, so the counter cannot overflow however long the screen stays open.
            if (cRecordsScreen::frames <= 100) ++cRecordsScreen::frames;
            // Not on the frame it opens; from its second frame ITEM or JUMP returns to the title.
            if (cRecordsScreen::frames >= 2 && (cInputState::pressed & (Button::ITEM | Button::JUMP)) != 0)
                currentScene = 0;
            cRecordsScreen::draw();
            break;
        case 4:
            cWorldSelectScreen::update();
            break;
        case 6:
            cGameScene::update();
            break;
        default:
            break;
    }
}

bool runMainLoopFrame() {
    Luna3D::Clear(3, kClearColour, 1.0f, 0);
    // Comes before runScene, because the scenes read this frame's button masks.
    updateInput();
    advancePlayTime();
    // The view is set afresh before the scene runs, so camera movement from the previous frame
    // does not carry over.
    LunaCamera::ResetTransform(mainCamera);
    LunaCamera::LookAt(mainCamera, 0.0f, 0.0f, -50.0f, 0.0f, 0.0f, 0.0f);
    LunaCamera::Update(mainCamera);
    Luna3D::SelectCamera(mainCamera);
    runScene();
    // The scene has already been updated here, so a skipped frame saves the presenting but does
    // not slow the game.
    if (!presentThisFrame()) return false;
    Luna3D::Present();
    return true;
}

// The common resources come first, since they read the global save that holds textureFilter. The
// filter set here replaces the one from setUpDrawing.
void loadAtStart() {
    loadCommonResources();
    loadKeyMap();
    // The saved option is in force from the first frame, as the options screen shows it.
    Luna3D::SetTextureFilter(cSaveData::textureFilter != 0);
}

void setUpDrawing() {
    Luna3D::SetAlphaTest(true);
    Luna3D::SetTextureFilter(false);
    Luna3D::SetBlendMode(1);
    Luna3D::SetDepthTest(true);
    depthSurface = CSurface::CreateDepthStencil(640, 480, 1);
    Luna3D::SetDepthStencil(depthSurface);
    mainCamera = LunaCamera::Create();
    // 1.0471976 is pi / 3, and 1.3333334 is 640 / 480, which must follow the screen size.
    LunaCamera::SetPerspective(mainCamera, 1.0471976f, 1.0f, 1000.0f, 1.3333334f);
    Luna3D::SetRenderState(7, 1);   // depth test
    Luna3D::SetRenderState(14, 1);  // depth write
    Luna3D::SetRenderState(22, 3);  // cull mode
}

// The depth surface is detached from the device before it is released, and kept textures are freed
// after the sprite slots have let go of theirs.
void releaseAtExit() {
    cObjectManager::deleteAllAtExit();
    Luna3D::SetDepthStencil(nullptr);
    CSurface::Release(depthSurface);
    depthSurface = nullptr;
    releaseCommonResources();
    CTexture::FreeKept({});
    LunaCamera::Release(mainCamera);
}

void gameMain(int, char**) {
    if (!AppFrame::Start()) return;
    setUpDrawing();
    loadAtStart();

    while (AppFrame::WaitFrame(false)) runMainLoopFrame();

    // The save is written before the release begins, while the game's state is still whole.
    cSaveData::saveGlobal();
    releaseAtExit();
}

// A headless run of the real main loop on the stand-in map 1_1: the walker placed left of the
// player walks left, turns at the low step (x 720..760) and walks back, and every read-back frame shows it
// where the previous frame left it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "base/pack_fs.h"
#include "frame/resources.h"
#include "frame/scene_state.h"
#include "game/game_shell.h"
#include "kit/headless.h"
#include "kit/input.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/map_base.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/pools.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"

namespace {

struct Box {
    int left = -1, top = -1, right = -1, bottom = -1;
};

// The white pixels of the frame within rows [rowFrom, rowTo).
Box whiteBox(int rowFrom, int rowTo) {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    Box b;
    if (!KitTest::ReadBackFrame(px, w, h)) return b;
    for (int y = std::max(0, rowFrom); y < std::min(h, rowTo); ++y) {
        for (int x = 0; x < w; ++x) {
            if (px[static_cast<size_t>(y) * w + x] != 0xFFFFFFFFu) continue;
            if (b.left < 0 || x < b.left) b.left = x;
            if (b.top < 0 || y < b.top) b.top = y;
            b.right = std::max(b.right, x);
            b.bottom = std::max(b.bottom, y);
        }
    }
    return b;
}

}  // namespace

TEST(WalkersRun, AWalkerOnAStandInMapTurnsAtTheStepAndIsSeenOneFrameLater) {
    ASSERT_EQ(chdir(MOSSCART_BINARY_DIR), 0);
    ASSERT_TRUE(KitTest::InitHeadless());
    ASSERT_TRUE(PackFileSystem::Initialize());
    PackFileSystem::RegisterPack(0, "data2", "data2.bin");
    PackFileSystem::RegisterPack(1, "data", "data.bin");
    initResourceTables();
    fillEffectPool();

    // Enter map 1_1 the way a map change does, the player on the floor right of the walker; the
    // witch has greeted this save already, so nothing holds play.
    cSaveData::eventFlags[3] = 1;
    cStageState::world = 1;
    cStageState::map = 1;
    cStageState::startX = 1000.0f;
    cStageState::startY = 1290.0f;
    cStageState::changeRequested = 1;
    cStageState::fadeStep = kMapChangeDarkest - 1;
    updateMapChange();
    ASSERT_TRUE(currentMap);
    cEnemyObjectBase* walker = nullptr;
    for (cEnemyObjectBase* o : cObjectManager::stageObjects)
        if (o->kind == 20 && o->drawVariant == 0 && o->x == 880.0f) walker = o;
    ASSERT_TRUE(walker) << "the stand-in map 1_1 places a walker at (880, 1300)";
    ASSERT_EQ(walker->vx, -1.0f);

    // Only the enemy sheet, untextured: the walkers are the white shapes of the picture.
    for (cSpriteSlot& slot : spriteSlotTable) {
        CSprite2D::Release(slot.sprite);
        slot.sprite = nullptr;
    }
    spriteSlotTable[5].sprite = CSprite2D::Create(600, 1, false);
    currentScene = 6;

    float shownX = -1000.0f, shownY = -1000.0f;  // where the next picture shows it
    float minX = walker->x;
    int turnFrame = -1;
    int framesSeen = 0;
    for (int f = 0; f < 200; ++f) {
        const float vxBefore = walker->vx;
        LunaInput::PollKeyboard();
        runMainLoopFrame();
        if (shownX > -1000.0f && shownX >= 0.0f && shownX + 40.0f <= 640.0f) {
            const Box b = whiteBox(static_cast<int>(shownY) - 4, static_cast<int>(shownY) + 44);
            ASSERT_GE(b.left, 0) << "frame " << f;
            EXPECT_NEAR(b.left, shownX, 1.0f) << "frame " << f;
            EXPECT_NEAR(b.top, shownY, 1.0f) << "frame " << f;
            EXPECT_NEAR(b.right - b.left + 1, 40, 1) << "frame " << f;
            ++framesSeen;
        }
        shownX = walker->x - 20.0f - cCameraState::x;
        shownY = walker->y - 20.0f - cCameraState::y;
        minX = std::min(minX, walker->x);
        if (turnFrame < 0 && vxBefore < 0.0f && walker->vx > 0.0f) turnFrame = f;
    }
    EXPECT_GT(framesSeen, 150);
    // It met the step (x 720..760) with its left edge and was put 4 px back.
    ASSERT_GE(turnFrame, 90);
    EXPECT_EQ(walker->vx, 1.0f);
    EXPECT_GE(minX - 16.0f, 760.0f);
    EXPECT_LT(minX - 16.0f, 761.0f);
    EXPECT_GT(walker->x, minX + 40.0f);  // walking back to the right
    EXPECT_EQ(walker->y, 1300.0f);       // on the floor all along

    cObjectManager::deleteAllAtExit();
    delete currentMap;
    currentMap = nullptr;
    CSprite2D::Release(spriteSlotTable[5].sprite);
    spriteSlotTable[5].sprite = nullptr;
    PackFileSystem::Shutdown();
    KitTest::Shutdown();
}

// A headless run of the real main loop on a map written for the test: the player fires a stun
// shot at a walker coming its way, the walker freezes where it was hit, and the player jumps
// onto it and stands on it, seen in the next frame's picture.
#include <gtest/gtest.h>

#include <string>

#include "frame/key_config.h"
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
#include "stage/player_bullet.h"
#include "stage/pools.h"
#include "stage/stage_state.h"
#include "support/map_test_files.h"

namespace {

// DirectInput scan codes of the default bindings.
constexpr int kKeyLeft = 203;
constexpr int kKeyRight = 205;
constexpr int kKeyItem = 44;
constexpr int kKeyJump = 45;

// Map 1_1: 30 by 20 tiles with a floor on the last row (top at 720), and one walker (map code
// 1) at map position (330, 700) walking left, toward the player.
std::string objectFile() { return "# stun run\n30 20\n370 740 1 0 -1 0\n"; }
std::string tileFile() {
    std::string text;
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 30; ++c) {
            text += r == 19 ? "1" : "0";
            text += c == 29 ? "\n" : " ";
        }
    }
    return text;
}

void keys(bool left, bool right, bool item, bool jump) {
    KitTest::ScriptKey(kKeyLeft, left);
    KitTest::ScriptKey(kKeyRight, right);
    KitTest::ScriptKey(kKeyItem, item);
    KitTest::ScriptKey(kKeyJump, jump);
}

void frame() {
    LunaInput::PollKeyboard();  // the frame's wait step polls the devices
    runMainLoopFrame();
}

}  // namespace

TEST(PlayerToolsRun, StunShotFreezesAWalkerAndThePlayerStandsOnIt) {
    MapDataFolder folder("player_tools_run");
    folder.writeObjectFile(1, 1, objectFile());
    folder.writeTileFile(1, 1, tileFile());
    ASSERT_TRUE(KitTest::InitHeadless());
    initResourceTables();
    fillEffectPool();
    fillPlayerBulletPool();

    // Enter map 1_1 the way a map change does, with the player's feet on the floor.
    cStageState::world = 1;
    cStageState::map = 1;
    cStageState::startX = 200.0f;
    cStageState::startY = 690.0f;
    cStageState::changeRequested = 1;
    cStageState::fadeStep = kMapChangeDarkest - 1;
    updateMapChange();
    ASSERT_TRUE(currentMap);
    cEnemyObjectBase* walker = nullptr;
    for (cEnemyObjectBase* o : cObjectManager::stageObjects)
        if (o->kind == 20) walker = o;
    ASSERT_TRUE(walker) << "map code 1 builds a walker";
    ASSERT_EQ(walker->x, 330.0f);

    cKobbel::pose = cKobbel::prevPose = 0;  // facing the walker
    cKobbel::currentTool = 1;
    cKobbel::energy = cKobbel::maxEnergy;
    for (cSpriteSlot& slot : spriteSlotTable) {
        CSprite2D::Release(slot.sprite);
        slot.sprite = nullptr;
    }
    spriteSlotTable[7].sprite = CSprite2D::Create(600, 1, false);  // the player
    spriteSlotTable[5].sprite = CSprite2D::Create(600, 1, false);  // the enemies
    KitTest::RecordQuads(true);
    currentScene = 6;

    // Settle on the floor, then one press of ITEM.
    keys(false, false, false, false);
    for (int f = 0; f < 3; ++f) frame();
    ASSERT_EQ(cKobbel::onGround, 1);
    keys(false, false, true, false);
    frame();
    keys(false, false, false, false);
    EXPECT_EQ(cKobbel::energy, cKobbel::maxEnergy - 5.0f) << "spent 5, no refill while the action runs";
    const cPlayerBullet* shot = nullptr;
    for (const cPlayerBullet* s : cObjectManager::playerShots)
        if (s->active == 1 && s->kind == ShotKind::kStunShot) shot = s;
    ASSERT_TRUE(shot);

    int stunFrame = -1;
    for (int f = 0; f < 40 && stunFrame < 0; ++f) {
        frame();
        if (walker->stunned == 1) stunFrame = f;
    }
    ASSERT_GE(stunFrame, 0) << "the shot reached the walker";
    EXPECT_EQ(shot->kind, ShotKind::kBurst) << "the shot is spent on the walker";
    EXPECT_LT(walker->x, 330.0f);
    const float frozenX = walker->x;
    const float frozenY = walker->y;

    // Walk up to it, jump, and steer over its middle.
    bool jumped = false;
    bool stood = false;
    for (int f = 0; f < 200 && !stood; ++f) {
        const float dx = cKobbel::x - walker->x;
        if (!jumped) {
            jumped = dx >= -70.0f;
            keys(false, true, false, jumped);
        } else {
            keys(dx > 4.0f, dx < -4.0f, false, true);
        }
        frame();
        ASSERT_EQ(cKobbel::life, cKobbel::maxLife) << "a stunned walker never hurts, frame " << f;
        EXPECT_EQ(walker->x, frozenX) << "frame " << f;
        EXPECT_EQ(walker->y, frozenY) << "frame " << f;
        stood = jumped && cKobbel::onGround == 1 && cKobbel::y + cKobbel::halfHeight == walker->boxTop;
    }
    ASSERT_TRUE(stood) << "the player lands on the frozen walker";

    // It keeps standing there while the walker stays frozen, and the next picture shows it on top.
    keys(false, false, false, false);
    for (int f = 0; f < 20; ++f) {
        KitTest::ClearQuadRecords();
        frame();
        ASSERT_EQ(walker->stunned, 1);
        EXPECT_EQ(cKobbel::onGround, 1) << "frame " << f;
        EXPECT_EQ(cKobbel::y + cKobbel::halfHeight, walker->boxTop) << "frame " << f;
        const KitTest::QuadRecord* player = nullptr;
        for (const KitTest::QuadRecord& q : KitTest::DrawnQuads())
            if (q.batch == spriteSlotTable[7].sprite) player = &q;
        ASSERT_TRUE(player) << "frame " << f;
        EXPECT_EQ(player->dst.y + 60.0f, walker->boxTop - cCameraState::y) << "frame " << f;
    }
    EXPECT_LE(walker->stunCounter, walker->stunPeriod);

    KitTest::RecordQuads(false);
    cObjectManager::deleteAllAtExit();
    delete currentMap;
    currentMap = nullptr;
    for (cSpriteSlot& slot : spriteSlotTable) {
        CSprite2D::Release(slot.sprite);
        slot.sprite = nullptr;
    }
    KitTest::Shutdown();
}

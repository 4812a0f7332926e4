// The player's picture (cells by pose, the blink, the wall quarter turn, the fall after death)
// and a scripted run of the real main loop on a map written for the test: walk right, jump
// onto a platform, land on its top, with every read-back frame showing the previous step.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game_shell.h"
#include "frame/key_config.h"
#include "frame/resources.h"
#include "kit/headless.h"
#include "kit/input.h"
#include "stage/camera.h"
#include "stage/game_scene.h"
#include "stage/map_base.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_draw.h"
#include "stage/pools.h"
#include "stage/stage_state.h"
#include "support/map_test_files.h"

namespace {

struct CellCase {
    int pose;
    int pf;  // poseFrames after this frame's advance
    bool riding;
    float x, y;  // the expected cell's corner
    int pfAfter;
};

}  // namespace

TEST(PlayerDraw, CellsByPoseAndFrame) {
    const CellCase cases[] = {
        {1, 1, false, 0, 0, 1},        {1, 18, false, 50, 0, 18},     {1, 36, false, 0, 0, 0},
        {0, 20, false, 50, 60, 20},    {3, 1, false, 100, 0, 1},      {3, 47, false, 250, 0, 47},
        {2, 48, false, 100, 60, 0},    {7, 9, false, 450, 0, 9},      {6, 18, false, 400, 60, 0},
        {9, 1, false, 300, 0, 1},      {8, 17, false, 350, 60, 17},   {5, 40, false, 250, 120, 40},
        {4, 8, false, 50, 180, 8},     {1, 1, true, 0, 360, 1},       {2, 12, true, 150, 420, 12},
        {5, 1, true, 0, 480, 1},       {4, 1, true, 0, 540, 1},       {19, 5, false, 0, 240, 0},
        {18, 5, false, 0, 300, 0},     {19, 5, true, 0, 240, 0},      {11, 8, false, 350, 120, 8},
        {10, 16, false, 300, 180, 0},  {12, 3, false, 50, 300, 3},    {15, 4, false, 200, 240, 4},
        {14, 8, false, 150, 300, 0},   {24, 3, false, 450, 180, 3},   {26, 9, false, 50, 240, 0},
        {27, 12, false, 100, 240, 12}, {28, 12, false, 50, 240, 12},  {28, 24, false, 100, 240, 0},
        {29, 1, false, 450, 120, 1},   {17, 1, false, 400, 120, 1},   {16, 1, false, 400, 180, 1},
        {21, 4, false, 50, 120, 4},    {20, 24, false, 0, 180, 0},    {23, 1, false, 250, 240, 1},
        {22, 1, false, 300, 240, 1},   {30, 4, false, 400, 300, 4},   {31, 1, false, 250, 60, 1},
        {31, 48, false, 150, 60, 48},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "pose " << c.pose << " pf " << c.pf << (c.riding ? " riding" : ""));
        int pf = c.pf;
        RectF cell;
        ASSERT_TRUE(kobbelCell(c.pose, pf, c.riding, cell));
        EXPECT_EQ(cell.x, c.x);
        EXPECT_EQ(cell.y, c.y);
        EXPECT_EQ(cell.w, 50.0f);
        EXPECT_EQ(cell.h, 60.0f);
        EXPECT_EQ(pf, c.pfAfter);
    }
    int pf = 1;
    RectF cell;
    EXPECT_FALSE(kobbelCell(25, pf, false, cell));
    EXPECT_FALSE(kobbelCell(-3, pf, false, cell));
    EXPECT_FALSE(kobbelCell(1000, pf, false, cell));
}

TEST(PlayerDraw, StandingAlternatesEvery18FramesAndWalkingShowsColumnsTwoToFive) {
    auto columns = [](int pose, int frames) {
        std::vector<int> out;
        int pf = 0;
        for (int i = 0; i < frames; ++i) {
            ++pf;
            RectF cell;
            kobbelCell(pose, pf, false, cell);
            out.push_back(static_cast<int>(cell.x) / 50);
        }
        return out;
    };
    std::vector<int> standing = columns(0, 72);
    EXPECT_EQ(std::count(standing.begin(), standing.begin() + 17, 0), 17);
    EXPECT_EQ(std::count(standing.begin() + 17, standing.begin() + 35, 1), 18);
    EXPECT_EQ(standing[35], 0);  // the loop starts again
    std::vector<int> walking = columns(2, 96);
    for (int c : walking) {
        EXPECT_GE(c, 2);
        EXPECT_LE(c, 5);
    }
    EXPECT_EQ(walking[10], 2);
    EXPECT_EQ(walking[11], 3);
    EXPECT_EQ(walking[46], 5);
    EXPECT_EQ(walking[47], 2);
}

TEST(PlayerDraw, InvincibilityBlink) {
    struct Case {
        bool invincible;
        int timer, alpha;
    };
    for (const Case& c : {Case{false, 0, 255}, Case{false, 9, 255}, Case{true, 119, 150}, Case{true, 118, 150},
                          Case{true, 117, 10}, Case{true, 0, 10}}) {
        EXPECT_EQ(kobbelAlpha(c.invincible, c.timer), c.alpha) << c.timer;
    }
}

class PlayerDrawQuads : public ::testing::Test {
protected:
    void SetUp() override {
        initResourceTables();
        spriteSlotTable[7].sprite = CSprite2D::Create(600, 1, false);
        KitTest::RecordQuads(true);
        KitTest::ClearQuadRecords();
        cCameraState::x = 100.0f;
        cCameraState::y = 50.0f;
    }
    void TearDown() override {
        KitTest::RecordQuads(false);
        CSprite2D::Release(spriteSlotTable[7].sprite);
        spriteSlotTable[7].sprite = nullptr;
    }
};

TEST_F(PlayerDrawQuads, PlainCellAtTheCommittedCentreLessTheView) {
    cKobbel::x = 400.0f;
    cKobbel::y = 300.0f;
    cKobbel::pose = 3;
    cKobbel::poseFrames = 0;
    cKobbel::invincible = 1;
    cKobbel::invincibleTimer = 60;
    cKobbel::draw();
    ASSERT_EQ(KitTest::QueuedQuads().size(), 1u);
    const KitTest::QuadRecord& q = KitTest::QueuedQuads()[0];
    EXPECT_EQ(q.dst.x, 275.0f);
    EXPECT_EQ(q.dst.y, 220.0f);
    EXPECT_EQ(q.dst.w, 50.0f);
    EXPECT_EQ(q.src.x, 100.0f);
    EXPECT_EQ(q.argb, 0x0AFFFFFFu);  // a blink frame
    EXPECT_FALSE(q.rotated);
    EXPECT_EQ(cKobbel::poseFrames, 1);
}

TEST_F(PlayerDrawQuads, WallClingingIsTurnedAQuarterAndNeverBlinks) {
    struct Case {
        int side;
        int pose;
        float dstX;
        int angle;
        float cellX, cellY;
    };
    const Case cases[] = {
        {0, 1, 290.0f, 16384, 100, 0},
        {1, 1, 260.0f, 65536 - 16384, 100, 0},
        {0, 2, 290.0f, 16384, 0, 60},
    };
    for (const Case& c : cases) {
        KitTest::ClearQuadRecords();
        cKobbel::x = 400.0f;
        cKobbel::y = 300.0f;
        cKobbel::wallMode = 1;
        cKobbel::wallSide = c.side;
        cKobbel::pose = c.pose;
        cKobbel::poseFrames = 0;
        cKobbel::invincible = 1;
        cKobbel::invincibleTimer = 3;
        cKobbel::draw();
        ASSERT_EQ(KitTest::QueuedQuads().size(), 1u);
        const KitTest::QuadRecord& q = KitTest::QueuedQuads()[0];
        EXPECT_TRUE(q.rotated);
        EXPECT_EQ(q.angle, c.angle);
        EXPECT_EQ(q.dst.x, c.dstX);
        EXPECT_EQ(q.dst.y, 220.0f);
        EXPECT_EQ(q.src.x, c.cellX);
        EXPECT_EQ(q.src.y, c.cellY);
        EXPECT_EQ(q.argb, 0xFFFFFFFFu);
    }
    KitTest::ClearQuadRecords();
    cKobbel::pose = 18;  // not drawn while clinging
    cKobbel::draw();
    EXPECT_TRUE(KitTest::QueuedQuads().empty());
    cKobbel::wallMode = 0;
}

TEST_F(PlayerDrawQuads, DeadPlayerRisesThenFallsOffTheScreen) {
    cKobbel::x = 400.0f;
    cKobbel::y = 300.0f;
    cKobbel::pose = 24;
    cKobbel::vy = -2.0f;
    cKobbel::invincible = 0;
    float top = cKobbel::y;
    int risingFrames = 0;
    for (int f = 0; f < 200; ++f) {
        const float before = cKobbel::y;
        KitTest::ClearQuadRecords();
        CSprite2D::ClearBatch(spriteSlotTable[7].sprite);  // one frame's batch
        cKobbel::draw();
        ASSERT_EQ(KitTest::QueuedQuads().size(), 1u);
        // Drawn at this frame's new height, not the one it fell from.
        EXPECT_EQ(KitTest::QueuedQuads()[0].dst.y, cKobbel::y - cCameraState::y - 30.0f) << f;
        EXPECT_EQ(KitTest::QueuedQuads()[0].src.x, 450.0f);
        if (cKobbel::y < before) ++risingFrames;
        top = std::min(top, cKobbel::y);
    }
    EXPECT_NEAR(risingFrames, 19, 1);  // -1.9, -1.8, ... up to the turn near 0
    EXPECT_NEAR(top, 281.0f, 0.05f);
    EXPECT_GT(cKobbel::y, cCameraState::y + 480.0f + 30.0f);  // below the view
}

// ---- the scripted run --------------------------------------------------------------------

namespace {

// DirectInput scan codes of the default bindings.
constexpr int kKeyRight = 205;
constexpr int kKeyJump = 45;

// The map 1_1 of the run: 30 by 20 tiles, a floor on the last row (top at 720) and a one-way
// platform of five tiles (top at 640, from x 440 to 640).
std::string runObjectFile() { return "# run\n30 20\n"; }
std::string runTileFile() {
    std::string text;
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < 30; ++c) {
            int code = 0;
            if (r == 19) code = 1;
            if (r == 17 && c >= 12 && c <= 16) code = 6;
            text += std::to_string(code);
            text += c == 29 ? "\n" : " ";
        }
    }
    return text;
}

// Bounding box of the pure white pixels of the frame: the player's untextured quad.
struct Box {
    int left = -1, top = -1, right = -1, bottom = -1;
};
Box whiteBox() {
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    Box b;
    if (!KitTest::ReadBackFrame(px, w, h)) return b;
    for (int y = 0; y < h; ++y) {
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

struct Shown {
    float x, y;  // where the player's quad should be: committed centre less the view
};

}  // namespace

TEST(PlayerRun, WalkJumpAndLandOnAPlatformSeenOneFrameLater) {
    MapDataFolder folder("player_run");
    folder.writeObjectFile(1, 1, runObjectFile());
    folder.writeTileFile(1, 1, runTileFile());
    ASSERT_TRUE(KitTest::InitHeadless());
    initResourceTables();
    fillEffectPool();

    // Enter map 1_1 the way a map change does, with the player's feet on the floor.
    cStageState::world = 1;
    cStageState::map = 1;
    cStageState::startX = 200.0f;
    cStageState::startY = 690.0f;
    cStageState::changeRequested = 1;
    cStageState::fadeStep = kMapChangeDarkest - 1;
    updateMapChange();
    ASSERT_TRUE(currentMap);
    ASSERT_EQ(currentMap->width, 1200.0f);
    ASSERT_EQ(cObjectManager::mapHitObjects.size(), 35u);
    // Only the player's batch: its untextured quad is the one white shape of the picture.
    for (cSpriteSlot& slot : spriteSlotTable) {
        CSprite2D::Release(slot.sprite);
        slot.sprite = nullptr;
    }
    spriteSlotTable[7].sprite = CSprite2D::Create(600, 1, false);
    currentScene = 6;

    Shown shown{cKobbel::x - 25.0f - cCameraState::x, cKobbel::y - 30.0f - cCameraState::y};
    bool jumped = false;
    bool landed = false;
    int jumpFrame = -1, landFrame = -1;
    for (int f = 0; f < 300 && !landed; ++f) {
        KitTest::ScriptKey(kKeyRight, true);
        if (!jumped && cKobbel::x >= 400.0f) {
            jumped = true;
            jumpFrame = f;
        }
        KitTest::ScriptKey(kKeyJump, jumped);
        const float yBefore = cKobbel::y;
        LunaInput::PollKeyboard();  // the frame's wait step polls the devices
        runMainLoopFrame();

        // The picture of this frame shows the player where the previous frame left it.
        const Box b = whiteBox();
        ASSERT_GE(b.left, 0) << "frame " << f;
        EXPECT_NEAR(b.left, shown.x, 1.0f) << "frame " << f;
        EXPECT_NEAR(b.top, shown.y, 1.0f) << "frame " << f;
        EXPECT_NEAR(b.right - b.left + 1, 50, 1) << "frame " << f;
        EXPECT_NEAR(b.bottom - b.top + 1, 60, 1) << "frame " << f;
        if (f == jumpFrame) {
            EXPECT_LT(cKobbel::y, yBefore);  // the step of this frame started the jump...
            EXPECT_NEAR(b.top, yBefore - 30.0f - cCameraState::y, 1.0f);  // ...which the picture does not show yet
        }
        shown = Shown{cKobbel::x - 25.0f - cCameraState::x, cKobbel::y - 30.0f - cCameraState::y};

        if (jumped && f > jumpFrame + 5 && cKobbel::onGround == 1) {
            landed = true;
            landFrame = f;
        }
    }
    ASSERT_TRUE(landed);
    EXPECT_EQ(cKobbel::y + cKobbel::halfHeight, 640.0f);  // exactly on the platform's top
    EXPECT_GT(cKobbel::hitRight, 440.0f);
    EXPECT_LT(cKobbel::hitLeft, 640.0f);

    // The landing is seen in the next frame's picture.
    KitTest::ScriptKey(kKeyJump, false);
    KitTest::ScriptKey(kKeyRight, false);
    LunaInput::PollKeyboard();
    runMainLoopFrame();
    const Box b = whiteBox();
    EXPECT_NEAR(b.bottom + 1, shown.y + 60.0f, 1.0f);
    EXPECT_NEAR(b.bottom + 1 + cCameraState::y, 640.0f, 1.0f) << "landed in frame " << landFrame;

    cObjectManager::deleteAllAtExit();
    delete currentMap;
    currentMap = nullptr;
    CSprite2D::Release(spriteSlotTable[7].sprite);
    spriteSlotTable[7].sprite = nullptr;
    KitTest::Shutdown();
}

// Effects: the pool and its ring of slots, each kind's lifetime, pictures and alpha curves,
// the drawing window, and the emitters.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "frame/resources.h"
#include "kit/headless.h"
#include "stage/camera.h"
#include "stage/effect_base.h"
#include "stage/effects.h"
#include "stage/object_manager.h"
#include "stage/pools.h"

namespace {

// Gives each test a filled effect pool with the cursor at 0, a view at 0, 0, and quad recording
// switched on. A test spawns an effect, calls its updateAndDraw once per frame, and reads the
// result from the effect's fields, from the queued quads or from the kinds left in the pool. Quads
// pile up until ClearQuadRecords, so tests that look at one frame clear them before the update.
class Effects : public ::testing::Test {
protected:
    void SetUp() override {
        initResourceTables();
        // These slots need a sprite for the effects to queue their quads on; the hit ring, for
        // one, draws from slot 14.
        for (int s : {4, 6, 13, 14}) spriteSlotTable[s].sprite = CSprite2D::Create(6 * 4096, 1, false);
        fillEffectPool();
        cObjectManager::effectCursor = 0;
        cCameraState::x = cCameraState::y = 0.0f;
        KitTest::RecordQuads(true);
        KitTest::ClearQuadRecords();
    }
    void TearDown() override {
        KitTest::RecordQuads(false);
        cObjectManager::deleteAllAtExit();
        // Released slots are set to nullptr so that no later test finds a sprite that is gone.
        for (cSpriteSlot& slot : spriteSlotTable) {
            CSprite2D::Release(slot.sprite);
            slot.sprite = nullptr;
        }
    }
    // Spawns one effect and gives it.
    static cEffectObjectBase* spawn(int kind, float x = 300, float y = 200, int a = 0, int b = 0) {
        spawnEffect(x, y, kind, a, b);
        return cObjectManager::effects[static_cast<size_t>(cObjectManager::effectCursor)];
    }
    // Frames until the effect frees itself (limit + 1 when it does not).
    static int framesToLive(cEffectObjectBase* fx, int limit) {
        for (int f = 1; f <= limit; ++f) {
            fx->updateAndDraw();
            if (fx->kind == 0) {
                EXPECT_EQ(fx->active, 0);
                return f;
            }
        }
        return limit + 1;
    }
    // The alpha of the one quad the last update queued.
    static int lastAlpha() {
        const auto& q = KitTest::QueuedQuads();
        EXPECT_FALSE(q.empty());
        // The alpha is the top byte of argb: 0x64FFFFFF gives 100. The -1 matches no real alpha
        // and keeps back() off an empty list.
        return q.empty() ? -1 : static_cast<int>(q.back().argb >> 24);
    }
    // Free effects are left out, so comparing the whole map also shows that no other kind was
    // spawned.
    static std::map<int, int> kindsInPool() {
        std::map<int, int> count;
        for (const cEffectObjectBase* fx : cObjectManager::effects)
            if (fx->kind != 0) ++count[fx->kind];
        return count;
    }
};

}  // namespace

TEST_F(Effects, PoolHas501FreeEffectsAndFillingAgainAddsNone) {
    ASSERT_EQ(cObjectManager::effects.size(), 501u);
    // SetUp has filled the pool already, so this is the second fill.
    fillEffectPool();
    ASSERT_EQ(cObjectManager::effects.size(), 501u);
    for (const cEffectObjectBase* fx : cObjectManager::effects) {
        EXPECT_EQ(fx->kind, 0);
        EXPECT_EQ(fx->active, 0);
        EXPECT_EQ(fx->alpha, 200);
    }
}

TEST_F(Effects, SpawnsWrapInARingOfSlotsOneTo499) {
    for (int i = 1; i <= 499; ++i) {
        // paramA carries the spawn number, which later tells an overwritten slot from one left
        // alone.
        spawnEffect(static_cast<float>(i), 0, 7, i, 0);
        ASSERT_EQ(cObjectManager::effectCursor, i);
    }
    // The 500th spawn of the frame overwrites the first one.
    spawnEffect(-1, -2, 26, 1234, 5);
    // After slot 499 the cursor goes back to 1. Slots 0 and 500 are not part of the ring and stay
    // free.
    EXPECT_EQ(cObjectManager::effectCursor, 1);
    const cEffectObjectBase* first = cObjectManager::effects[1];
    EXPECT_EQ(first->kind, 26);
    EXPECT_EQ(first->paramA, 1234);
    EXPECT_EQ(first->paramB, 5);
    EXPECT_EQ(first->x, -1.0f);
    EXPECT_EQ(cObjectManager::effects[2]->paramA, 2);
    EXPECT_EQ(cObjectManager::effects[0]->kind, 0);
    EXPECT_EQ(cObjectManager::effects[500]->kind, 0);
}

TEST_F(Effects, SpawnRestartsTheEffectInItsSlot) {
    cEffectObjectBase* fx = spawn(2);
    for (int i = 0; i < 5; ++i) fx->updateAndDraw();
    ASSERT_GT(fx->counter, 0);
    // Steps the cursor back so that the next spawn lands in the slot still in use. The same object
    // has to come back with its counters at zero, not a new one.
    cObjectManager::effectCursor -= 1;
    EXPECT_EQ(spawn(3, 10, 20, 7, 8), fx);
    EXPECT_EQ(fx->frame, 0);
    EXPECT_EQ(fx->counter, 0);
    EXPECT_EQ(fx->active, 1);
    EXPECT_EQ(fx->kind, 3);
}

// TearDown deletes the pool again after this, so deleting an empty pool has to work as well.
TEST_F(Effects, SpawnWithoutAPoolDoesNothing) {
    cObjectManager::deleteAllAtExit();
    ASSERT_TRUE(cObjectManager::effects.empty());
    spawnEffect(0, 0, 1, 0, 0);
    SUCCEED();
}

TEST_F(Effects, EveryKindLastsItsFrames) {
    struct Case {
        int kind, paramB, frames;
    };
    // For kinds 8 and 12 paramB is the lifetime itself, 60 giving 60. Other kinds use it
    // differently or last a fixed time: 22 and 23 get 30 and last 50 frames, 10 gets 100 and lasts
    // 25.
    const Case cases[] = {
        {1, 0, 15},   {2, 0, 220},  {3, 0, 220},  {4, 1, 220},  {5, 0, 15},   {6, 0, 24},   {7, 0, 16},
        {8, 60, 60},  {9, 0, 180},  {10, 100, 25}, {11, 0, 15}, {12, 60, 60}, {13, 0, 10},  {14, 0, 20},
        {15, 0, 50},  {16, 0, 146}, {17, 0, 20},  {18, 0, 40},  {19, 0, 40},  {20, 0, 32},  {21, 0, 32},
        {22, 30, 50}, {23, 30, 50}, {24, 0, 20},  {25, 0, 48},  {26, 0, 10},  {40, 0, 50},  {41, 0, 1},
        {42, 0, 1},   {43, 0, 100}, {44, 0, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Every case starts again in slot 1. The emitters among the kinds fill the slots after
        // their own, far fewer than the 498 it would take to come round and overwrite the effect
        // being timed.
        cObjectManager::effectCursor = 0;
        EXPECT_EQ(framesToLive(spawn(c.kind, 300, 200, 0, c.paramB), 1000), c.frames);
    }
    // A kind without behaviour counts its frames and never ends.
    cObjectManager::effectCursor = 0;
    cEffectObjectBase* odd = spawn(30);
    // 1001 is limit + 1, the answer for an effect that did not free itself.
    EXPECT_EQ(framesToLive(odd, 1000), 1001);
    EXPECT_EQ(odd->frame, 1000);
}

TEST_F(Effects, HitRingGrowsFourteenPixelsAFrameAtAlpha100) {
    cEffectObjectBase* fx = spawn(1, 300, 200);
    cCameraState::x = 100.0f;
    cCameraState::y = 50.0f;
    for (int n = 1; n <= 3; ++n) {
        KitTest::ClearQuadRecords();
        fx->updateAndDraw();
        ASSERT_EQ(KitTest::QueuedQuads().size(), 1u);
        const KitTest::QuadRecord& q = KitTest::QueuedQuads()[0];
        EXPECT_EQ(q.batch, spriteSlotTable[14].sprite);
        const float side = 14.0f * n;
        // The ring is centred on its world position minus the view: 300 - 100 = 200 and 200 - 50 =
        // 150. In frame 3 the side is 42, so the quad starts at 179, 129.
        EXPECT_FLOAT_EQ(q.dst.x, 200.0f - side / 2);
        EXPECT_FLOAT_EQ(q.dst.y, 150.0f - side / 2);
        EXPECT_FLOAT_EQ(q.dst.w, side);
        EXPECT_EQ(q.argb, 0x64FFFFFFu);
        EXPECT_EQ(q.z, 32767.0f);
    }
}

TEST_F(Effects, AlphaCurvesByFrame) {
    struct Case {
        const char* name;
        int kind, paramB;
        std::map<int, int> alphaAt;  // frame -> alpha
    };
    // Only the listed frames are checked, mostly around the turning points. The white flash gains
    // 20 a frame, so 13 * 20 = 260 is held at 255, and from frame 45 it loses 20 a frame down to
    // 0. The cover fade gains 5 more each frame than the last: 5, 15, 30. The growing ring loses
    // 28 a frame with no floor, so frame 7 gives 160 - 168 = -8, which as a byte is 248.
    const Case cases[] = {
        {"white flash of 60 frames", 12, 60,
         {{1, 20}, {2, 40}, {12, 240}, {13, 255}, {44, 255}, {45, 255}, {46, 235}, {57, 15}, {58, 0}, {60, 0}}},
        {"cover fade", 43, 0,
         {{1, 5}, {2, 15}, {3, 30}, {4, 50}, {5, 75}, {6, 105}, {7, 140}, {8, 180}, {9, 225}, {10, 255}, {49, 255},
          {50, 255}, {51, 250}, {100, 5}}},
        {"growing ring wraps its alpha byte", 11, 0, {{1, 160}, {6, 20}, {7, 248}, {15, 24}}},
        {"bomb ring", 13, 2, {{1, 200}, {10, 65}}},
        {"shrinking ring fades in then out", 15, 0, {{1, 15}, {10, 150}, {11, 156}, {50, 0}}},
        {"stun sparks", 24, 0, {{1, 210}, {20, 20}}},
        {"slow puff never below zero", 44, 0, {{1, 109}, {80, 30}}},
        {"rising bubble", 2, 0, {{1, 218}, {40, 140}}},
        {"falling debris", 9, 0, {{1, 230}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cObjectManager::effectCursor = 0;
        cEffectObjectBase* fx = spawn(c.kind, 300, 200, 0, c.paramB);
        // The map is ordered by frame, so its last key is how far the effect has to run. Frames
        // between the keys still have to be played, as the alpha depends on the frames before.
        for (int n = 1; n <= c.alphaAt.rbegin()->first; ++n) {
            KitTest::ClearQuadRecords();
            fx->updateAndDraw();
            auto it = c.alphaAt.find(n);
            if (it != c.alphaAt.end()) {
                EXPECT_EQ(lastAlpha(), it->second) << "frame " << n;
            }
        }
    }
}

TEST_F(Effects, DrawnOnlyNearTheViewButAgingEverywhere) {
    struct Case {
        int kind;
        float x, y;
        bool drawn;
    };
    // Kind 7 is drawn up to 80 px outside the 640 by 480 view, kind 21 up to 100. The left and top
    // limits are included, the right and bottom ones are not: 719 is drawn and 720 is not. Kinds
    // 12 and 43 ignore the window.
    const Case cases[] = {
        {7, -80, -80, true},    {7, -80.5f, 0, false}, {7, 719, 559, true},  {7, 720, 0, false},
        {7, 0, 560, false},     {21, -100, -100, true}, {21, 739, 579, true}, {21, 740, 0, false},
        {12, 5000, 5000, true}, {43, -5000, 0, true},
    };
    cCameraState::x = 0.0f;
    cCameraState::y = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " at " << c.x << "," << c.y);
        cObjectManager::effectCursor = 0;
        // The streak moves 7 px to the right before it draws.
        const float shift = c.kind == 21 ? 7.0f : 0.0f;
        // The 60 is the lifetime of the white flash; without it that case would depend on a paramB
        // of 0.
        cEffectObjectBase* fx = spawn(c.kind, c.x - shift, c.y, 0, 60);
        KitTest::ClearQuadRecords();
        fx->updateAndDraw();
        EXPECT_EQ(KitTest::QueuedQuads().size(), c.drawn ? 1u : 0u);
    }
    cObjectManager::effectCursor = 0;
    // Far outside the window the dust lasts the same 16 frames as in view, so its slot is freed on
    // time.
    EXPECT_EQ(framesToLive(spawn(7, 5000, 5000), 100), 16);
}

TEST_F(Effects, DustCellsStepEveryFourFrames) {
    cEffectObjectBase* fx = spawn(7, 300, 200);
    std::vector<float> cells;
    for (int n = 1; n <= 16; ++n) {
        KitTest::ClearQuadRecords();
        fx->updateAndDraw();
        cells.push_back(KitTest::QueuedQuads().at(0).src.x);
    }
    // The cell is the frame number divided by 4, rounded down, times 50 px. Counting starts at 1,
    // so the first cell shows for three frames and the fifth, at 200, just for frame 16.
    EXPECT_EQ(cells, (std::vector<float>{0, 0, 0, 50, 50, 50, 50, 100, 100, 100, 100, 150, 150, 150, 150, 200}));
}

TEST_F(Effects, SparkleEmitsEightSparksAndARingInItsFirstFrame) {
    cEffectObjectBase* fx = spawn(42, 300, 200);
    fx->updateAndDraw();
    // The emitter draws nothing itself and is free after one update, so it is missing from the
    // count below.
    EXPECT_EQ(fx->kind, 0);
    EXPECT_TRUE(KitTest::QueuedQuads().empty());
    EXPECT_EQ(kindsInPool(), (std::map<int, int>{{24, 8}, {13, 1}}));
}

TEST_F(Effects, BurstEmitterSpraysPiecesWhileFallingThenBursts) {
    cEffectObjectBase* fx = spawn(40, 300, 200);
    int frames = 0;
    // The cap of 100 ends the loop if the emitter does not free itself. The pieces are not updated
    // here, so they stay in the pool with the parameters they were spawned with.
    while (fx->kind == 40 && frames < 100) {
        fx->updateAndDraw();
        ++frames;
    }
    EXPECT_EQ(frames, 50);
    EXPECT_FLOAT_EQ(fx->y, 300.0f);  // 2 px a frame
    // Every 8th frame a spinning piece, every 7th a turning one, then twelve pairs and a ring.
    EXPECT_EQ(kindsInPool(), (std::map<int, int>{{22, 6 + 12}, {23, 7 + 12}, {15, 1}}));
    for (const cEffectObjectBase* e : cObjectManager::effects) {
        if (e->kind != 22 && e->kind != 23) continue;
        EXPECT_GE(e->paramB, 20);
        // paramB is random, so its range is checked: 20 to 109 for kind 22 and 20 to 69 for kind
        // 23.
        EXPECT_LT(e->paramB, e->kind == 22 ? 110 : 70);
        EXPECT_EQ(e->paramA % 2, 0);
    }
}

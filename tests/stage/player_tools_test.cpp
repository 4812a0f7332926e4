// The player's tools on small tile stages: what refuses a start, the energy each tool needs and
// spends, and each action frame by frame (drill, stun shot, bomb, statue, hyper dash, water
// jet, the healing and return items).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frame/key_config.h"
#include "screens/world_select_screen.h"
#include "stage/effect_base.h"
#include "stage/effects.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "stage/pools.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "support/player_test_stage.h"

using namespace PlayerStage;
using K = cKobbel;

namespace {

// Allowance for values built up by repeated float additions, such as thirty drill steps of 2.0 or
// two refills of 0.2. Energies read right after a single spend are compared exactly instead.
constexpr float kTol = 1e-4f;

// Fixture that starts each test with the player standing on a floor. Player, shots, effects and
// save record are static, so values live on from one table row to the next and from test to test.
// That is why the rows below set back by hand the fields they depend on.
class PlayerTools : public ::testing::Test {
protected:
    void SetUp() override {
        begin();
        fillPlayerBulletPool();
        // A spawn moves the cursor on before it takes a slot, so with the cursor at 0 the first
        // shot lands in slot 1. The tests that read `slot(1)` rely on this.
        cObjectManager::playerShotCursor = 0;
        cSaveData::healItemCount = 0;
        cSaveData::returnItemCount = 0;
        cWorldSelectScreen::transitionActive = false;
        // Row 20 of 40-pixel tiles starts at 20 * 40 = 800, which is why `standOn` is given the
        // same 20.
        addRow(Tile::Block, 0, 31, 20);  // floor with its top at y = 800
        standOn(400.0f, 20);
        step();  // lands: onGround is set for the next control step
    }
    void TearDown() override {
        // The return item test switches this static flag on, and a flag left on would make a later
        // test's return item refuse to start.
        cWorldSelectScreen::transitionActive = false;
        end();
    }

    // One stage step with the shots: control, the update pass, collisions, the commit.
    static void playStep() {
        // The order matters for shots that follow the player: they update after control and before
        // the commit, so they see this frame's new pose but the centre committed one frame
        // earlier. The drill test depends on both.
        K::updateControl();
        updateObjects();
        K::collide();
        interactObjects();
        K::commitPosition();
    }

    // Buttons of the next frame: `now` down, `before` down the frame before.
    static void pressItem(uint16_t also = 0) { setButtons(Button::ITEM | also, also); }

    // The index is the place in the pool, not the order of firing. The shot found there may be
    // inactive, so callers check `active` themselves.
    static cPlayerBullet* slot(int i) { return cObjectManager::playerShots[static_cast<size_t>(i)]; }
    static int activeShots(int kind) {
        int n = 0;
        // A spent shot stays in the pool with `active` at 0, so the kind alone does not show that
        // it is in play.
        for (const cPlayerBullet* s : cObjectManager::playerShots)
            if (s->active == 1 && s->kind == kind) ++n;
        return n;
    }
};

}  // namespace

// Each row starts from a landed player, presses ITEM for one control step and checks whether an
// action began and what it cost. The energy needed and the energy spent are separate numbers: the
// water jet needs 20 but takes 10, while the drill needs and takes 40.
TEST_F(PlayerTools, EnergyEachToolNeedsAndSpends) {
    struct Case {
        const char* name;
        int tool;
        float energy;
        // Written to `toolOwned[0]` alone. Rows for other tools leave it false and can still
        // start, so the flag holds back the drill only.
        bool drillOwned;
        bool airborne;
        bool starts;
        float energyAfter;
    };
    // Rows come in pairs around a threshold. The exact amount is enough, so a drill at 40 starts
    // and ends at 0, while one at 39.9 is refused and keeps its 39.9.
    const Case cases[] = {
        {"drill at exactly 40", 0, 40.0f, true, false, true, 0.0f},
        {"drill at 39.9", 0, 39.9f, true, false, false, 39.9f},
        {"drill not owned", 0, 100.0f, false, false, false, 100.0f},
        {"stun shot at 5", 1, 5.0f, false, false, true, 0.0f},
        {"stun shot at 4.9", 1, 4.9f, false, false, false, 4.9f},
        {"bomb at 20", 2, 20.0f, false, false, true, 0.0f},
        {"bomb at 19.9", 2, 19.9f, false, false, false, 19.9f},
        {"bomb in the air", 2, 100.0f, false, true, false, 100.0f},
        {"arm at 50", 3, 50.0f, false, false, true, 0.0f},
        {"arm at 49.9", 3, 49.9f, false, false, false, 49.9f},
        {"statue at 50", 4, 50.0f, false, false, true, 0.0f},
        {"statue at 49.9", 4, 49.9f, false, false, false, 49.9f},
        {"hyper dash at 40", 6, 40.0f, false, false, true, 0.0f},
        {"hyper dash at 39.9", 6, 39.9f, false, false, false, 39.9f},
        {"hyper dash in the air", 6, 100.0f, false, true, false, 100.0f},
        {"water jet at 20 spends 10", 7, 20.0f, false, false, true, 10.0f},
        {"water jet at 19", 7, 19.0f, false, false, false, 19.0f},
        {"wall shoes", 5, 100.0f, false, false, false, 100.0f},
        {"dash shoes", 11, 100.0f, false, false, false, 100.0f},
        {"no tool", 20, 100.0f, false, false, false, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is reset before every row, since a refused row expects `toolBusy` to be 0 even
        // when the row before it started an action.
        K::stop();
        standOn(400.0f, 20);
        K::pose = K::prevPose = 0;
        step();
        ASSERT_EQ(K::onGround, 1);
        // Only the flag is cleared, after the landing step. The player is still at floor height,
        // so the refusal of the bomb and the hyper dash comes from `onGround`, not from the
        // position.
        if (c.airborne) K::onGround = 0;
        cSaveData::toolOwned[0] = c.drillOwned ? 1 : 0;
        K::currentTool = c.tool;
        K::energy = c.energy;
        pressItem();
        // Only the control part of a frame runs here. The commit refills energy, which would blur
        // the exact amounts checked below.
        K::updateControl();
        EXPECT_EQ(K::toolBusy, c.starts ? 1 : 0);
        EXPECT_EQ(K::energy, c.energyAfter);
        // A refused start changes nothing at all.
        if (!c.starts) {
            EXPECT_EQ(K::toolLock, 0);
            EXPECT_EQ(activeShots(ShotKind::kDrillEdge) + activeShots(ShotKind::kStunShot) +
                          activeShots(ShotKind::kArm) + activeShots(ShotKind::kBomb),
                      0);
            EXPECT_EQ(countEffects(EffectKind::kBombRing), 0);
        }
        // Finish whatever started before the next case.
        for (cPlayerBullet* s : cObjectManager::playerShots) s->active = 0;
        for (auto* fx : cObjectManager::effects) fx->kind = 0;
        setButtons(0, 0);
    }
}

// Calls `startToolAction` directly, with the stun shot selected and plenty of energy, so that the
// one condition set by the row decides. A start shows as 100 - 5 = 95 energy and a lock of 1.
TEST_F(PlayerTools, StartIsRefusedUnlessPressedFreeAndInAToolPose) {
    struct Case {
        const char* name;
        std::function<void()> set;
        bool starts;
    };
    // The invincibility limit lies between the two rows: with 91 frames left the start is refused,
    // with 90 it goes through, even though `invincible` is still 1.
    const Case cases[] = {
        {"pressed, standing", [] {}, true},
        {"held, not pressed", [] { setButtons(Button::ITEM, Button::ITEM); }, false},
        {"another action runs", [] { K::toolBusy = 1; }, false},
        {"carrying a block", [] { K::riding = 1; }, false},
        {"invincible, 91 frames left", [] { K::invincible = 1; K::invincibleTimer = 91; }, false},
        {"invincible, 90 frames left", [] { K::invincible = 1; K::invincibleTimer = 90; }, true},
        {"climbing", [] { K::climbing = 1; }, false},
        {"hurt 16", [] { K::pose = 16; }, false},
        {"hurt 17", [] { K::pose = 17; }, false},
        {"ducking 18", [] { K::pose = 18; }, false},
        {"ducking 19", [] { K::pose = 19; }, false},
        {"holding on 26", [] { K::pose = 26; }, false},
        {"climbing 27", [] { K::pose = 27; }, false},
        {"climbing 28", [] { K::pose = 28; }, false},
        {"rising 9", [] { K::pose = 9; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        K::stop();
        K::pose = 0;
        // The timer is put back by hand because the rows for 91 and 90 frames leave it set.
        K::invincibleTimer = 0;
        K::currentTool = 1;
        K::energy = 100.0f;
        pressItem();
        // Runs after the defaults and the button press, so a row can override either; the held row
        // replaces the press with ITEM down in both frames.
        c.set();
        // The row with another action running sets `toolBusy` to 1 itself, so a refusal is checked
        // as unchanged rather than as 0.
        const uint8_t busyBefore = K::toolBusy;
        K::startToolAction();
        EXPECT_EQ(K::energy, c.starts ? 95.0f : 100.0f);
        EXPECT_EQ(K::toolLock, c.starts ? 1 : 0);
        if (!c.starts) {
            EXPECT_EQ(K::toolBusy, busyBefore);
        }
        for (cPlayerBullet* s : cObjectManager::playerShots) s->active = 0;
    }
}

// Among poses 0 to 9 the even ones throw to the right and the odd ones to the left. Poses 20, 22
// and 29 throw nothing but still cost the 5 energy. The second half follows the action through its
// control steps until the player is free.
TEST_F(PlayerTools, StunShotLeavesByFacingAndFreesThePlayerAtOnce) {
    struct Case {
        int pose;
        bool launches;
        float vx;
    };
    const Case cases[] = {{0, true, 6}, {2, true, 6}, {4, true, 6}, {6, true, 6},  {8, true, 6},
                          {1, true, -6}, {3, true, -6}, {5, true, -6}, {7, true, -6}, {9, true, -6},
                          {20, false, 0}, {22, false, 0}, {29, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pose " << c.pose);
        K::stop();
        for (cPlayerBullet* s : cObjectManager::playerShots) s->active = 0;
        // Without this, each launch would take the next slot and `slot(1)` would show an older
        // row's shot.
        cObjectManager::playerShotCursor = 0;
        K::pose = c.pose;
        K::currentTool = 1;
        K::energy = 100.0f;
        K::x = 400.0f;
        K::y = 770.0f;
        pressItem();
        K::startToolAction();
        // Energy is spent whether or not the pose throws anything.
        EXPECT_EQ(K::energy, 95.0f);
        EXPECT_EQ(slot(1)->active, c.launches ? 1 : 0);
        if (c.launches) {
            EXPECT_EQ(slot(1)->kind, ShotKind::kStunShot);
            EXPECT_EQ(slot(1)->drawKind, ShotKind::kStunShot);
            EXPECT_EQ(slot(1)->x, 400.0f);
            // The shot leaves from the player's x and 5 above the centre: 770 - 5 = 765.
            EXPECT_EQ(slot(1)->y, 765.0f);
            EXPECT_EQ(slot(1)->vx, c.vx);
            EXPECT_EQ(slot(1)->radius, 8);
        }
    }

    // In the control step the first action frame runs at once: the lock of 0 frames is gone
    // before the next frame, and the action ends on its 10th frame.
    K::stop();
    standOn(400.0f, 20);
    K::pose = K::prevPose = 0;
    K::currentTool = 1;
    K::energy = 100.0f;
    pressItem();
    K::updateControl();
    // The press step already counts as frame 1, so the loop below starts at frame 2 and the timer
    // keeps pace with `f`.
    EXPECT_EQ(K::toolTimer, 1);
    EXPECT_EQ(K::toolLock, 0);
    EXPECT_EQ(K::toolBusy, 1);
    for (int f = 2; f <= 10; ++f) {
        setButtons(0, 0);
        K::updateControl();
        EXPECT_EQ(K::toolBusy, f < 10 ? 1 : 0) << "frame " << f;
    }
}

// The energy and the ring effect do not depend on the pose: every row ends at 100 - 20 = 80 with
// one ring. Only poses up to 5 also put a bomb in the shot pool.
TEST_F(PlayerTools, BombInPosesAboveFiveShowsOnlyTheEffect) {
    struct Case {
        int pose;
        bool bomb;
    };
    const Case cases[] = {{0, true}, {1, true}, {3, true}, {5, true}, {6, false}, {9, false}, {12, false}, {20, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pose " << c.pose);
        K::stop();
        for (cPlayerBullet* s : cObjectManager::playerShots) s->active = 0;
        for (auto* fx : cObjectManager::effects) fx->kind = 0;
        // Set by hand because the bomb is refused in the air, and these rows change the pose
        // without running a landing step.
        K::onGround = 1;
        K::pose = c.pose;
        K::currentTool = 2;
        K::energy = 100.0f;
        K::x = 400.0f;
        K::y = 770.0f;
        pressItem();
        K::startToolAction();
        EXPECT_EQ(K::energy, 80.0f);
        EXPECT_EQ(countEffects(EffectKind::kBombRing), 1);
        EXPECT_EQ(activeShots(ShotKind::kBomb), c.bomb ? 1 : 0);
        if (c.bomb) {
            // The cursor is not reset between rows here. After a spawn it points at the slot just
            // filled, so it finds the bomb wherever the pool has got to.
            const cPlayerBullet* b = slot(cObjectManager::playerShotCursor);
            EXPECT_EQ(b->x, 400.0f);
            // The bomb starts 25 below the player's centre: 770 + 25 = 795.
            EXPECT_EQ(b->y, 795.0f);
            EXPECT_EQ(b->fall, 0.0f);
            EXPECT_EQ(b->radius, 4);
        }
    }
}

// Follows the whole action for 60 frames in both directions. Frames 1 to 30 drill at 2 per frame,
// so the player moves 60 in all, from 400 to 460 or 340. At frame 31 the standing pose and free
// control return, while `toolBusy` stays on and blocks another start for a while longer.
TEST_F(PlayerTools, DrillRunsStraightForThirtyFramesWithItsEdgeInFront) {
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right ? "right" : "left");
        standOn(400.0f, 20);
        K::pose = K::prevPose = right ? 0 : 1;
        setButtons(0, 0);
        // One idle frame lands the player before the press, so that `y0` is taken from a settled
        // position.
        step();
        cSaveData::toolOwned[0] = 1;
        K::currentTool = 0;
        K::energy = 100.0f;
        const float y0 = K::y;
        float x = K::x;
        for (int f = 1; f <= 60; ++f) {
            if (f == 1) {
                pressItem();
            } else {
                setButtons(0, 0);
            }
            playStep();
            if (f <= 30) {
                EXPECT_EQ(K::pose, right ? 10 : 11) << "frame " << f;
                EXPECT_EQ(K::vx, right ? 2.0f : -2.0f) << "frame " << f;
                EXPECT_EQ(K::toolLock, 1) << "frame " << f;
                x += right ? 2.0f : -2.0f;
                EXPECT_NEAR(K::x, x, kTol) << "frame " << f;
                EXPECT_EQ(K::y, y0) << "no gravity while drilling, frame " << f;
                // The edge follows the committed centre the frame before.
                const cPlayerBullet* edge = slot(1);
                EXPECT_EQ(edge->active, 1) << "frame " << f;
                EXPECT_EQ(edge->kind, ShotKind::kDrillEdge);
                EXPECT_EQ(edge->radius, 20);
            }
            if (f == 31) {
                EXPECT_EQ(K::pose, right ? 0 : 1);
                EXPECT_EQ(K::toolLock, 0);
                EXPECT_EQ(K::toolBusy, 1);
                // Control changes the pose first and the shots update after it in the same
                // `playStep`, so the edge is already gone in frame 31.
                EXPECT_EQ(slot(1)->active, 0) << "the edge ends with the drilling pose";
            }
        }
        EXPECT_EQ(K::toolBusy, 0);
        EXPECT_EQ(K::toolTimer, 0);
        // 100 - 40 leaves 60. A single refill of 1.5 for a standing pose fits an action that ends
        // in frame 60, since no energy comes back while it runs.
        EXPECT_EQ(K::energy, 60.0f + (K::pose == 0 || K::pose == 1 ? 1.5f : 0.0f));
        K::stop();
        cObjectManager::playerShotCursor = 0;
    }
}

// Calls the edge's `update` on its own. The position is worked out anew from the player each time:
// 500 + 30 = 530 for pose 10, 500 - 30 = 470 for pose 11, and 300 - 5 = 295 in height. Any other
// pose, here 6, switches the edge off.
TEST_F(PlayerTools, DrillEdgeSitsThirtyAheadOfTheCommittedCentre) {
    spawnPlayerBullet(0.0f, 0.0f, ShotKind::kDrillEdge, ShotKind::kDrillEdge, 0);
    cPlayerBullet* edge = slot(1);
    K::x = 500.0f;
    K::y = 300.0f;
    K::pose = 10;
    edge->update();
    EXPECT_EQ(edge->x, 530.0f);
    EXPECT_EQ(edge->y, 295.0f);
    K::pose = 11;
    edge->update();
    EXPECT_EQ(edge->x, 470.0f);
    EXPECT_EQ(edge->active, 1);
    K::pose = 6;
    edge->update();
    EXPECT_EQ(edge->active, 0);
}

// The timer equals the frame number, so the rows at 30 and 31 show the exact limit. A press that
// comes too early is ignored and the count goes on; one at 31 or later drops the form, returns to
// the facing pose and sends the player up at 2.
TEST_F(PlayerTools, StatueIsHeldForThirtyFramesAndLeftAtThirtyOneWithAHop) {
    struct Case {
        int pressFrame;  // the frame of the second ITEM press (the start is frame 1)
        bool leaves;
    };
    for (const Case& c : {Case{2, false}, Case{30, false}, Case{31, true}, Case{45, true}}) {
        SCOPED_TRACE(testing::Message() << "press at frame " << c.pressFrame);
        K::stop();
        standOn(400.0f, 20);
        // Starting in pose 1 fixes the statue pose at 13 and the pose after leaving at 1.
        K::pose = K::prevPose = 1;
        setButtons(0, 0);
        step();
        K::currentTool = 4;
        K::energy = 100.0f;
        for (int f = 1; f < c.pressFrame; ++f) {
            if (f == 1) {
                pressItem();
            } else {
                setButtons(0, 0);
            }
            step();
            EXPECT_EQ(K::statueForm, 1);
            EXPECT_EQ(K::pose, 13) << "frame " << f;
            EXPECT_EQ(K::vx, 0.0f);
            if (f <= 10) {
                EXPECT_EQ(K::vy, 0.0f) << "frame " << f;
            }
        }
        if (c.pressFrame > 11) {
            EXPECT_EQ(K::y + K::halfHeight, 800.0f) << "falls at 10 and stands on the floor";
        }
        pressItem();
        // Control runs alone so that the hop speed and the timer can be read before collision and
        // commit act on them.
        K::updateControl();
        EXPECT_EQ(K::toolTimer, c.leaves ? 0 : c.pressFrame);
        EXPECT_EQ(K::statueForm, c.leaves ? 0 : 1);
        EXPECT_EQ(K::toolBusy, c.leaves ? 0 : 1);
        EXPECT_EQ(K::toolLock, c.leaves ? 0 : 1);
        EXPECT_EQ(K::pose, c.leaves ? 1 : 13);
        if (c.leaves) {
            EXPECT_EQ(K::vy, -2.0f);
        }
        // Completes the frame begun by `updateControl` above.
        K::collide();
        K::commitPosition();
    }
}

// Frames 1 to 39 only charge, and frame 40 makes the first move of 13. Hitting the border ends the
// dash, frees the player at once and throws it back at 13 * 0.8 = 10.4 with an upward speed of 7.
TEST_F(PlayerTools, HyperDashChargesFortyFramesThenRunsAtThirteenAndBouncesOffTheBorder) {
    struct Case {
        bool right;
        float startX;
        float borderX;    // where the border puts the centre back
        int bouncePose;   // the rising pose after the bounce
        float bounceVx;
    };
    // On the right the centre is put back at 1280 - 15 - 40 = 1225.
    const Case cases[] = {{true, 1000.0f, 1280.0f - 15.0f - 40.0f, 8, -10.4f}, {false, 200.0f, 15.0f - 40.0f, 9, 10.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right ? "right" : "left");
        for (auto* fx : cObjectManager::effects) fx->kind = 0;
        K::stop();
        standOn(c.startX, 20);
        K::pose = K::prevPose = c.right ? 0 : 1;
        setButtons(0, 0);
        step();
        K::currentTool = 6;
        K::energy = 100.0f;
        for (int f = 1; f <= 39; ++f) {
            if (f == 1) {
                pressItem();
            } else {
                setButtons(0, 0);
            }
            step();
            EXPECT_EQ(K::pose, c.right ? 20 : 21) << "frame " << f;
            EXPECT_EQ(K::vx, 0.0f) << "charging on the spot, frame " << f;
            EXPECT_EQ(K::x, c.startX) << "frame " << f;
            EXPECT_EQ(K::hyperDash, 1);
        }
        // The effects were cleared at the top of the row, so a count of 0 means that charging
        // leaves no trail; the trail is looked for again after the run.
        int effectsBefore = countEffects(EffectKind::kDashTrail);
        EXPECT_EQ(effectsBefore, 0);
        setButtons(0, 0);
        step();
        EXPECT_EQ(K::vx, c.right ? 13.0f : -13.0f);
        EXPECT_EQ(K::x, c.startX + (c.right ? 13.0f : -13.0f));
        int frames = 0;
        // The run covers 225 at 13 per frame, about 18 frames. The limit of 100 only keeps a dash
        // that never ends from hanging the test, and the assertion after the loop reports it.
        while (K::hyperDash == 1 && frames < 100) {
            step();
            ++frames;
        }
        ASSERT_EQ(K::hyperDash, 0);
        EXPECT_GT(countEffects(EffectKind::kDashTrail), 0);
        EXPECT_EQ(K::x, c.borderX);
        EXPECT_EQ(K::pose, c.bouncePose);
        EXPECT_FLOAT_EQ(K::vx, c.bounceVx);
        EXPECT_EQ(K::vy, -7.0f);
        EXPECT_EQ(K::toolBusy, 0);
        EXPECT_EQ(K::toolLock, 0);
    }
}

// Works through one tank: 23 is enough to start, the press takes 10 and leaves 13, and 13 held
// frames take 1 each. The frame that reaches 0 ends the jet, and its commit adds the first 0.2.
TEST_F(PlayerTools, WaterJetRunsOutOfEnergyIntoTheAirPoseAndRefillsAtTheAirRate) {
    struct Case {
        int facing;  // the standing pose it starts from
        int jetPose;
        int endPose;
    };
    for (const Case& c : {Case{0, 14, 6}, Case{1, 15, 7}}) {
        SCOPED_TRACE(testing::Message() << "from pose " << c.facing);
        K::stop();
        standOn(400.0f, 20);
        K::pose = K::prevPose = c.facing;
        setButtons(0, 0);
        step();
        K::currentTool = 7;
        K::energy = 23.0f;
        pressItem();
        step();
        EXPECT_EQ(K::energy, 13.0f);
        EXPECT_EQ(K::pose, c.jetPose);
        EXPECT_EQ(K::toolLock, 1) << "the press frame only counts";
        // 13 held frames spend 1.0 each.
        for (int f = 1; f <= 13; ++f) {
            // ITEM is down in both frames, so it counts as held and not as a new press.
            setButtons(Button::ITEM, Button::ITEM);
            step();
            EXPECT_LT(K::vy, 0.0f) << "frame " << f;
            if (f < 13) {
                EXPECT_EQ(K::toolBusy, 1) << "frame " << f;
                EXPECT_EQ(K::toolLock, 0) << "the held jet steers, frame " << f;
                EXPECT_EQ(K::energy, 13.0f - f) << "frame " << f;
                EXPECT_EQ(K::pose, c.jetPose);
            }
        }
        EXPECT_EQ(K::toolBusy, 0);
        EXPECT_EQ(K::pose, c.endPose);
        // The commit of the frame that ran out already refills by the air pose.
        EXPECT_NEAR(K::energy, 0.2f, kTol);
        setButtons(Button::ITEM, Button::ITEM);
        step();
        EXPECT_NEAR(K::energy, 0.4f, kTol);
        EXPECT_EQ(K::toolBusy, 0) << "a held ITEM starts nothing";
        EXPECT_GT(countEffects(EffectKind::kJetSpray), 0);
    }
}

// A direction turns the player only from its second frame on, because the frame in which it goes
// down changes nothing. With both directions held, left wins. The player stays at the same x
// throughout.
TEST_F(PlayerTools, WaterJetTurnsTheFacingButNeverAcceleratesSideways) {
    K::pose = K::prevPose = 0;
    K::currentTool = 7;
    K::energy = 100.0f;
    pressItem();
    step();
    const float x0 = K::x;
    struct Frame {
        uint16_t direction;
        int pose;  // -1: the press frame of a direction turns nothing
    };
    const Frame frames[] = {{Button::LEFT, -1}, {Button::LEFT, 15}, {Button::RIGHT, -1},
                            {Button::RIGHT, 14}, {0, 14}, {Button::LEFT | Button::RIGHT, -1},
                            {Button::LEFT | Button::RIGHT, 15}};
    uint16_t before = Button::ITEM;
    int n = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(testing::Message() << "frame " << ++n);
        const uint16_t now = Button::ITEM | f.direction;
        setButtons(now, before);
        // Each frame's buttons become the next frame's previous ones. Without this chain every
        // direction would look newly pressed and never turn the player.
        before = now;
        step();
        EXPECT_EQ(K::vx, 0.0f);
        EXPECT_EQ(K::x, x0);
        if (f.pose >= 0) {
            EXPECT_EQ(K::pose, f.pose);
        }
    }
    // Released: that frame only counts; the next one ends the jet in the air pose.
    setButtons(0, before);
    const float energy = K::energy;
    step();
    EXPECT_EQ(K::toolBusy, 1);
    // The release frame neither spends nor refills energy.
    EXPECT_EQ(K::energy, energy);
    setButtons(0, 0);
    step();
    EXPECT_EQ(K::toolBusy, 0);
    EXPECT_EQ(K::toolLock, 0);
    // The last turn was to the left, so jet pose 15 ends in air pose 7.
    EXPECT_EQ(K::pose, 7);
}

// The item works within the call itself, so `toolBusy` stays 0 and cannot stop a second press. The
// transition it starts does that: two presses still cost one item, 2 to 1, and make one spark.
TEST_F(PlayerTools, ReturnItemSpendsOneItemAndNeedsNoPendingChangeOrTransition) {
    struct Case {
        const char* name;
        uint8_t changeRequested;
        int presses;
        int countAfter;
        bool transition;
    };
    const Case cases[] = {
        {"one press", 0, 1, 1, true},
        {"pressed twice", 0, 2, 1, true},
        {"map change pending", 1, 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        K::stop();
        cWorldSelectScreen::transitionActive = false;
        cStageState::changeRequested = c.changeRequested;
        cSaveData::returnItemCount = 2;
        K::currentTool = 9;
        K::poseFrames = 4;
        for (int p = 0; p < c.presses; ++p) {
            pressItem();
            K::startToolAction();
            // Lets ITEM go between presses, so the next `pressItem` is a new press and not a held
            // button.
            setButtons(0, Button::ITEM);
        }
        EXPECT_EQ(cSaveData::returnItemCount, c.countAfter);
        EXPECT_EQ(cWorldSelectScreen::transitionActive, c.transition);
        EXPECT_EQ(countEffects(EffectKind::kReturnSpark), c.transition ? 1 : 0);
        EXPECT_EQ(K::toolBusy, 0);
        for (auto* fx : cObjectManager::effects) fx->kind = 0;
    }
    // The last row leaves a map change pending in static state, which must not reach later tests.
    cStageState::changeRequested = 0;
}

// The item fills life to 5 from any lower value, both from 1 and from 4. At full life it is not
// used up, so the count stays at 1.
TEST_F(PlayerTools, HealingItemRefillsLifeOnlyWhenHurt) {
    struct Case {
        int life;
        int lifeAfter;
        int countAfter;
    };
    for (const Case& c : {Case{1, 5, 0}, Case{4, 5, 0}, Case{5, 5, 1}}) {
        SCOPED_TRACE(testing::Message() << "life " << c.life);
        K::life = c.life;
        cSaveData::healItemCount = 1;
        K::currentTool = 8;
        pressItem();
        K::startToolAction();
        EXPECT_EQ(K::life, c.lifeAfter);
        EXPECT_EQ(cSaveData::healItemCount, c.countAfter);
        EXPECT_EQ(K::toolBusy, 0);
    }
    // An empty item starts nothing, and the control step moves the selection off it.
    cSaveData::healItemCount = 0;
    K::life = 2;
    cStageState::world = 1;
    pressItem();
    K::updateControl();
    EXPECT_EQ(K::life, 2);
    EXPECT_EQ(K::currentTool, 0);
}

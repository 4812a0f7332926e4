// The player's collision pass on small tile stages, and damage, landing and the other
// operations that objects call.
#include <gtest/gtest.h>

#include <vector>

#include "frame/key_config.h"
#include "objects/enemy_base.h"
#include "screens/world_select_screen.h"
#include "stage/camera.h"
#include "stage/enemy_bullet_base.h"
#include "stage/game_scene.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/stage_state.h"
#include "story/event_base.h"
#include "support/player_test_stage.h"

using namespace PlayerStage;

namespace {

// Tests with several cases call end() and begin() themselves to get a fresh stage. That does not
// run SetUp again, so a test that changes the pan mode or the transition flag has to put it back
// itself.
class PlayerCollide : public ::testing::Test {
protected:
    void SetUp() override {
        begin();
        cCameraState::panMode = 0;
        cWorldSelectScreen::transitionActive = false;
    }
    void TearDown() override { end(); }

    // Steps with no button until the player stands (or `limit` frames pass); frames taken.
    static int fallUntilLanded(int limit = 200) {
        for (int f = 1; f <= limit; ++f) {
            hold(0);
            step();
            if (cKobbel::onGround == 1) return f;
        }
        // One more than the limit means the player never stood. With the default this is 201,
        // which fails the callers' check for less than 200.
        return limit + 1;
    }
};

}  // namespace

// Tiles are 40 px square, so row 20 has its top at 20 * 40 = 800. The player is 60 px high and
// starts with the feet at 630.
TEST_F(PlayerCollide, FallLandsExactlyOnTheTopOfEachKindOfFloor) {
    struct Case {
        const char* name;
        Tile kind;
        float top;
    };
    const Case cases[] = {
        {"block", Tile::Block, 800.0f},
        {"platform", Tile::Platform, 800.0f},
        {"ice", Tile::Ice, 800.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each kind of floor gets a new stage, so neither tiles nor dust puffs carry over from the
        // case before.
        end();
        begin();
        addRow(c.kind, 5, 15, 20);
        cKobbel::setPosition(400.3f, 600.0f);
        // Pose 6 is the fall pose; the landing check below expects it to turn into 0.
        cKobbel::pose = cKobbel::prevPose = 6;
        cKobbel::inAir = 1;
        ASSERT_LT(fallUntilLanded(), 200);
        // The comparison is exact because landing sets the feet on the floor's top, whatever depth
        // the last step of the fall had reached.
        EXPECT_EQ(cKobbel::y + cKobbel::halfHeight, c.top);  // exact
        EXPECT_EQ(cKobbel::hitBottom, c.top);
        EXPECT_EQ(cKobbel::vy, 0.0f);
        EXPECT_EQ(cKobbel::inAir, 0);
        EXPECT_EQ(cKobbel::pose, 0);  // landing from the fall pose stands
        EXPECT_EQ(countEffects(7), 2);  // two dust puffs
        // Standing still: landed again every frame, at the same height, without new dust.
        for (int f = 0; f < 5; ++f) {
            hold(0);
            step();
            EXPECT_EQ(cKobbel::onGround, 1);
            EXPECT_EQ(cKobbel::y + cKobbel::halfHeight, c.top);
        }
        // Contact with the floor is found again in every frame, but only the first landing after a
        // fall makes dust.
        EXPECT_EQ(countEffects(7), 2);
    }
}

TEST_F(PlayerCollide, IceSwitchesTheGroundValuesOnlyWhileStandingOnIt) {
    struct Case {
        Tile kind;
        float friction, walkAccel, dashAccel;
    };
    // On ice walking and dashing gain speed at the same low rate, 0.04, while on a block dashing
    // gains twice as fast as walking. One step on the floor is enough to set the values.
    for (const Case& c : {Case{Tile::Ice, 0.02f, 0.04f, 0.04f}, Case{Tile::Block, 0.3f, 0.2f, 0.4f}}) {
        end();
        begin();
        addRow(c.kind, 5, 15, 20);
        standOn(400.0f, 20);
        hold(0);
        step();
        EXPECT_EQ(cKobbel::friction, c.friction);
        EXPECT_EQ(cKobbel::walkAccel, c.walkAccel);
        EXPECT_EQ(cKobbel::dashAccel, c.dashAccel);
    }
}

// The platform must not stop the rise from below, yet must catch the fall. JUMP is held
// throughout, so the jump gets high enough for the feet to pass 720.
TEST_F(PlayerCollide, PlatformHoldsFromAboveAndLetsAJumpThroughFromBelow) {
    addRow(Tile::Block, 0, 31, 20);
    addRow(Tile::Platform, 8, 12, 18);  // top at 720, 80 px above the floor
    standOn(400.0f, 20);
    hold(0);
    step();
    hold(Button::JUMP);
    step();
    // y grows downwards, so the highest point is the smallest y.
    float highest = cKobbel::y;
    // The player may still count as standing in the first frames, so the landing is accepted only
    // after frame 5. The limit of 80 ends the loop if no landing comes.
    for (int f = 0; f < 80 && !(cKobbel::onGround == 1 && cKobbel::vy == 0.0f && f > 5); ++f) {
        hold(Button::JUMP);
        step();
        if (cKobbel::y < highest) highest = cKobbel::y;
    }
    EXPECT_LT(highest + cKobbel::halfHeight, 720.0f);  // the head went up through the platform
    EXPECT_EQ(cKobbel::onGround, 1);
    EXPECT_EQ(cKobbel::y + cKobbel::halfHeight, 720.0f);  // and came down on its top
}

TEST_F(PlayerCollide, PlacedOnAPlatformTopTheFirstFrameDoesNotSinkThrough) {
    addRow(Tile::Platform, 8, 12, 18);
    // What a map change does: stop the player, place it with its feet on the platform's top.
    cKobbel::vy = 6.0f;
    cKobbel::stop();
    cKobbel::setPosition(420.0f, 720.0f - cKobbel::halfHeight);
    for (int f = 0; f < 3; ++f) {
        hold(0);
        step();
        EXPECT_EQ(cKobbel::onGround, 1) << f;
        EXPECT_EQ(cKobbel::y + cKobbel::halfHeight, 720.0f) << f;
    }
}

// Row 17 spans 680 to 720. The standing player's centre is at 770 and the head at 740, which
// leaves 20 px to rise.
TEST_F(PlayerCollide, HeadHitsACeilingAndTheRiseEnds) {
    addRow(Tile::Block, 0, 31, 20);
    addRow(Tile::Block, 8, 12, 17);  // bottom at 720: 20 px above the standing player's head
    standOn(400.0f, 20);
    hold(0);
    step();
    int f = 0;
    // The speed is also 0 before the jump, so `f == 0` forces the first step; after that, 0 means
    // the rise has ended. More than 20 steps count as a failure, which the head position then
    // shows.
    while (cKobbel::vy != 0.0f || f == 0) {
        hold(Button::JUMP);
        step();
        if (++f > 20) break;
    }
    EXPECT_EQ(cKobbel::y - cKobbel::halfHeight, 720.0f);
    // The ceiling pushes the count past its limit. Otherwise the held JUMP would go on driving the
    // player upwards.
    EXPECT_GT(cKobbel::jumpCount, cKobbel::jumpLimit);
    hold(Button::JUMP);
    step();
    EXPECT_GT(cKobbel::vy, 0.0f);  // falling again although JUMP is still held
}

TEST_F(PlayerCollide, WallStopsAWalkAndStaysBehindIt) {
    addRow(Tile::Block, 0, 31, 20);
    // The tile's face is at 12 * 40 = 480 and it stands on the floor, beside the player's body.
    addTile(Tile::Block, 12, 19);
    standOn(400.0f, 20);
    for (int f = 0; f < 40; ++f) {
        hold(Button::RIGHT);
        step();
        // Checked in every frame, so passing into the wall even briefly fails the test.
        ASSERT_LE(cKobbel::hitRight, 480.0f) << f;
    }
    // The player is 30 px wide: 480 - 15 = 465.
    EXPECT_EQ(cKobbel::x, 465.0f);
    EXPECT_EQ(cKobbel::vx, 0.0f);
    EXPECT_EQ(cKobbel::onGround, 1);
}

// A tool lock stops the launch and the spring then acts as plain floor, unless a hyper dash is
// running as well.
TEST_F(PlayerCollide, SpringLaunchesUnlessAToolHoldsTheControls) {
    struct Case {
        const char* name;
        uint8_t toolLock, hyperDash;
        bool launched;
    };
    const Case cases[] = {
        {"free", 0, 0, true},
        {"tool lock", 1, 0, false},
        {"hyper dash", 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        end();
        begin();
        addRow(Tile::Spring, 8, 12, 20);
        cKobbel::setPosition(420.0f, 700.0f);
        cKobbel::inAir = 1;
        cKobbel::vy = 4.0f;
        cKobbel::toolLock = c.toolLock;
        cKobbel::hyperDash = c.hyperDash;
        cKobbel::pose = 20;
        // Stops in the very frame the feet reach 800. The launch speed is already set then, but
        // the player has not yet moved up with it.
        for (int f = 0; f < 20 && cKobbel::y + cKobbel::halfHeight < 800.0f; ++f) {
            hold(0);
            step();
        }
        EXPECT_EQ(cKobbel::y + cKobbel::halfHeight, 800.0f);
        if (c.launched) {
            EXPECT_EQ(cKobbel::vy, -18.0f);
            EXPECT_EQ(cKobbel::inAir, 1);
            EXPECT_EQ(cKobbel::onGround, 0);
        } else {
            EXPECT_EQ(cKobbel::vy, 0.0f);
            EXPECT_EQ(cKobbel::onGround, 1);
        }
    }
}

TEST_F(PlayerCollide, HitGivesKnockBackAndExactly120FramesOfInvincibility) {
    end();
    // In the air the timer loses one a frame, but a standing player loses it faster. The map is
    // high enough that no landing shortens the 120 frames.
    begin(1280.0f, 4000.0f);  // room to fall for the whole time
    cKobbel::setPosition(400.0f, 300.0f);  // in the air, far above anything
    cKobbel::inAir = 1;
    cKobbel::vx = 2.0f;
    cKobbel::vy = 3.0f;
    cKobbel::pose = 7;
    // Sets every tool state at once, to show that a hit ends them all.
    cKobbel::toolBusy = cKobbel::toolLock = cKobbel::hyperDash = cKobbel::statueForm = 1;
    cKobbel::damage(1);
    EXPECT_EQ(cKobbel::life, 4);
    EXPECT_EQ(cKobbel::vx, 0.0f);
    EXPECT_EQ(cKobbel::vy, 0.0f);
    EXPECT_EQ(cKobbel::pose, 17);
    EXPECT_EQ(cKobbel::invincible, 1);
    EXPECT_EQ(cKobbel::invincibleTimer, 120);
    for (uint8_t f : {cKobbel::toolBusy, cKobbel::toolLock, cKobbel::hyperDash, cKobbel::statueForm}) EXPECT_EQ(f, 0);
    EXPECT_EQ(countEffects(1), 1);
    EXPECT_EQ(countEffects(14), 6);

    int frames = 0;
    while (cKobbel::invincible == 1 && frames < 500) {
        // A new hit in each frame must neither cost a life nor start the timer again; otherwise
        // the loop would run on to 500.
        cKobbel::damage(1);  // ignored while invincible
        hold(0);
        step();
        ++frames;
    }
    EXPECT_EQ(frames, 120);
    EXPECT_EQ(cKobbel::life, 4);
    cKobbel::damage(1);
    EXPECT_EQ(cKobbel::life, 3);
}

// Standing in control the timer runs down twice a frame once the first 20 frames have passed,
// so spikes underfoot take a life every 70 frames.
TEST_F(PlayerCollide, SpikesHurtAgainWhenTheInvincibilityHasRunOut) {
    addRow(Tile::Spikes, 5, 15, 20);
    cKobbel::setPosition(400.0f, 700.0f);
    cKobbel::inAir = 1;
    std::vector<int> lossFrames;
    int lastLife = cKobbel::life;
    for (int f = 0; f < 200; ++f) {
        hold(0);
        step();
        if (cKobbel::life < lastLife) lossFrames.push_back(f);
        lastLife = cKobbel::life;
        EXPECT_GE(cKobbel::y + cKobbel::halfHeight, 700.0f);
    }
    ASSERT_EQ(lossFrames.size(), 3u);
    EXPECT_EQ(lossFrames[1] - lossFrames[0], 70);
    EXPECT_EQ(lossFrames[2] - lossFrames[1], 70);
    EXPECT_EQ(cKobbel::life, 2);
    // The box is centred in its tile, at 820, so its top is 820 - 18 = 802.
    EXPECT_EQ(cKobbel::y + cKobbel::halfHeight, 802.0f);  // the spikes' box is 36 px high
}

TEST_F(PlayerCollide, LethalHitEndsTheGameAndASecondHitInTheSameFrameDoesNothing) {
    cKobbel::life = 1;
    cKobbel::pose = 2;
    cKobbel::damage(1);
    EXPECT_EQ(cKobbel::life, 0);
    EXPECT_EQ(cGameScene::gameOver, 1);
    EXPECT_EQ(cGameScene::gameOverTimer, 0);
    EXPECT_EQ(cKobbel::pose, 24);
    EXPECT_EQ(cKobbel::vy, -2.0f);
    // A lethal hit gives no invincibility, so that is not what stops the second hit below.
    EXPECT_EQ(cKobbel::invincible, 0);
    const int sparks = countEffects(14);

    // If this hit counted, life would drop to -20 and new sparks would appear.
    cKobbel::damage(20);  // a crush later in the same frame
    EXPECT_EQ(cKobbel::life, 0);
    EXPECT_EQ(cKobbel::pose, 24);
    EXPECT_EQ(cKobbel::vy, -2.0f);
    EXPECT_EQ(countEffects(14), sparks);
}

TEST_F(PlayerCollide, DamageIsIgnoredOrFreeInSomeStates) {
    cStageState::changeRequested = 1;
    cKobbel::damage(3);
    EXPECT_EQ(cKobbel::life, 5);
    EXPECT_EQ(cKobbel::invincible, 0);
    // Has to be cleared first, or the next hit would be ignored for this reason and the transition
    // would not be tested.
    cStageState::changeRequested = 0;

    cWorldSelectScreen::transitionActive = true;
    cKobbel::damage(3);
    EXPECT_EQ(cKobbel::life, 5);  // the hurt reaction without the cost
    EXPECT_EQ(cKobbel::invincible, 1);
    EXPECT_EQ(cKobbel::pose, 16);
    cWorldSelectScreen::transitionActive = false;
}

TEST_F(PlayerCollide, SqueezedInsideASolidTileCosts20) {
    addTile(Tile::Block, 10, 10);  // 400..440 by 400..440
    // The head is at 440 - 30 = 410, inside the tile.
    cKobbel::setPosition(420.0f, 440.0f);  // the head is inside the tile
    hold(0);
    step();
    // 5 - 20 = -15: life is not held at 0.
    EXPECT_EQ(cKobbel::life, -15);
    EXPECT_EQ(cGameScene::gameOver, 1);
}

// One enemy serves both cases, so life and invincibility are set back by hand. It is harmful
// throughout, yet landing on its top costs nothing.
TEST_F(PlayerCollide, StunnedEnemyIsAPlatformAndHarmfulSolidHurtsOnlyFromTheSide) {
    auto* enemy = new cEnemyObjectBase();
    enemy->x = 400.0f;
    enemy->y = 780.0f;
    enemy->halfWidth = enemy->halfHeight = 20.0f;
    // The box is worked out from the position and the half sizes, so this comes after they are
    // set. It covers 380 to 420 by 760 to 800.
    enemy->rebuildBox();
    // Set by hand here instead of through a cull.
    enemy->onScreen = 1;
    enemy->harmful = 1;
    enemy->contactRadius = 30.0f;
    cObjectManager::stageObjects.push_back(enemy);
    addRow(Tile::Block, 0, 31, 20);

    struct Case {
        const char* name;
        uint8_t solid, stunned;
    };
    for (const Case& c : {Case{"stunned", 0, 1}, Case{"solid and harmful", 1, 0}}) {
        SCOPED_TRACE(c.name);
        enemy->solid = c.solid;
        enemy->stunned = c.stunned;
        cKobbel::life = 5;
        cKobbel::invincible = 0;
        cKobbel::setPosition(400.0f, 650.0f);
        cKobbel::inAir = 1;
        EXPECT_LT(fallUntilLanded(), 200);
        EXPECT_EQ(cKobbel::y + cKobbel::halfHeight, 760.0f);  // on the enemy's top
        EXPECT_EQ(cKobbel::life, 5);
    }

    // Walking into the side of the harmful solid enemy.
    cKobbel::setPosition(340.0f, 770.0f);
    for (int f = 0; f < 30 && cKobbel::life == 5; ++f) {
        hold(Button::RIGHT);
        step();
    }
    EXPECT_EQ(cKobbel::life, 4);
    // The enemy's left side is at 380, so a player 15 px wide to each side gets no further than
    // 365.
    EXPECT_LE(cKobbel::x, 365.0f);
}

TEST_F(PlayerCollide, StandingOnASolidEventAndItsTouchedFlag) {
    auto* block = new cEventObjectBase();
    block->active = block->solid = 1;
    block->x = 400.0f;
    block->y = 500.0f;
    block->halfWidth = block->halfHeight = block->standHeight = 20;
    // The box is filled in by hand to match the position: 500 - 20 and 500 + 20.
    block->boxTop = 480.0f;
    block->boxBottom = 520.0f;
    cObjectManager::events.push_back(block);
    cKobbel::setPosition(405.0f, 400.0f);
    cKobbel::inAir = 1;
    ASSERT_LT(fallUntilLanded(), 200);
    EXPECT_EQ(cKobbel::y + cKobbel::halfHeight, 480.0f);
    // The flag follows the contact frame by frame: standing on the block sets it, and one step
    // away from it clears it.
    EXPECT_EQ(block->touched, 1);
    cKobbel::setPosition(405.0f, 200.0f);
    hold(0);
    step();
    EXPECT_EQ(block->touched, 0);
}

// On the left the player's side stops at -25 - 15 = -40, on the right at 1225 + 15 = 1240. At the
// bottom the feet are lifted from 980 to 960, and the border counts as ground.
TEST_F(PlayerCollide, MapBordersPutThePlayerBack) {
    struct Case {
        const char* name;
        float x, y;
        float wantX, wantBottom;
    };
    // Map 1280 by 960: the edge columns are 40 px inside the edges.
    const Case cases[] = {
        {"left", -30.0f, 400.0f, -25.0f, -1},
        {"right", 1250.0f, 400.0f, 1225.0f, -1},
        {"bottom", 600.0f, 950.0f, 600.0f, 960.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cKobbel::setPosition(c.x, c.y);
        cKobbel::vx = 0.0f;
        cKobbel::vy = 0.0f;
        hold(0);
        step();
        EXPECT_EQ(cKobbel::x, c.wantX);
        // A wanted bottom of -1 marks the cases where the height is not checked.
        if (c.wantBottom > 0) {
            EXPECT_EQ(cKobbel::hitBottom, c.wantBottom);
            EXPECT_EQ(cKobbel::onGround, 1);
        }
    }
}

TEST_F(PlayerCollide, HyperDashIntoAWallStopsShortAndBouncesBack) {
    addRow(Tile::Block, 0, 31, 20);
    addTile(Tile::Block, 15, 19);  // wall face at x = 600
    standOn(500.0f, 20);
    hold(0);
    step();
    // Puts the player into the state of a running dash without using the tool itself.
    cKobbel::hyperDash = cKobbel::toolBusy = cKobbel::toolLock = 1;
    cKobbel::pose = cKobbel::prevPose = 20;
    int f = 0;
    while (cKobbel::hyperDash == 1 && f < 30) {
        cKobbel::vx = 13.0f;  // the dash's own speed (its tool step is not part of this test)
        hold(0);
        step();
        ++f;
    }
    ASSERT_EQ(cKobbel::hyperDash, 0);
    // Half the player's width and another 15 px of distance from the wall: 600 - 30 = 570.
    EXPECT_EQ(cKobbel::x, 600.0f - 15.0f - 15.0f);
    // The bounce is 0.8 of the dash speed of 13, in the opposite direction.
    EXPECT_FLOAT_EQ(cKobbel::vx, -10.4f);
    EXPECT_EQ(cKobbel::vy, -7.0f);
    EXPECT_EQ(cKobbel::pose, 8);
    EXPECT_EQ(cKobbel::toolBusy, 0);
}

// Starting a climb takes two ladder tiles at the player, while one is enough to keep a climb
// going, so the top of a ladder can be reached.
TEST_F(PlayerCollide, ClimbingNeedsTwoLadderTilesOrAClimbAlreadyRunning) {
    struct Case {
        const char* name;
        int tiles;  // ladder tiles stacked at column 10 from row 19 up
        uint8_t climbingBefore;
        uint8_t climbingAfter;
    };
    const Case cases[] = {
        {"two tiles", 2, 0, 1},
        {"one tile, starting", 1, 0, 0},
        {"one tile, already climbing", 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        end();
        begin();
        for (int i = 0; i < c.tiles; ++i) addTile(Tile::Ladder, 10, 19 - i);
        // Puts the player across the ladder: with one tile the body covers 740 to 800, with two it
        // covers 720 to 780 and so touches both.
        cKobbel::setPosition(420.0f, 770.0f - 20.0f * (c.tiles - 1));
        cKobbel::climbing = c.climbingBefore;
        setButtons(Button::UP, Button::UP);
        // Calls only the collision pass, so no movement changes the position set up here.
        cKobbel::collide();
        EXPECT_EQ(cKobbel::climbing, c.climbingAfter);
    }
}

TEST_F(PlayerCollide, ShooterBulletsHurtWithinTheSumOfTheRadii) {
    struct Case {
        const char* name;
        uint8_t shooter, started, active;
        float dx;
        int wantLife;
    };
    // Player contact radius 5, bullet radius 8: a hit up to 13 px away, touching included.
    const Case cases[] = {
        {"touching", 1, 1, 1, 13.0f, 4},
        {"just apart", 1, 1, 1, 13.01f, 5},
        {"not started", 1, 0, 1, 0.0f, 5},
        {"not active", 1, 1, 0, 0.0f, 5},
        {"outside shooter mode", 0, 1, 1, 0.0f, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        end();
        begin();
        auto* bullet = new cEnemyBulletBase();
        bullet->started = c.started;
        bullet->active = c.active;
        bullet->radius = 8;
        // The bullet is at the player's height, so the distance is just dx; 5 + 8 = 13 still hits
        // and 13.01 does not.
        bullet->x = 400.0f + c.dx;
        bullet->y = 400.0f;
        cObjectManager::enemyBullets.push_back(bullet);
        cGameScene::shooterMode = c.shooter;
        cKobbel::hitRadius = 5;
        cKobbel::setPosition(400.0f, 400.0f);
        cKobbel::collide();
        // Put back before the check, so that the mode does not carry over into the next case.
        cGameScene::shooterMode = 0;
        EXPECT_EQ(cKobbel::life, c.wantLife);
    }
}

// Standing exactly at the left limit, 200 + 15 = 215, moves the player one pixel on to 216. At the
// right limit, 840 - 15 = 825, the player stays put.
TEST_F(PlayerCollide, ScriptedPanKeepsThePlayerInsideTheView) {
    struct Case {
        const char* name;
        float x;
        int pose;
        uint8_t hyperDash;
        float wantX, wantVx;
    };
    // The view's left edge at 200: the player stays between 200 and 840.
    const Case cases[] = {
        {"left edge", 215.0f, 0, 0, 216.0f, 3.0f},
        {"right edge", 825.0f, 0, 0, 825.0f, 3.0f},
        {"beyond the right edge", 900.0f, 0, 0, 825.0f, 3.0f},
        {"inside", 500.0f, 0, 0, 500.0f, 3.0f},
        {"hyper dash into the right edge", 830.0f, 20, 1, 825.0f, -10.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stage is not rebuilt between these cases, so each one sets all the values it depends
        // on.
        cCameraState::panMode = 1;
        cCameraState::x = 200.0f;
        cKobbel::setPosition(c.x, 400.0f);
        cKobbel::vx = 3.0f;
        cKobbel::vy = 0.0f;
        cKobbel::pose = c.pose;
        cKobbel::hyperDash = c.hyperDash;
        cKobbel::collide();
        // The collision pass corrects the next position, so that is what is read here and not x.
        EXPECT_EQ(cKobbel::nextX, c.wantX);
        // The hyper dash bounces with the same -10.4 as at a wall, although vx was 3: the result
        // does not come from the present speed.
        EXPECT_FLOAT_EQ(cKobbel::vx, c.wantVx);
    }
    cCameraState::panMode = 0;
}

// Clinging needs tool 5, a player on the ground, and a wall that is a tile or an object that is
// neither stunned nor of a kind that refuses it. Changing any one of these leaves an ordinary
// wall.
TEST_F(PlayerCollide, WalkingIntoAWallWithTheWallShoesClings) {
    enum class Wall { Tile, Object };
    struct Case {
        const char* name;
        Wall wall;
        int tool;
        uint8_t inAir;
        int kind;
        uint8_t stunned;
        bool clings;
    };
    const Case cases[] = {
        {"tile", Wall::Tile, 5, 0, 0, 0, true},
        {"tile, in the air", Wall::Tile, 5, 1, 0, 0, false},
        {"tile, other tool", Wall::Tile, 0, 0, 0, 0, false},
        {"object", Wall::Object, 5, 0, 1, 0, true},
        {"object of a kind that cannot be climbed", Wall::Object, 5, 0, 23, 0, false},
        {"stunned object", Wall::Object, 5, 0, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        end();
        begin();
        addRow(Tile::Block, 0, 31, 20);
        // The wall's face at x = 480, from 760 down to the floor at 800.
        if (c.wall == Wall::Tile) {
            addTile(Tile::Block, 12, 19);
        } else {
            auto* o = new cEnemyObjectBase();
            o->x = 500.0f;
            o->y = 780.0f;
            o->halfWidth = o->halfHeight = o->contactRadius = 20.0f;
            o->rebuildBox();
            o->onScreen = 1;
            o->solid = 1;
            o->kind = c.kind;
            o->stunned = c.stunned;
            cObjectManager::stageObjects.push_back(o);
        }
        // The right side is at 479 here, one pixel short of the face; the next position moves it
        // to 481.
        standOn(464.0f, 20);
        cKobbel::currentTool = c.tool;
        cKobbel::inAir = c.inAir;
        cKobbel::vx = 2.0f;
        cKobbel::nextX = 466.0f;  // this frame's step brings the right side 1 px into the wall
        // The collision pass works with the box, so it must be rebuilt after the next position is
        // changed by hand.
        cKobbel::rebuildBox();
        cKobbel::collide();
        EXPECT_EQ(cKobbel::nextX, 465.0f);  // pushed back against the face in every case
        EXPECT_EQ(cKobbel::wallMode, c.clings ? 1 : 0);
        if (c.clings) {
            EXPECT_EQ(cKobbel::wallSide, 1);
            EXPECT_EQ(cKobbel::wallContact, 1);
            EXPECT_EQ(cKobbel::vx, 0.0f);
            EXPECT_EQ(cKobbel::vy, 0.0f);
            // Clinging lifts the player half a pixel from the standing height of 770.
            EXPECT_EQ(cKobbel::nextY, 769.5f);
        }
    }
}

// A squeeze costs 20 lives: 5 - 20 = -15. With invincibility running it costs nothing in this pass
// but sets the timer to 0, while kinds 58 and 59 and stunned objects leave the player alone.
TEST_F(PlayerCollide, SqueezedInsideAnObjectDependsOnItsKind) {
    struct Case {
        const char* name;
        int kind;
        uint8_t solid, stunned, invincible;
        int wantLife, wantTimer;
    };
    const Case cases[] = {
        {"solid", 1, 1, 0, 0, -15, 120},
        {"solid, while invincible: the timer ends", 1, 1, 0, 1, 5, 0},
        {"kind 58 spares", 58, 1, 0, 0, 5, 0},
        {"kind 59 spares", 59, 1, 0, 1, 5, 50},
        {"stunned spares", 1, 0, 1, 0, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        end();
        begin();
        auto* o = new cEnemyObjectBase();
        o->x = 400.0f;
        o->y = 480.0f;  // 460..500: the player's head at 470 is inside
        o->halfWidth = o->halfHeight = 20.0f;
        o->rebuildBox();
        o->onScreen = 1;
        o->solid = c.solid;
        o->stunned = c.stunned;
        o->kind = c.kind;
        cObjectManager::stageObjects.push_back(o);
        cKobbel::setPosition(400.0f, 500.0f);
        cKobbel::invincible = c.invincible;
        // Starting from 50 tells the two outcomes apart: 0 means the squeeze ended the timer, and
        // 50 means the object did not touch it.
        cKobbel::invincibleTimer = c.invincible ? 50 : 0;
        cKobbel::collide();
        EXPECT_EQ(cKobbel::life, c.wantLife);
        EXPECT_EQ(cKobbel::invincibleTimer, c.wantTimer);
    }
}

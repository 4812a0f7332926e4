// The raven boss in the real main loop on the stand-in set, headless: her room (4_10) entered,
// the player lands and her talk starts while she flies in; the talk is skipped with CHANGEF and
// the three rounds are fought with the drill, the rages shake the screen and refill her bar, the
// lava starts at the room's bottom and rises; the berserk and her flight off follow. The player
// then leaves through the strip along the room's top edge to the last battle (4_18), whose event
// grants the achievement only to a fight without a hit.
//
// The test places the player and aims: beside her and facing her while she hovers or before an
// attack throws anything, and out of reach of her bombs and fireballs otherwise. The energy is
// topped up before each drill, as a patient player would wait for it.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "frame/key_config.h"
#include "frame/resources.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/game_scene.h"
#include "stage/map_base.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "stage/world_sheets.h"
#include "story/event_base.h"
#include "story/raven_boss.h"
#include "story/story_events.h"
#include "support/game_run.h"
#include "support/raven_fight.h"

namespace {

constexpr int kDrillTool = 0;
constexpr float kReach = 60.0f;  // the player's centre from hers while drilling (the edge is 30 ahead)

class RavenBossRun : public GameRun {
protected:
    static Boss04* raven() { return dynamic_cast<Boss04*>(currentBoss); }
    static cEventObjectBase* eventOfCode(int code) {
        for (cEventObjectBase* e : cObjectManager::events)
            if (e->code == code) return e;
        return nullptr;
    }

    // Into her room: she waits, the player lands and the talk starts; skipped with CHANGEF.
    Boss04* enterAndSkipTheTalk() {
        startGame(0);
        cSaveData::achievements[4] = 0;
        enterMap(4, 10, 880.0f, 1850.0f);
        Boss04* b = raven();
        EXPECT_NE(b, nullptr);
        if (!b) return nullptr;
        EXPECT_EQ(cGameScene::bossActive, 1);
        int waited = 0;
        while (b->phase == Boss04::kWaiting && waited++ < 200) frame(0);
        EXPECT_EQ(b->phase, Boss04::kTalk);
        EXPECT_EQ(b->bonusKept, 1);
        EXPECT_EQ(b->hitPoints, 80);
        frames(5);
        EXPECT_EQ(cGameScene::eventMode, 1) << "the talk holds play";
        EXPECT_EQ(b->counter, 5);
        int skipped = 0;
        while (b->phase == Boss04::kTalk && skipped++ < 200) frame(Button::CHANGEF);
        EXPECT_EQ(b->phase, Boss04::kRound1);
        EXPECT_EQ(currentBgmId, 13);
        frame(0);
        EXPECT_EQ(cGameScene::eventMode, 0);
        // She flies in for 110 frames; with the talk skipped she has stopped where it ended.
        EXPECT_LE(b->x, 1800.0f);
        return b;
    }

    static void dodge(const Boss04& b) { RavenFight::dodge(b); }
    static void place(float x, float y) { RavenFight::place(x, y); }
    // Beside her on the side toward the room's middle, when nothing harmful is near that place,
    // she is not charging and no attack of hers throws yet. True when the player was put there.
    static bool besideHer(const Boss04& b) {
        const bool hovering = b.state == Boss04::kHover;
        const bool windingUp = b.state != Boss04::kCharge && b.timer < 85;
        if (!hovering && !windingUp) return false;
        const float side = b.x < currentMap->width / 2.0f ? 1.0f : -1.0f;
        const float x = b.x + side * kReach, y = b.y;
        if (x < 80.0f || x > currentMap->width - 120.0f || y < 150.0f) return false;
        if (b.phase >= Boss04::kRound2 && y > b.lavaY + 360.0f) return false;
        for (const cEnemyObjectBase* o : cObjectManager::stageObjects)
            if (o->harmful == 1 && std::hypot(x - o->x, y - o->y) < 260.0f) return false;
        place(x, y);
        if (cKobbel::toolBusy == 0) cKobbel::pose = side > 0.0f ? 7 : 6;  // facing her
        return true;
    }

    // Up the ledges from the one whose top is at `fromTop` (every 80 px up to the highest at 80),
    // jumping from each to the next; from the highest a jump takes the player into the strip
    // along the top edge, to 4_18.
    void upToTheLastBattle(float fromTop) {
        place(880.0f, fromTop - 30.0f);
        frames(3);
        float highest = cKobbel::y;
        for (int jumps = 0; cStageState::map == 10 && jumps < 20; ++jumps) {
            for (int f = 0; f < 30 && cStageState::map == 10; ++f) frame(Button::JUMP);
            for (int f = 0; f < 30 && cStageState::map == 10; ++f) frame(0);
            if (cStageState::map == 10 && cKobbel::onGround == 1) highest = std::min(highest, cKobbel::y);
        }
        ASSERT_EQ(cStageState::map, 18);
        EXPECT_LE(highest, std::min(fromTop - 30.0f, 130.0f)) << "climbed to the ledges near the top";
        frames(60);
        ASSERT_EQ(cStageState::changeRequested, 0) << "the last battle's map is loaded";
    }
    // Walks to the witch; her event starts its talk and reads the raven's bonus.
    void meetTheWitch() {
        cEventObjectBase* e = eventOfCode(520);
        ASSERT_NE(e, nullptr);
        int walked = 0;
        while (e->param == 0 && walked++ < 400) frame(Button::RIGHT);
        ASSERT_EQ(e->param, 1);
    }
};

}  // namespace

TEST_F(RavenBossRun, ThreeRoundsWithoutAHitTheBerserkAndUpToTheLastBattle) {
    Boss04* b = enterAndSkipTheTalk();
    ASSERT_NE(b, nullptr);
    const float H = currentMap->height;
    const auto dashBlocks = [](float below) {
        int n = 0;
        for (const cEnemyObjectBase* o : cObjectManager::stageObjects) n += o->kind == 16 && o->y > below ? 1 : 0;
        return n;
    };
    EXPECT_EQ(dashBlocks(0.0f), 7);

    // The rounds, with their rages between.
    std::set<int> phases;
    int rageFrames = 0;
    bool lavaStartedAtTheBottom = false;
    bool shook = true;
    cSaveData::toolOwned[kDrillTool] = 1;
    cKobbel::currentTool = kDrillTool;
    bool pressed = false;
    for (int f = 0; f < 20000 && b->phase < Boss04::kBerserk; ++f) {
        phases.insert(b->phase);
        const int before = b->phase;
        const bool fighting = b->phase == Boss04::kRound1 || b->phase == Boss04::kRound2 || b->phase == Boss04::kRound3;
        uint16_t buttons = 0;
        if (fighting && besideHer(*b)) {
            if (cKobbel::toolBusy == 0 && !pressed) {
                cKobbel::energy = cKobbel::maxEnergy;
                buttons = Button::ITEM;
            }
        } else {
            dodge(*b);
        }
        pressed = buttons != 0;
        frame(buttons);
        if (b->phase == Boss04::kRage1 || b->phase == Boss04::kRage2) {
            ++rageFrames;
            shook = shook && cCameraState::shakeFrames > 0;
        }
        if (before == Boss04::kRage1 && b->phase == Boss04::kRound2) lavaStartedAtTheBottom = b->lavaY >= H - 0.5f;
        if (before == Boss04::kRage1 && b->phase == Boss04::kRound2) {
            EXPECT_EQ(b->hitPoints, 81);
        }
        if (before == Boss04::kRage2 && b->phase == Boss04::kRound3) {
            EXPECT_EQ(b->hitPoints, 121);
        }
        ASSERT_EQ(b->bonusKept, 1) << "hit in phase " << b->phase << " state " << b->state << " timer " << b->timer;
    }
    ASSERT_EQ(b->phase, Boss04::kBerserk);
    EXPECT_EQ(phases, (std::set<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(rageFrames, 2 * 239);  // the frame that ends a round runs the rage's first step
    EXPECT_TRUE(shook);
    EXPECT_TRUE(lavaStartedAtTheBottom);
    EXPECT_LE(b->lavaY, H - 900.0f) << "the lava rose in the rounds";
    EXPECT_EQ(dashBlocks(b->lavaY + 60.0f), 0) << "the lava took the dash blocks it reached";
    EXPECT_GE(dashBlocks(0.0f), 2) << "the two high ones stay";

    // The berserk: the player's line fades in; she flies off upward and the lava follows.
    const float lavaAtBerserk = b->lavaY;
    for (int f = 0; f < 300; ++f) {
        dodge(*b);
        frame(0);
    }
    EXPECT_EQ(b->messageStep, 20);
    EXPECT_EQ(b->phase, Boss04::kFlyingOff);
    EXPECT_LT(b->lavaY, lavaAtBerserk);
    const float flyingFrom = b->y;
    frames(30);
    EXPECT_LT(b->y, flyingFrom);
    EXPECT_EQ(b->bonusKept, 1);

    upToTheLastBattle(400.0f);
    EXPECT_EQ(currentBoss, b) << "she stays the current boss";
    meetTheWitch();
    EXPECT_EQ(cSaveData::achievements[4], 1);
}

TEST_F(RavenBossRun, AHitInTheFightLosesTheAchievement) {
    Boss04* b = enterAndSkipTheTalk();
    ASSERT_NE(b, nullptr);
    // Into her: one contact hit.
    int tries = 0;
    while (cKobbel::invincible == 0 && tries++ < 30) {
        place(b->x + 10.0f, b->y);
        frame(0);
    }
    ASSERT_EQ(cKobbel::invincible, 1);
    frame(0);
    EXPECT_EQ(b->bonusKept, 0);
    int waited = 0;
    while (cKobbel::invincible == 1 && waited++ < 600) {
        dodge(*b);
        frame(0);
    }
    upToTheLastBattle(80.0f);
    meetTheWitch();
    EXPECT_EQ(cSaveData::achievements[4], 0);
}

// The doll boss fought with her real dolls in the real main loop on the stand-in set, headless:
// the first doll comes at timer 480, falls to the floor and walks to the player, who stands to
// her left, and explodes on her with the knock-back; with the player to her right, a later
// doll walks to the room's left wall and back, the spring under her post throws it into her,
// and she is stunned.
#include <gtest/gtest.h>

#include <cmath>

#include "frame/key_config.h"
#include "objects/enemy_base.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/stage_state.h"
#include "story/doll_boss.h"
#include "support/game_run.h"

namespace {

constexpr int32_t kDollKind = 51;
constexpr float kFloorTop = 1040.0f;

class DollsRun : public GameRun {
protected:
    static int dolls() {
        int n = 0;
        for (const cEnemyObjectBase* o : cObjectManager::stageObjects) n += o->kind == kDollKind ? 1 : 0;
        return n;
    }
    static const cEnemyObjectBase* firstDoll() {
        for (const cEnemyObjectBase* o : cObjectManager::stageObjects)
            if (o->kind == kDollKind) return o;
        return nullptr;
    }
};

}  // namespace

TEST_F(DollsRun, HerDollsWalkToThePlayerAndOneThatReachesHerStunsHer) {
    startGame(0);
    ASSERT_EQ(cStageState::world, 1);
    restartAt(1, 6, 120.0f, 400.0f);
    frames(40);
    auto* boss = dynamic_cast<Boss01*>(currentBoss);
    ASSERT_NE(boss, nullptr);

    // Up to her, the talk skipped, the cut-in and her walk to the post: the fight at 380.
    putPlayer(460.0f, kFloorTop);
    int walked = 0;
    while (boss->state == Boss01::kWaiting && walked++ < 300) frame(Button::RIGHT);
    int skipped = 0;
    while (boss->state == Boss01::kIntroTalk && skipped++ < 60) frame(Button::CHANGEF);
    int approach = 0;
    while (boss->state == Boss01::kApproach && approach++ < 600) frame(0);
    ASSERT_EQ(boss->state, Boss01::kFight);
    ASSERT_EQ(boss->timer, 380);

    // The player on the floor to her left, level with her or below: no doll before 480.
    putPlayer(700.0f, kFloorTop);
    while (boss->timer < 479) {
        frame(0);
        ASSERT_EQ(dolls(), 0) << "timer " << boss->timer;
    }
    frame(0);
    ASSERT_EQ(boss->timer, 480);
    ASSERT_EQ(dolls(), 1);
    const cEnemyObjectBase* doll = firstDoll();
    EXPECT_EQ(doll->vx, -2.0f);

    // It lands on the floor and walks to her.
    float lastX = doll->x;
    float lastY = doll->y;
    int walking = 0;
    const int life = cKobbel::life;
    while (dolls() == 1 && walking++ < 400) {
        const float px = cKobbel::x;
        frame(0);
        if (dolls() == 0) {
            EXPECT_LE(std::fabs(lastX - px), 29.0f) << "it went off beside her";
            break;
        }
        doll = firstDoll();
        EXPECT_LT(doll->x, lastX) << "toward the player";
        lastX = doll->x;
        lastY = doll->y;
    }
    ASSERT_EQ(dolls(), 0) << "it exploded on the player";
    EXPECT_EQ(lastY, kFloorTop - 20.0f) << "on the floor";
    EXPECT_EQ(cKobbel::vx, -14.0f) << "knocked back away from it";
    EXPECT_EQ(cKobbel::life, life - 1);
    EXPECT_EQ(boss->state, Boss01::kFight);
    EXPECT_LT(boss->timer, 720);

    // The player to her right. Her next dolls walk left to the wall, turn, and the first back
    // bounces on the spring under her post into her.
    putPlayer(1460.0f, kFloorTop);
    int fighting = 0;
    int mostDolls = 0;
    while (boss->state == Boss01::kFight && fighting++ < 3000) {
        frame(0);
        mostDolls = std::max(mostDolls, dolls());
    }
    ASSERT_EQ(boss->state, Boss01::kStunned) << "no doll reached her";
    EXPECT_EQ(boss->timer, 0) << "her stun counts from the doll's hit";
    EXPECT_EQ(boss->pose, 3);
    EXPECT_EQ(boss->bonusKept, 0);
    EXPECT_GE(mostDolls, 2) << "a train of dolls went out";
    EXPECT_EQ(cKobbel::x, 1460.0f) << "none came to the player";
    // She sends no more dolls while stunned.
    const int out = dolls();
    frames(300);
    EXPECT_LE(dolls(), out);
    EXPECT_EQ(boss->state, Boss01::kStunned);
}

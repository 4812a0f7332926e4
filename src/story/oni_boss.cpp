// The oni of the extra world: her entry and talk, round 1 with the mini onis, round 2 on foot
// with the stretching arm, the pauses and their taunts, the collecting game in giant form, and
// her pictures. The final round and the ending are in oni_final.cpp.
#include "story/oni_boss.h"

#include <cmath>
#include <cstdio>

#include "base/game_rand.h"
#include "frame/resources.h"
#include "kit/angle.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/factory_makers.h"
#include "stage/game_scene.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "story/dialogue_scenes.h"
#include "story/event_base.h"
#include "story/oni_boss_parts.h"

namespace OniBoss {

// Tells mini onis apart by kind alone, so one already marked removed still counts for as long as
// it stays in the object list.
int countMiniOnis() {
    int n = 0;
    for (const cEnemyObjectBase* o : cObjectManager::stageObjects) n += o->kind == kMiniOniKind ? 1 : 0;
    return n;
}

// Counts by event code without looking at done, so a used-up cake counts until the cull deletes
// it. The collecting game ends when this reaches zero.
int countCakes() {
    int n = 0;
    for (const cEventObjectBase* e : cObjectManager::events) n += e->code == kCakeCode ? 1 : 0;
    return n;
}

float distanceToPlayer(float x, float y) {
    const float dx = x - cKobbel::x;
    const float dy = y - cKobbel::y;
    return std::sqrt(dx * dx + dy * dy);
}

void burst(float x, float y, int kind) {
    const int a = gameRand() * 2;
    spawnEffect(x, y, kind, a, 0);
}

}  // namespace OniBoss

using namespace OniBoss;

namespace {

// Indexed by command number 1 to 4. Entry 0 is a filler, because command 0 means no order and
// plays nothing.
constexpr int kCommandSe[5] = {-1, kSeChibiMove, kSeChibiJump, kSeChibiCharge, kSeChibiRoll};
// Timer values at which slots 0 to 3 are carried out. Each lies after the same slot's value in
// kCommandQueued, which gives the player time to read the notice: slot 0 is picked at 40 and given
// at 110, slot 3 is picked at 70 and given at 200.
constexpr int32_t kCommandGiven[4] = {110, 140, 170, 200};
constexpr int32_t kCommandQueued[4] = {40, 50, 60, 70};

constexpr const char* kFirstTauntText = "いやー楽しいねえ！\nそれじゃあ次は、\n上の方にあるものを集めてごらん！";
constexpr const char* kSecondTauntText = "その程度の技術で、\n我ら鬼に敵うと思うな…なんてね。\n少し…本気出させてもらうよ！";

// The player's side of her: left while the player is at or left of x, right while at or right
// of it (level: right).
int sideOfPlayer(float x) {
    int side = 0;
    if (cKobbel::x <= x) side = kSideLeft;
    if (cKobbel::x >= x) side = kSideRight;
    return side;
}

}  // namespace

// The three sizes of 30 match what updateBox puts back whenever she is not giant, so change them
// together.
Boss05::Boss05() {
    cutInX = 640.0f;
    contactRadius = 30;
    halfWidth = 30;
    halfHeight = 30;
}

// ---- hits -------------------------------------------------------------------------------------

bool Boss05::takeDamage(int n) {
    // Returns true when this hit ended a round, and takeHits then stops looking for more. Hit
    // points may drop below zero here; refill and drawBar both cope with that.
    hitPoints -= static_cast<float>(n);
    playSoundEffect(kSeDamage);
    spawnEffect(x, y, kHitEffect, 0, 0);
    for (int k = 0; k < 3; ++k) burst(x, y, kSparkEffect);
    bool ended = false;
    // Moving on by one relies on the phase constants being consecutive, with each pause numbered
    // straight after its round. Resetting timer starts the pause's count from zero.
    if (hitPoints <= 0.0f && phase <= kCollecting) {
        burst(x, y, kDeathEffect);
        timer = 0;
        pose = 5;
        playSoundEffect(kSeDeath);
        phase += 1;
        ended = true;
    }
    // The final round advances state and leaves phase alone. Hit points are still at or below zero
    // after the block above, so the ended flag keeps one hit from being counted as two endings.
    if (hitPoints <= 0.0f && phase == kFinalRound && !ended) {
        burst(x, y, kDeathEffect);
        state += 1;
        timer = 0;
        playSoundEffect(kSeDeath);
        ended = true;
    }
    return ended;
}

// Called from interact while she is vulnerable. Touching her costs the player 1 unless in statue
// form; after that the statue's own blow and the shots are tested.
void Boss05::takeHits() {
    if (distanceToPlayer(x, y) <= 40.0f && cKobbel::statueForm == 0) cKobbel::damage(1);
    // In the final round a statue landing on a point 20 px above her centre hits her for 40. The
    // player must not be invincible at that moment.
    if (phase == kFinalRound && distanceToPlayer(x, y - 20.0f) <= 20.0f && cKobbel::statueForm != 0 &&
        cKobbel::invincible == 0) {
        if (takeDamage(40)) return;
    }
    // Damage depends on the kind of shot: from 180 hit points it takes 9 drill edges, 18
    // explosions or 90 stun shots. Other kinds within reach do nothing.
    for (cPlayerBullet* s : cObjectManager::playerShots) {
        if (s->active != 1) continue;
        const float dx = s->x - x;
        const float dy = s->y - y;
        if (std::sqrt(dx * dx + dy * dy) > 40.0f) continue;
        bool ended = false;
        if (s->kind == ShotKind::kDrillEdge) {
            ended = takeDamage(20);
            s->active = 0;
            playSoundEffect(kSeDamage);
        } else if (s->kind == ShotKind::kStunShot) {
            ended = takeDamage(2);
            // The stun shot stays active but becomes a burst, a kind that matches none of these
            // branches, so it cannot hurt her again on the next frame.
            s->kind = ShotKind::kBurst;
            s->drawKind = ShotKind::kBurst;
            playSoundEffect(kSeDamage);
        } else if (s->kind == ShotKind::kExplosion) {
            ended = takeDamage(10);
            s->active = 0;
            playSoundEffect(kSeDamage);
        }
        // A hit that ends a round ends the frame's hits: the others would carry the fight on
        // past the pause or the next tool-taking step before her hit points are refilled.
        if (ended) return;
    }
}

// ---- interact ---------------------------------------------------------------------------------

void Boss05::interact() {
    // update advances the timer while she waits, so her entry begins 40 steps after it starts from
    // zero. The player is stopped and eventMode is set; draw clears it again once round one runs.
    if (phase == kWaiting) {
        pose = 0;
        if (timer >= 40) {
            clearCommands();
            timer = 0;
            cGameScene::eventMode = 1;
            hitPoints = 180.0f;
            phase = kEntry;
            cKobbel::stop();
            cKobbel::pose = 0;
        }
    }
    if ((phase == kRoundOne || phase == kRoundTwo || phase == kFinalRound) && vulnerable == 1) takeHits();
    // In round one she meets solids on foot (state 0), but not in state 1, where she drifts as a
    // ghost and may pass through the map.
    if ((phase == kRoundOne && state == 0) || phase == kRoundTwo) collideSolids();
    if (phase == kCollecting && giant == 1) giantWeight();
}

// Giant form's contact with the world: it hurts the player by body and fist, lands her on tiles
// and crushes stage objects. It reads the box that updateBox built, so it works with the sizes of
// the last update.
void Boss05::giantWeight() {
    // The deadly strip is 40 px narrower than the box on either side. At full size it runs from x
    // - 80 to x + 80, and while halfWidth is still 40 or less it is empty.
    if (boxLeft + 40.0f < cKobbel::x && cKobbel::x < boxRight - 40.0f && boxTop < cKobbel::y && cKobbel::y < boxBottom)
        cKobbel::damage(10);
    const float smashX = attackSide == kSideLeft ? x - 180.0f : x + 180.0f;
    const float smashY = y + 40.0f;
    // From frame 60 the picture in drawBody switches to the finished blow, and the fist starts to
    // hurt the player at the same frame. Change both numbers together.
    const bool smashing = state == 3 && timer >= 60;
    if (smashing && distanceToPlayer(smashX, smashY) <= 120.0f) cKobbel::damage(10);

    for (const cMapHitObjectBase* t : cObjectManager::mapHitObjects) {
        if (t->solid != 1 && t->platform != 1) continue;
        const float s = static_cast<float>(t->halfSize);
        const float tileTop = t->y - s;
        // A tile carries her when its top lies in the lowest 12 px of her box. She falls 8 px a
        // step, so the band is deeper than one step. Once she rests exactly on the top, boxBottom
        // > tileTop fails and the landing is not repeated.
        if (boxLeft < t->x && t->x < boxRight && t->y + s > boxTop && boxBottom > tileTop && tileTop >= boxBottom - 12.0f) {
            y = tileTop - static_cast<float>(halfHeight);
            // Several tiles of one row can match in the same pass. Clearing vy after the first
            // keeps the landing sound to one.
            if (vy != 0.0f) playSoundEffect(kSeLanding);
            vy = 0.0f;
            cCameraState::shakeFrames = 60;
            // State 2 of the collecting game waits for a timer above 180, so setting it to 130
            // gives 51 more updates of rest before the smash.
            timer = 130;
        }
    }

    const float hw = static_cast<float>(halfWidth);
    const float hh = static_cast<float>(halfHeight);
    for (cEnemyObjectBase* o : cObjectManager::stageObjects) {
        // This test uses her half sizes around the centre, not the box, so it reaches 70 px higher
        // than the box top does in giant form.
        const bool overlap = o->x - o->halfWidth < x + hw && x - hw < o->x + o->halfWidth &&
                             o->y - o->halfHeight < y + hh && y - hh < o->y + o->halfHeight;
        bool crushed = overlap;
        // The fist crushes objects within 80 px throughout state 3, a smaller circle than the 120
        // px that hurts the player.
        if (state == 3) {
            const float dx = o->x - smashX;
            const float dy = o->y - smashY;
            crushed = crushed || std::sqrt(dx * dx + dy * dy) <= 80.0f;
        }
        if (!crushed) continue;
        playSoundEffect(kSeCrush);
        o->removed = 1;
    }
}

// ---- update -----------------------------------------------------------------------------------

void Boss05::clearCommands() {
    for (int32_t& c : commands) c = 0;
}

// Picks four random orders and hands each to the mini onis later. The timer is compared for
// equality, so callers must run this on each step: a timer that jumps past one of the values skips
// that pick or order.
void Boss05::commandCycle() {
    for (int k = 0; k < 4; ++k)
        if (timer == kCommandQueued[k]) commands[k] = gameRand() % 4 + 1;
    for (int k = 0; k < 4; ++k) {
        if (timer != kCommandGiven[k]) continue;
        for (cEnemyObjectBase* o : cObjectManager::stageObjects) {
            // Mini onis in state 5 are left alone; an order would overwrite that state.
            if (o->kind != kMiniOniKind || o->state == 5) continue;
            // The command number is the mini oni's new state, and its timer restarts with it. A
            // slot cleared before its time sends them to state 0 silently, hence the range check
            // before the sound.
            o->state = commands[k];
            o->timer = 0;
            if (commands[k] >= 1 && commands[k] <= 4) playSoundEffect(kCommandSe[commands[k]]);
        }
    }
}

// Adds one point per call while at or below cap, so a full refill ends at cap + 1: from 0 with cap
// 140 it takes 141 calls to reach 141. Hit points already above cap are kept.
void Boss05::refill(float cap) {
    if (hitPoints < 0.0f) hitPoints = 0.0f;
    if (hitPoints <= cap) hitPoints += 1.0f;
}

void Boss05::update() {
    // Counted before the phase runs, so after a reset to 0 a handler first sees 1. The timer == 1
    // tests below depend on this to act once per state.
    timer += 1;
    if (phase == kWaiting || phase == kEntry) {
        vx = 0.0f;
        vy = 0.0f;
    }
    switch (phase) {
    case kRoundOne:
        updateRoundOne();
        break;
    case kFirstPause:
        refill(140.0f);
        if (timer <= 1) pose = 5;
        if (timer >= 240) {
            pose = 2;
            vulnerable = 0;
            phase = kRoundTwo;
            state = 0;
            timer = 0;
            clearCommands();
        }
        break;
    case kRoundTwo:
        updateRoundTwo();
        break;
    // draw also advances the timer during the taunts. With one draw per update, 240 comes after
    // about 120 updates, roughly what the refill to 120 needs from zero.
    case kFirstTaunt:
        refill(120.0f);
        if (timer >= 240) {
            pose = 2;
            vulnerable = 0;
            phase = kCollecting;
            state = 0;
            timer = 0;
        }
        break;
    case kCollecting:
        updateCollecting();
        break;
    case kSecondTaunt:
        refill(80.0f);
        if (timer >= 240) {
            pose = 2;
            vulnerable = 0;
            phase = kFinalRound;
            state = 0;
            timer = 0;
            playSoundEffect(kSeRoar);
        }
        break;
    case kFinalRound:
        updateFinalRound();
        break;
    default:
        break;
    }
    updateBox();
}

// State 0 is 400 updates on foot, when she can be hurt. State 1 is the ghost, which cannot be hurt
// and commands the mini onis until none are left.
void Boss05::updateRoundOne() {
    if (state == 0) {
        bodyAlpha = 255;
        vulnerable = 1;
        pose = 0;
        vy += 0.05f;
        y += vy;
        if (timer >= 400) {
            state = 1;
            timer = 0;
        }
        return;
    }
    if (state != 1) return;
    bodyAlpha = 20;
    vulnerable = 0;
    pose = 2;
    if (timer % 10 == 0) burst(x, y, kGhostEffect);
    if (timer == 1) {
        // The ghost picks a random direction once per 400-step cycle. Outside x 150 to 3500 or y
        // 1960 to 3200 she heads for the player, which brings her back into the arena.
        aimAngle = gameRand() * 2;
        if (y >= 3200.0f || y <= 1960.0f || x < 150.0f || x > 3500.0f)
            aimAngle = cKobbel::angleFrom(x, y);
    }
    if (timer <= 200) {
        x += LunaAngle::Cos(aimAngle);
        y += LunaAngle::Sin(aimAngle);
    }
    // The last order is given at 200, so by 260 the notices have served their purpose and the
    // slots are emptied for the next cycle.
    if (timer > 260) clearCommands();
    if (timer >= 400) timer = 0;
    // Kept in a member because drawCounters shows the same number. With no mini onis about, she
    // goes back on foot on this very update.
    counted = countMiniOnis();
    if (counted == 0) {
        timer = 0;
        state = 0;
    } else {
        commandCycle();
    }
}

// State 0 walks after the player, 1 jumps, 2 stretches the arm and 3 holds the player and drains
// energy. Gravity runs in all four, and collideSolids in interact settles her on the ground
// afterwards.
void Boss05::updateRoundTwo() {
    if (vy < 5.0f) vy += 0.1f;
    vulnerable = 1;
    const float dx = std::fabs(x - cKobbel::x);
    const float dy = std::fabs(y - cKobbel::y);
    switch (state) {
    case 0:
        pose = 1;
        // She turns toward the player once in 60 steps and holds that speed between, so a player
        // who jumps over her gains some time.
        if (timer % 60 == 0) {
            if (cKobbel::x <= x) vx = -3.5f;
            if (cKobbel::x >= x) vx = 3.5f;
        }
        // By now all four orders have been given, the last at 200. A player less than 110 px above
        // or below gets the arm; one 110 px or more above makes her jump. With a player further
        // below she walks on until 240 and starts over.
        if (timer > 200) {
            if (cKobbel::y > y - 110.0f && cKobbel::y < y + 110.0f) {
                state = 2;
                vx = 0.0f;
                timer = 0;
                attackSide = sideOfPlayer(x);
            } else if (cKobbel::y < y - 80.0f) {
                state = 1;
                timer = 0;
            }
        }
        if (timer >= 240) {
            clearCommands();
            timer = 0;
            state = 0;
        }
        commandCycle();
        break;
    case 1:
        if (timer == 1) {
            pose = 2;
            vy = -7.0f;
        }
        // Landing is ignored for the first 60 steps, so an onGround still set from take-off does
        // not end the jump at once.
        if (timer > 60 && onGround == 1) {
            state = 0;
            timer = 0;
        }
        break;
    case 2:
        pose = 7;
        if (timer > 200) {
            state = 0;
            timer = 0;
            armReach = 0;
            break;
        }
        if (timer > 30) {
            if (timer == 31) playSoundEffect(kSeArm);
            // After 30 steps of wind-up the arm grows 10 px a step and is fully out at 360 after
            // 36 steps. attackSide was fixed when the attack began, so crossing to her other side
            // escapes it.
            if (armReach < 360) armReach += 10;
            // The arm reaches 40 px further on the right, where it leaves her side.
            const bool right = cKobbel::x > x && static_cast<float>(armReach + 40) >= dx && attackSide == kSideRight;
            const bool left = cKobbel::x < x && static_cast<float>(armReach) >= dx && attackSide == kSideLeft;
            if (dy <= 30.0f && (right || left)) {
                state = 3;
                // Starting the hold at 30 puts the picking times 40 to 70 ahead again, so a fresh
                // set of orders comes while the player is held.
                timer = 30;
                cKobbel::damage(1);
                clearCommands();
            }
        }
        break;
    case 3: {
        // Takes off the right side's extra 40 px so both sides compare alike. The 20 px added to
        // the reach is slack: a player caught at the very tip is not dropped on the next step.
        const float reachDx = attackSide == kSideRight ? dx - 40.0f : dx;
        if (static_cast<float>(armReach + 20) > reachDx && dy < 30.0f) {
            if (cKobbel::invincible == 0) cKobbel::stop();
            cKobbel::pose = 17;
            cKobbel::vx = 0.0f;
            cKobbel::vy = 0.0f;
            // The drain stops at empty: a bar below zero would refuse every tool until it refilled.
            cKobbel::energy -= 3.0f;
            if (cKobbel::energy < 0.0f) cKobbel::energy = 0.0f;
            if (timer % 2 == 0) {
                const int a = gameRand() * 2;
                spawnEffect(cKobbel::x, cKobbel::y, kDrainEffect, a, 4);
            }
        } else {
            state = 0;
            timer = 0;
            armReach = 0;
        }
        // The hold starts from timer 30, so it lasts at most 271 updates before she lets go by
        // herself.
        if (timer > 300) {
            state = 0;
            timer = 0;
            armReach = 0;
            clearCommands();
        }
        commandCycle();
        break;
    }
    default:
        break;
    }
    x += vx;
    y += vy;
}

// A loop of rising out of view, dropping as a giant over the player, smashing and shrinking. Hits
// play no part, since interact does not call takeHits in this phase; it ends when the cakes are
// gone.
void Boss05::updateCollecting() {
    switch (state) {
    case 0:
        pose = 2;
        if (timer >= 240) {
            state = 1;
            timer = 0;
        }
        break;
    case 1:
        y -= 8.0f;
        pose = 2;
        // She turns giant 400 px above the top of the view, so the growth happens off screen.
        // There is no gravity in this phase: vy stays 8 until giantWeight zeroes it on a tile.
        if (y + 400.0f < cCameraState::y) {
            state = 2;
            timer = 0;
            giant = 1;
            x = cKobbel::x;
            vy = 8.0f;
        }
        break;
    case 2:
        pose = 2;
        y += vy;
        // vy is zero here once giantWeight has landed her, so without a tile below she would keep
        // falling and state 3 would not start.
        if (vy == 0.0f && timer > 180) {
            timer = 0;
            pose = 6;
            state = 3;
        }
        break;
    case 3:
        // The side is fixed on the first step, so the player can run from the fist during the
        // wind-up.
        if (timer == 1) attackSide = sideOfPlayer(x);
        if (timer > 180) {
            timer = 0;
            state = 4;
            pose = 0;
        }
        break;
    case 4:
        giant = 0;
        if (timer > 120) {
            timer = 0;
            state = 1;
        }
        break;
    default:
        break;
    }
    counted = countCakes();
    // Checked after the state step and in any state, so taking the last cake cuts off even a smash
    // and shrinks her. The cakes must already be in the event list on the phase's first update, or
    // it ends there.
    if (counted == 0) {
        giant = 0;
        phase = kSecondTaunt;
        timer = 0;
    }
}

void Boss05::updateBox() {
    // Sizes grow by 10 per update: the width is full after 9 and the height after 20. The finished
    // box runs from y - 160 to y + 230, the top being lowered by 70. Shrinking is immediate here,
    // while drawBody lets the picture follow slowly.
    if (giant == 1) {
        if (halfWidth < 120) halfWidth += 10;
        if (contactRadius < 120) contactRadius += 10;
        if (halfHeight < 230) halfHeight += 10;
        boxLeft = x - static_cast<float>(halfWidth);
        boxRight = x + static_cast<float>(halfWidth);
        boxTop = y - static_cast<float>(halfHeight) + 70.0f;
        boxBottom = y + static_cast<float>(halfHeight);
    } else {
        halfWidth = 30;
        halfHeight = 30;
        contactRadius = 30;
        rebuildBox();
    }
}

// ---- draw -------------------------------------------------------------------------------------

void Boss05::drawNotices() {
    for (int k = 0; k < 4; ++k) {
        const int c = commands[k];
        if (c <= 0 || timer >= 260) continue;
        // The left column shows an order as announced, the right one as given. Command 1 uses the
        // sheet row at 272, command 4 the one at 452, and slot k has its own line on screen.
        const float sx = timer < kCommandGiven[k] ? 512.0f : 768.0f;
        drawSprite(kBossSheet, RectF{sx, static_cast<float>(212 + 60 * c), 256, 60},
                   RectF{380, static_cast<float>(35 + 70 * k), 256, 60}, kDepth, 0xFFFFFFFFu);
    }
}

// Not just drawing: the entry walk, the intro talk, eventMode and part of the taunt timing advance
// here, so skipping draws would hold up the fight.
void Boss05::draw() {
    animCounter += 1;
    if (phase == kEntry) {
        // From a counter of 0 the walk makes 111 steps, 111 px left and 333 px down. The talk
        // opens on step 110 and is then called on each draw while the phase lasts.
        if (counter <= 110) {
            counter += 1;
            x -= 1.0f;
            y += 3.0f;
            if (counter % 10 == 0) burst(x, y, kGhostEffect);
            bodyAlpha = 20;
            pose = 2;
        }
        if (counter >= 110) {
            bodyAlpha = 255;
            pose = 2;
            playBoss05IntroTalk();
        }
    }
    if (phase == kRoundOne || phase == kRoundTwo) {
        cGameScene::eventMode = 0;
        drawNotices();
    }
    if (phase >= kRoundOne && phase <= kFinalRound) drawPointerFromAfar();
    if (phase == kFirstTaunt || phase == kSecondTaunt) {
        // A second count on top of the one in update, so a taunt passes about twice as fast as the
        // first pause.
        timer += 1;
        drawSprite(kMessageSheet, RectF{0, 0, 550, 114}, RectF{50, 350, 550, 114}, kDepth, 0xFFFFFFFFu);
        if (timer >= 2) drawText(phase == kFirstTaunt ? kFirstTauntText : kSecondTauntText, 120, 380, kDepth);
    }
    if (phase >= kEndingWhiteOut && phase <= kEndingLast) {
        drawEnding();
        // The return to the title has taken the stage away: nothing of hers is drawn after it.
        if (endingReturned_) return;
    }
    drawBody();
    drawBar();
    drawCounters();
}

void Boss05::drawBody() {
    const float cx = cCameraState::x;
    const float cy = cCameraState::y;
    // The cell of poses 0, 1, 2 and 5 on either side.
    const auto commonCell = [this](bool left, float& sx, float& sy) {
        // animCounter is wrapped before the column is worked out, which also covers a larger count
        // left by another pose. In pose 1 each cell lasts 12 draws: a count of 25 gives 80 + 80 *
        // 2 = 240.
        switch (pose) {
        case 0:
            if (animCounter >= 36) animCounter = 0;
            sx = 0.0f;
            sy = left ? 80.0f : 0.0f;
            return true;
        case 1:
            if (animCounter >= 36) animCounter = 0;
            sx = static_cast<float>(80 + 80 * (animCounter / 12));
            sy = left ? 80.0f : 0.0f;
            return true;
        case 2:
            if (animCounter >= 8) animCounter = 0;
            sx = static_cast<float>(80 * (animCounter / 4));
            sy = left ? 240.0f : 160.0f;
            return true;
        case 5:
            if (animCounter >= 12) animCounter = 0;
            sx = 160.0f;
            sy = left ? 240.0f : 160.0f;
            return true;
        default:
            return false;
        }
    };

    if (giant == 0) {
        // Back at normal size the picture shrinks by 20 a draw. Meanwhile y really moves down 2 px
        // a draw, 54 px in all from a full 560.
        if (growWidth > 0) growWidth = growWidth > 20 ? growWidth - 20 : 0;
        if (growHeight > 0) growHeight = growHeight > 20 ? growHeight - 20 : 0;
        if (growHeight > 0) y += 2.0f;
        bool left = sideOfPlayer(x) == kSideLeft;
        // While walking or jumping in round two she faces the way she moves, not the player; a
        // speed of zero counts as right.
        if (phase == kRoundTwo && (pose == 1 || pose == 2)) left = !(vx >= 0.0f);
        float sx = 0.0f, sy = 0.0f;
        bool shown = commonCell(left, sx, sy);
        if (pose == 7) {
            if (timer < 30) {
                if (animCounter >= 4) animCounter = 0;
                sx = static_cast<float>(80 * (animCounter / 2));
            } else {
                sx = 160.0f;
            }
            sy = attackSide == kSideLeft ? 400.0f : 320.0f;
            shown = true;
        }
        const uint32_t colour = whiteAlpha(bodyAlpha);
        if (shown) {
            const float gw = static_cast<float>(growWidth);
            const float gh = static_cast<float>(growHeight);
            drawSprite(kBossSheet, RectF{sx, sy, 80, 80},
                       RectF{x - cx - 40.0f - gw / 2.0f, y - cy - 50.0f - gh / 2.0f, 80.0f + gw, 80.0f + gh}, kDepth,
                       colour);
        }
        if (pose == 7 && timer >= 30) {
            const float reach = static_cast<float>(armReach);
            if (attackSide == kSideLeft) {
                // The source window ends at 400 and widens leftward, so the arm slides out instead
                // of stretching. The hand cell follows at its far end, overlapping by 1 px.
                drawSprite(kBossSheet, RectF{400.0f - reach, 600, reach, 40}, RectF{x - cx - reach, y - cy - 22.0f, reach, 40},
                           kDepth, colour);
                drawSprite(kBossSheet, RectF{0, 600, 40, 40}, RectF{x - cx - reach - 39.0f, y - cy - 22.0f, 40, 40}, kDepth,
                           colour);
            } else {
                // Drawn from 40 px right of her centre, which is why the catch test in
                // updateRoundTwo adds 40 on this side.
                drawSprite(kBossSheet, RectF{0, 560, reach, 40}, RectF{x - cx + 40.0f, y - cy - 22.0f, reach, 40}, kDepth,
                           colour);
                drawSprite(kBossSheet, RectF{360, 560, 40, 40}, RectF{x - cx + 40.0f + reach, y - cy - 22.0f, 40, 40},
                           kDepth, colour);
            }
        }
        return;
    }

    // Reaches 560 after 28 draws, which makes the 80 px cell a 640 px picture.
    if (growWidth < 560) growWidth = growWidth + 20 > 560 ? 560 : growWidth + 20;
    if (growHeight < 560) growHeight = growHeight + 20 > 560 ? 560 : growHeight + 20;
    float sx = 0.0f, sy = 0.0f;
    bool shown = commonCell(sideOfPlayer(x) == kSideLeft, sx, sy);
    if (pose == 6) {
        if (timer < 60) {
            if (animCounter >= 30) animCounter = 0;
            sx = static_cast<float>(80 * (animCounter / 10));
        } else {
            sx = 240.0f;
        }
        sy = attackSide == kSideLeft ? 720.0f : 640.0f;
        shown = true;
    }
    if (!shown) return;
    const float gw = static_cast<float>(growWidth);
    const float gh = static_cast<float>(growHeight);
    // At full size the picture runs from x - 336 to x + 304 and from y - 400 to y + 240, so her
    // feet end near the box bottom at y + 230.
    drawSprite(kBossSheet, RectF{sx, sy, 80, 80},
               RectF{x - cx - 0.6f * gw, y - cy - gh / 2.0f - 120.0f, 80.0f + gw, 80.0f + gh}, kDepth, 0xFFFFFFFFu);
}

void Boss05::drawBar() {
    const bool barPhase = phase == kRoundOne || phase == kFirstPause || phase == kRoundTwo || phase == kFirstTaunt ||
                          phase == kSecondTaunt || phase == kFinalRound;
    if (cGameScene::bossPhase >= 3 || !barPhase) return;
    // The bar's opacity swings between about 140 and 223. barAlphaStep must survive between draws,
    // because it is changed only at the two ends.
    if (barAlpha <= 140) barAlphaStep = 2;
    if (barAlpha >= 223) barAlphaStep = -2;
    barAlpha += barAlphaStep;
    // Two pixels per hit point, so 50 points draw 100 px. A hard last hit can leave hit points
    // negative, and the clamp keeps the width from following.
    const float length = 2.0f * (hitPoints > 0.0f ? hitPoints : 0.0f);
    drawSprite(kBossSheet, RectF{312, 497, length, 15}, RectF{417, 39, length, 15}, kDepth, whiteAlpha(barAlpha));
    drawSprite(kBossSheet, RectF{301, 465, 211, 32}, RectF{409, 25, 211, 32}, kDepth, 0xFFFFFFFFu);
}

void Boss05::drawCounters() {
    // In UTF-8 either caption takes 22 bytes, leaving room for nine digits and the terminator;
    // snprintf cuts anything longer.
    char text[32];
    if (phase == kRoundOne && state == 1) {
        std::snprintf(text, sizeof text, "ちびごんだの数:%d", counted);
        drawText(text, 440, 60, kDepth);
    } else if (phase == kCollecting) {
        std::snprintf(text, sizeof text, "銘菓「鬼の月」:%d", counted);
        drawText(text, 440, 30, kDepth);
    }
}

cBossBase* create_Boss05() { return new Boss05(); }

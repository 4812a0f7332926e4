// The raven boss of world 4.
#include "story/raven_boss.h"

#include <cmath>

#include "base/game_rand.h"
#include "frame/resources.h"
#include "kit/angle.h"
#include "objects/enemy_base.h"
#include "objects/raven_bombs.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/factories.h"
#include "stage/factory_makers.h"
#include "stage/game_scene.h"
#include "stage/map_base.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "story/dialogue_scenes.h"

namespace {

constexpr float kDepth = 32767.0f;
constexpr int kBossSheet = 16;
constexpr int kMessageSheet = 25;
constexpr int kBossBulletSheet = 28;

constexpr int kSeHit = 42;        // "SE/kalvohit.wav"
constexpr int kSeBreak = 43;      // "SE/kalvobrake.wav"
constexpr int kSeCaution = 44;    // "SE/caution.wav"
constexpr int kSeDash = 46;       // "SE/kalvodash.wav"
constexpr int kSeLava = 47;       // "SE/kalvrayougan.wav"
constexpr int kSeDamage = 48;     // "SE/kalvradamage.wav"

constexpr int kBurst = 6;          // at a dash block the lava takes
constexpr int kHitFlash = 10;
constexpr int kPowerUp = 15;       // before a throw, at the wall
constexpr int kRageFlame = 21;
constexpr int32_t kFireBallCode = 36;
constexpr int32_t kDashBlockKind = 16;

constexpr float kReach = 40.0f;    // her body and the shots that hit her
// lavaY is the top of a lava picture 452 px high, so the player is hurt only well below that line,
// near the picture's lower end.
constexpr float kLavaHurts = 420.0f;
constexpr float kLavaBurns = 800.0f;
constexpr float kLavaTakesBlock = 60.0f;
constexpr int kShakeFrames = 240;
constexpr int kRageFrames = 240;
constexpr int kBerserkFrames = 300;
constexpr float kFlightTop = -8.0f;
constexpr float kLavaTop = -160.0f;

// How she hovers and chooses in each round: the speed, the band around the player's height in
// which she holds still, the frames she moves, the frame of the pose change and the frame after
// which she picks one of `attacks` attacks.
struct HoverLook {
    float speed;
    float band;
    float aimBelow;        // she aims this far below her centre when comparing heights
    int lastMove;          // she moves on frames 1 to lastMove
    bool poseEveryFrame;   // pose 2 on every moving frame, or on frame 1 only
    int settleFrame;
    int settlePose;
    int chooseAfter;
    int attacks;
};
// Each row's band is wider than one step of its speed, so she cannot step across it. The attack
// counts 3, 4 and 5 match the attack states that update handles in each round.
constexpr HoverLook kHoverLooks[3] = {
    {2.0f, 3.0f, 30.0f, 100, true, 101, 0, 180, 3},
    {2.0f, 3.0f, 0.0f, 100, false, 100, 2, 140, 4},
    {3.0f, 4.0f, 0.0f, 80, true, 80, 0, 100, 5},
};

// The bomb rain of rounds 2 and 3: bombs from above the player from `first` to before `last`,
// every `period` frames, and the attack's end.
struct RainLook {
    int first, last, period, endAfter;
};
// The end frame is excluded: the first row drops 8 bombs, on frames 160 to 370, and the second 11,
// on frames 200 to 450.
constexpr RainLook kRain[2] = {{160, 400, 30, 549}, {200, 460, 25, 539}};

// Both sizes read as 0 while there is no map.
float mapWidth() { return currentMap ? currentMap->width : 0.0f; }
float mapHeight() { return currentMap ? currentMap->height : 0.0f; }

void effectWithRandomTurn(float x, float y, int kind) {
    const int a = gameRand() * 2;
    spawnEffect(x, y, kind, a, 0);
}

// rage and the berserk phase call this every frame, which sets the count back to 240 each time
// instead of adding to it.
void shake() {
    cCameraState::shakeAmplitude = 1.0f;
    cCameraState::shakeFrames = kShakeFrames;
}

}  // namespace

Boss04::Boss04() = default;

void Boss04::interact() {
    // Tested before the talk starts below, which sets the flag to 1, so being invincible on that
    // very frame or earlier does not cost the bonus.
    if (cKobbel::invincible == 1) bonusKept = 0;

    if (phase == kWaiting) {
        pose = 0;
        // The talk waits until the player stands on the ground. The phase change makes this block
        // run once, and the 80 points are the first round's bar.
        if (cKobbel::onGround == 1) {
            cGameScene::eventMode = 1;
            phase = kTalk;
            bonusKept = 1;
            hitPoints = 80;
            cKobbel::stop();
            cKobbel::pose = 0;
        }
    }

    // Her charge knocks the dash blocks she meets away in a random direction.
    if (state == kCharge) {
        // Blocks already struck are not left out, so one that stays in reach gets a new direction
        // on each frame.
        for (cEnemyObjectBase* o : cObjectManager::stageObjects) {
            if (o->kind != kDashBlockKind) continue;
            const float dx = o->x - x;
            const float dy = o->y - y;
            if (std::sqrt(dx * dx + dy * dy) > o->contactRadius + 30.0f) continue;
            o->state = 1;
            o->param = gameRand() * 2;
        }
    }

    if (phase == kRound1 || phase == kRound2 || phase == kRound3) {
        const float dx = x - cKobbel::x;
        const float dy = y - cKobbel::y;
        distance = std::sqrt(dx * dx + dy * dy);
        // A player in statue form can touch her unharmed.
        if (distance <= kReach && cKobbel::statueForm == 0) cKobbel::damage(1);

        // A hit that empties the round ends the frame's hits on her: the other shots pass, so
        // the rage (and the lava's start at the map's bottom) is never skipped.
        for (cPlayerBullet* s : cObjectManager::playerShots) {
            // Only three kinds of shot hurt her; the others pass without a sound. Two kinds are
            // spent by going inactive, while the stun shot turns into a burst. That new kind is
            // not in the list, so the same shot cannot count again on the next frame.
            if (s->active != 1) continue;
            const float sx = s->x - x;
            const float sy = s->y - y;
            if (std::sqrt(sx * sx + sy * sy) > kReach) continue;
            int points = 0;
            if (s->kind == ShotKind::kDrillEdge) {
                points = 20;
                s->active = 0;
            } else if (s->kind == ShotKind::kStunShot) {
                points = 2;
                s->kind = ShotKind::kBurst;
                s->drawKind = ShotKind::kBurst;
            } else if (s->kind == ShotKind::kExplosion) {
                points = 10;
                s->active = 0;
            } else {
                continue;
            }
            playSoundEffect(kSeDamage);
            if (takeDamage(points)) break;
        }
    }

    // From the second round on the lava matters, through the later rage and her flight as well.
    // rage sets lavaY in the same call that starts this phase, so the level is ready here.
    if (phase >= kRound2) {
        // With the player at y 1000 the lava hurts once lavaY is 580 or less and burns once it is
        // 200 or less. Deep in it both tests hold, the heavier one first.
        if (lavaY <= cKobbel::y - kLavaBurns) cKobbel::damage(10);
        if (lavaY <= cKobbel::y - kLavaHurts) cKobbel::damage(1);
        for (cEnemyObjectBase* o : cObjectManager::stageObjects) {
            // The removed flag keeps a block from giving its burst effect twice.
            if (o->kind != kDashBlockKind || o->removed == 1 || lavaY > o->y - kLavaTakesBlock) continue;
            o->removed = 1;
            effectWithRandomTurn(o->x, o->y, kBurst);
        }
    }
}

// Returns true when the hit empties the bar, which tells interact to stop counting shots. The
// points may end below zero: 2 left and a hit of 20 give -18, which rage and drawBar both treat as
// 0.
bool Boss04::takeDamage(int n) {
    hitPoints -= n;
    spawnEffect(x, y, kHitFlash, 0, 0);
    for (int i = 0; i < 3; ++i) effectWithRandomTurn(x, y, EffectKind::kHitSpark);
    if (hitPoints >= 1) return false;
    effectWithRandomTurn(x, y, EffectKind::kBurstOnce);
    // This relies on the phase after each round's number being its rage, or the berserk phase
    // after round 3. The zeroed timer is what lets rage play its opening sound on frame 1.
    phase += 1;
    timer = 0;
    playSoundEffect(kSeBreak);
    return true;
}

void Boss04::update() {
    // In the rounds the timer is raised before the state runs, so an attack chosen with the timer
    // at 0 starts on frame 1.
    prevState = state;
    switch (phase) {
    case kRound1:
        timer += 1;
        switch (state) {
        case kHover: hover(0); break;
        case kCharge: charge(0); break;
        case kFireballs: fireRing(); break;
        case kBombs: aimedBombs(); break;
        default: break;
        }
        break;
    case kRage1:
        rage(80, kRound2);
        break;
    case kRound2:
        timer += 1;
        // The lava starts at the map's bottom edge and climbs half a pixel a frame, so it needs
        // about 1800 frames of round 2 to rise 900 px. It stands still during the second rage, and
        // round 3 carries on from the level reached, at half the speed.
        if (lavaY >= mapHeight() - 900.0f) lavaY -= 0.5f;
        switch (state) {
        case kHover: hover(1); break;
        case kCharge: charge(1); break;
        case kFireballs: aimedFireballs(); break;
        case kBombs: bombVolley(1); break;
        case kBombRain: bombRain(1); break;
        default: break;
        }
        break;
    case kRage2:
        rage(120, kRound3);
        break;
    case kRound3:
        timer += 1;
        if (lavaY >= mapHeight() - 2100.0f) lavaY -= 0.25f;
        switch (state) {
        case kHover: hover(2); break;
        case kCharge: charge(2); break;
        case kFireballs: spinningFireballs(); break;
        case kBombs: bombVolley(2); break;
        case kBombRain: bombRain(2); break;
        case kBigBomb: bigBomb(); break;
        default: break;
        }
        break;
    case kBerserk:
        timer += 1;
        // Kept at 1 so that a sliver of the bar remains. interact counts no shots in this phase or
        // the next.
        hitPoints = 1;
        shake();
        pose = 4;
        flyUp(0.05f);
        if (timer >= kBerserkFrames) {
            phase = kFlyingOff;
            timer = 0;
        }
        break;
    case kFlyingOff:
        hitPoints = 1;
        flyUp(0.02f);
        pose = 4;
        break;
    default:
        break;
    }
}

void Boss04::flyUp(float accel) {
    // She speeds up until vy reaches about -8, which takes some 160 frames from rest at 0.05 a
    // frame. The lava follows at 0.2 px a frame until it is past the top of the map.
    if (vy > kFlightTop) vy -= accel;
    y += vy;
    if (lavaY > kLavaTop) lavaY -= 0.2f;
}

void Boss04::aimAtPlayer() { aimAngle = cKobbel::angleFrom(x, y); }

void Boss04::moveAlongAim(float step) {
    x += LunaAngle::Cos(aimAngle) * step;
    y += LunaAngle::Sin(aimAngle) * step;
}

// Fireballs from her side that faces the player (from both sides when level).
void Boss04::fireBallsAtPlayerSide(int32_t turn, float speed, int32_t angle) {
    if (cKobbel::x <= x) createEnemy(kFireBallCode, x - 25.0f, y, turn, speed, angle);
    if (x <= cKobbel::x) createEnemy(kFireBallCode, x + 25.0f, y, turn, speed, angle);
}

void Boss04::hover(int round) {
    // round counts from 0 here, as it does in charge, bombVolley and bombRain.
    const HoverLook& h = kHoverLooks[round];
    if (timer >= 1 && timer <= h.lastMove) {
        if (h.poseEveryFrame || timer == 1) pose = 2;
        const float py = cKobbel::y;
        // In round 1 aimBelow makes her settle about 30 px above the player. With the player at
        // 500 she goes down from 470 to 472, then up again to 470, and so on; only if she is
        // within 497 to 503 does she hold still.
        if (y >= py - h.band && y <= py + h.band) {
            vy = 0.0f;
        } else {
            vy = y + h.aimBelow <= py ? h.speed : -h.speed;
        }
        y += vy;
    }
    if (timer == h.settleFrame) pose = h.settlePose;
    // Most attacks return here without resetting the timer. They arrive with it already past this
    // limit, so the next one is chosen on the first hover frame; a full hover follows only where
    // the timer was set back.
    if (timer > h.chooseAfter) {
        // The remainder plus 1 gives 1 to `attacks`, so the attack states must be numbered without
        // gaps, with those of the later rounds last.
        state = gameRand() % h.attacks + 1;
        timer = 0;
    }
}

void Boss04::charge(int round) {
    // This runs on the first frame only, because it moves the timer straight to 20. The block
    // below then starts in the same call and plays the dash sound once.
    if (timer < 11) {
        chargeSide = x <= cKobbel::x ? 6 : 4;
        timer = 20;
        pose = 3;
    }
    if (timer >= 20) {
        if (timer == 20) playSoundEffect(kSeDash);
        vx += chargeSide == 4 ? -0.1f : 0.1f;
        // The map's edges count only after frame 100, so a charge that begins at an edge is not
        // ended at once. From rest she has reached a speed of 8.2 by frame 101.
        if (timer > 100 && (x >= mapWidth() - 80.0f || x <= 0.0f)) {
            vx = 0.0f;
            state = kHover;
            playSoundEffect(kSeHit);
            spawnEffect(x, y, kPowerUp, 0, 0);
            if (round == 0) {
                timer = 0;
                pose = 2;
            } else {
                // Later rounds turn toward the player at once; the hover counts on from 20.
                chargeSide = x <= cKobbel::x ? 6 : 4;
                pose = 3;
                timer = 20;
            }
        }
    }
    // Moved after the edge test, so on the frame of the impact vx is already 0 and she stays where
    // she hit.
    x += vx;
}

void Boss04::fireRing() {
    // The aim is taken on the first two frames and then kept, so she drifts toward where the
    // player was.
    if (timer < 3) {
        aimAtPlayer();
        pose = 2;
    }
    if (timer >= 10 && timer <= 150) {
        pose = 2;
        // Only x changes: she keeps her height and covers at most 282 px in these 141 frames, less
        // the steeper the aim is.
        x += 2.0f * LunaAngle::Cos(aimAngle);
    }
    if (timer == 160) pose = 1;
    // Each of the two volleys sends 12 balls, every one 5461 further round than the last. Level
    // with the player both sides fire, which makes 24.
    if (timer == 180 || timer == 200)
        for (int k = 1; k <= 12; ++k) fireBallsAtPlayerSide(20, 3.0f, 5461 * k);
    if (timer == 260) {
        state = kHover;
        pose = 0;
    }
}

void Boss04::aimedBombs() {
    if (timer < 3) {
        pose = 0;
        aimAtPlayer();
    }
    if (timer >= 10 && timer <= 140) {
        pose = 2;
        x += 1.2f * LunaAngle::Cos(aimAngle);
    }
    if (timer == 160) pose = 1;
    // Each bomb is aimed anew at the moment of the throw, not along the aim used for the drift.
    if (timer == 180 || timer == 270 || timer == 330) {
        aimAtPlayer();
        createEnemy(RavenBombs::kBomb, x, y, 0, 4.0f, aimAngle);
    }
    if (timer == 340) pose = 0;
    if (timer == 390) state = kHover;
}

void Boss04::aimedFireballs() {
    if (timer < 3) aimAtPlayer();
    if (timer >= 10 && timer <= 60) {
        pose = 2;
        moveAlongAim(1.0f);
    }
    if (timer == 60) {
        pose = 1;
        spawnEffect(x, y, kPowerUp, 0, 0);
    }
    // The volleys come on frames 100, 120 and so on to 240, eight in all. The last falls on the
    // frame that ends the attack, because the end is tested after the firing.
    if (timer >= 100 && (timer - 100) % 20 == 0) {
        // The angle is measured from 30 px below her centre, although the balls start at her own
        // height.
        aimAngle = cKobbel::angleFrom(x, y + 30.0f);
        fireBallsAtPlayerSide(0, 6.0f, aimAngle);
    }
    if (timer > 239) state = kHover;
}

void Boss04::spinningFireballs() {
    if (timer < 3) aimAtPlayer();
    if (timer >= 10 && timer <= 60) {
        pose = 2;
        moveAlongAim(1.0f);
    }
    if (timer == 60) {
        pose = 1;
        spawnEffect(x, y, kPowerUp, 0, 0);
    }
    if (timer >= 100 && (timer - 100) % 8 == 0) {
        // The aim is not renewed here: it starts from the angle taken at the beginning and turns
        // by 3333 before each of the 23 volleys. Only the side the balls leave from follows the
        // player.
        aimAngle += 3333;
        fireBallsAtPlayerSide(0, 4.0f, aimAngle);
    }
    if (timer > 279) state = kHover;
}

void Boss04::bombVolley(int round) {
    if (timer < 3) aimAtPlayer();
    if (timer >= 10 && timer <= 90) {
        pose = 2;
        moveAlongAim(1.2f);
    }
    // The last round gives this sign ten frames before the usual one.
    if (round == 2 && timer == 80) spawnEffect(x, y, kPowerUp, 0, 0);
    if (timer == 90) {
        pose = 1;
        spawnEffect(x, y, kPowerUp, 0, 0);
    }
    if (timer == 130) {
        aimAtPlayer();
        // The eight bombs are spread by steps of 8191 counted from the fresh aim at the player,
        // and start 20 px above her centre.
        for (int k = 1; k <= 8; ++k) createEnemy(RavenBombs::kBomb, x, y - 20.0f, 20, 3.0f, aimAngle + 8191 * k);
    }
    if (timer == 250) state = kHover;
}

void Boss04::bombRain(int round) {
    // round must be 1 or 2, since the first round has no rain and no row in kRain.
    const RainLook& r = kRain[round - 1];
    if (timer < 3) aimAtPlayer();
    if (timer >= 10 && timer <= 60) {
        pose = 2;
        moveAlongAim(1.0f);
    }
    if (timer == 80) {
        pose = 1;
        spawnEffect(x, y, kPowerUp, 0, 0);
    }
    if (timer == 100) createEnemy(RavenBombs::kBomb, x, y - 20.0f, 0, 8.0f, -16384);
    if (timer >= r.first && timer < r.last && (timer - r.first) % r.period == 0) {
        // Each bomb falls somewhere from 600 px left to 599 px right of where the player is at
        // that moment, so the rain moves along with him.
        const float bx = cKobbel::x - 600.0f + static_cast<float>(gameRand() % 1200);
        createEnemy(RavenBombs::kBomb, bx, cKobbel::y - 600.0f, 0, 8.0f, 16384);
    }
    if (timer > r.endAfter) {
        state = kHover;
        // Unlike most attacks this one resets the timer, so she hovers for the full time
        // afterwards.
        timer = 0;
    }
}

void Boss04::bigBomb() {
    if (timer < 3) aimAtPlayer();
    if (timer >= 10 && timer <= 70) {
        pose = 1;
        moveAlongAim(1.2f);
    }
    if (timer == 80) {
        pose = 1;
        spawnEffect(x, y, kPowerUp, 0, 0);
    }
    if (timer == 120) {
        // Aimed again here because the first aim was only for the approach, and the player has had
        // some 120 frames to move.
        aimAtPlayer();
        createEnemy(RavenBombs::kBigBomb, x, y, 0, 4.0f, aimAngle);
    }
    if (timer == 200) state = kHover;
}

// Between rounds: the bar refills a point a frame to one above `refillFrom` while the screen
// shakes; the next round starts on frame 240 (the first rage also lets the lava in).
void Boss04::rage(int refillFrom, int nextPhase) {
    // An overshoot is dropped first, so the refill always starts from 0. It takes 81 frames to
    // reach 81 before round 2 and 121 to reach 121 before round 3, both well inside the 240
    // frames.
    if (hitPoints < 1) hitPoints = 0;
    if (hitPoints <= refillFrom) hitPoints += 1;
    shake();
    timer += 1;
    if (timer == 1) {
        playSoundEffect(kSeCaution);
        pose = 4;
    }
    // The timer is left at 240, so the first hover of the new round is already past its limit and
    // picks an attack at once.
    if (timer >= kRageFrames) {
        pose = 0;
        state = kHover;
        phase = nextPhase;
        if (nextPhase == kRound2) lavaY = mapHeight();
        playSoundEffect(kSeLava);
    }
}

void Boss04::draw() {
    animCounter += 1;

    if (phase == kTalk) {
        playBoss04IntroTalk();
        // She flies in during the talk: 110 drawn frames take her 330 px left and 220 px down.
        counter += 1;
        if (counter < 111) {
            x -= 3.0f;
            y += 2.0f;
        }
    }
    if (phase == kRound1) cGameScene::eventMode = 0;

    if (phase >= kRound1 && phase <= kRound3) drawPointerFromAfar();

    drawBody();
    if (phase >= kRound2) drawLava();

    // Between the two limits the step keeps its sign, so the value swings: from 222 it goes to
    // 224, turns, falls to 140 and turns again. The bar and the lava's upper part take their alpha
    // from it.
    if (pulse < 141) pulseStep = 2;
    if (pulse > 222) pulseStep = -2;
    pulse += pulseStep;
    drawBar();

    if (phase == kBerserk) {
        if (messageStep < 20) messageStep += 1;
        // The result is negative and its low byte is what counts: step 1 gives -115, read as 141,
        // and step 20 gives -1, read as 255. The window thus fades in from about half strength
        // over 20 frames.
        const uint32_t alpha = static_cast<uint32_t>(6 * messageStep - 121) & 0xFFu;
        drawSprite(kMessageSheet, RectF{0, 0, 550, 114}, RectF{50, 350, 550, 114}, kDepth, (alpha << 24) | 0xFFFFFFu);
        effectWithRandomTurn(x, y, kRageFlame);
        if (messageStep >= 11) drawText("うわ！暴走した！？\n捕まえないと！", 120, 380, kDepth);
    }
}

void Boss04::drawBody() {
    // Poses 0 to 2 turn toward the player, while the charge in pose 3 looks the way she moves.
    const bool left = cKobbel::x < x;  // the right-facing cell when level
    RectF src{0, 0, 80, 80};
    if (pose >= 0 && pose <= 2) {
        // The counter is not reset when the pose changes, so each branch wraps it at its own
        // length before working out the cell.
        if (animCounter > 35) animCounter = 0;
        src.x = static_cast<float>((animCounter / 12 + (left ? 0 : 3)) * 80);
        src.y = static_cast<float>(pose * 80);
    } else if (pose == 3) {
        if (animCounter > 11) animCounter = 0;
        src.x = static_cast<float>((animCounter / 6 + (vx <= 0.0f ? 0 : 2)) * 80);
        src.y = 240;
    } else if (pose == 4) {
        if (animCounter > 7) animCounter = 0;
        src.x = static_cast<float>((animCounter / 4) * 80);
        src.y = 320;
        effectWithRandomTurn(x, y, kRageFlame);
    } else {
        return;
    }
    drawSprite(kBossSheet, src, RectF{x - cCameraState::x - 40.0f, y - cCameraState::y - 40.0f, 80, 80}, kDepth,
               0xFFFFFFFFu);
}

void Boss04::drawLava() {
    // The lava is stacked from strips that must meet: the top picture is 452 px high and the body
    // below it 460, so the third strip starts at 912. That one is added only once the player is
    // 612 px or more below lavaY.
    const float top = lavaY - cCameraState::y;
    drawSpriteRotated(kBossBulletSheet, RectF{452, 60, 50, 452}, RectF{0, top, 640, 452}, kDepth, 0, 0.0f, 0.0f,
                      whiteAlpha(pulse));
    const RectF body{452, 475, 50, 5};
    drawSpriteRotated(kBossBulletSheet, body, RectF{0, top + 452.0f, 640, 460}, kDepth, 0, 0.0f, 0.0f, 0xCDFFFFFFu);
    if (cKobbel::y >= lavaY + 612.0f)
        drawSpriteRotated(kBossBulletSheet, body, RectF{0, top + 912.0f, 640, 860}, kDepth, 0, 0.0f, 0.0f,
                          0xCDFFFFFFu);
}

// The bar from her construction on, 2 px a point (an emptied round's overshoot draws none).
void Boss04::drawBar() {
    // At 2 px a point a bar of 80 points is 160 px wide. Source and target share the width, so the
    // picture is cut off and not squeezed.
    const float w = static_cast<float>(2 * (hitPoints > 0 ? hitPoints : 0));
    drawSprite(kBossSheet, RectF{312, 497, w, 15}, RectF{408, 19, w, 15}, kDepth, whiteAlpha(pulse));
    drawSprite(kBossSheet, RectF{301, 465, 211, 32}, RectF{400, 5, 211, 32}, kDepth, 0xFFFFFFFFu);
}

// As with the other boss, the caller receives a new object that nothing here deletes.
cBossBase* create_Boss04() { return new Boss04(); }

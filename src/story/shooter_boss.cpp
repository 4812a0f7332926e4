// The shooting stage's boss and the staff roll that follows her.
#include "story/shooter_boss.h"

#include <algorithm>
#include <cmath>

#include "base/game_rand.h"
#include "frame/resources.h"
#include "kit/angle.h"
#include "kit/sound.h"
#include "objects/enemy_base.h"
#include "objects/raven_bombs.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/enemy_bullet_base.h"
#include "stage/factories.h"
#include "stage/factory_makers.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"

namespace {

constexpr float kDepth = 32767.0f;
constexpr int kBossSheet = 16;
constexpr int kRavenBomb = RavenBombs::kBomb;
constexpr int kLavaPillar = RavenBombs::kPillar;
constexpr int kMegaBomb = RavenBombs::kMegaBomb;
constexpr int kLifeItem = 103;
constexpr int kSmallPlate = 91;
constexpr int kLargePlate = 92;
constexpr int kSeWorldDecide = 41;  // "SE/worlddecide.wav"
constexpr int kSeBrake = 43;        // "SE/kalvobrake.wav"
constexpr int kSeCaution = 44;      // "SE/caution.wav"
constexpr int kSeDamage = 48;       // "SE/kalvradamage.wav"
constexpr int kNoPlateEscaped = 5;  // the achievement for breaking every plate
// Distance in pixels at which both her touch and a shot count; interact uses this, not the
// constructor's contactRadius.
constexpr float kReach = 40.0f;
// Must leave room for the refill in updatePause: from 1 point at one per frame the bar is full
// after 100 of these 120 frames, so a pause shorter than that would open the round with fewer
// points.
constexpr int kPauseFrames = 120;
constexpr int kLastRoundFrames = 1210;

void playSe(int index) {
    // The range test has to come first, because the table is read with the same index. An index
    // outside the table or a sound without a handle plays nothing.
    if (index >= 0 && index < kSeHandleCount && seHandleTable[index] != LunaSound::kNone)
        LunaSound::Play(seHandleTable[index], 0);
}

bool within(float ax, float ay, float bx, float by, float d) {
    const float dx = ax - bx;
    const float dy = ay - by;
    return std::sqrt(dx * dx + dy * dy) <= d;
}

// Every stage object goes, each with a spark where it was, and every bullet goes out.
void clearTheSky() {
    // Both loops only set flags, so neither list changes its length here while it is walked.
    for (cEnemyObjectBase* o : cObjectManager::stageObjects) {
        o->removed = 1;
        spawnEffect(o->x, o->y, EffectKind::kHitSpark, 0, 0);
    }
    for (cEnemyBulletBase* b : cObjectManager::enemyBullets) b->active = 0;
}

// The ring volleys of the idle state: at a fixed frame of a round, n bullets around her.
struct Volley {
    int round, frame, count, spacing, angleStep;
    float speed, accel;
};
// Count times spacing comes to about one turn of 65536 units: 24 * 2730 = 65520 and 32 * 2047 =
// 65504. Change the two together or the ring gets a gap or an overlap. The frames stay below 90,
// where idle picks an attack and the timer starts over.
constexpr Volley kVolleys[] = {
    {1, 30, 24, 2730, 30, 3.0f, 0.01f},  {2, 30, 24, 2730, 30, 3.0f, 0.01f}, {2, 70, 32, 2047, -70, 4.0f, 0.01f},
    {3, 30, 24, 2730, 30, 4.0f, 0.01f},  {3, 50, 32, 2047, -70, 3.0f, 0.01f}, {3, 70, 32, 2047, 80, 7.0f, 0.01f},
};

// Dive and rain by round: the pose, the frame of the shrinking ring, the rain's period and span,
// and the frame the attack ends.
struct Dive {
    int effectFrame, rainEvery, rainFrom, rainTo, end;
};
// Indexed by round, so entry 0 is only a filler. In round 1 a bomb falls on each multiple of 25
// from 100 to 460, that is at 100, 125 and so on up to 450, 15 bombs in all.
constexpr Dive kDives[4] = {{}, {80, 25, 100, 460, 500}, {50, 20, 50, 380, 500}, {50, 17, 60, 400, 540}};

bool everyPeriod(int t, int period) { return t % period == 0; }

}  // namespace

// Each entry is frame, code, y and picture. updateStaffRoll compares the frame for equality with a
// timer that has already advanced to 1 on its first call, so an entry with frame 0 would not
// appear. The order of the entries does not matter.
const Boss04STG::Plate Boss04STG::kPlates[40] = {
    {40, kLargePlate, 240, 0},    {120, kSmallPlate, 100, 0},   {240, kSmallPlate, 240, 12},  {360, kSmallPlate, 380, 15},
    {600, kSmallPlate, 180, 1},   {720, kSmallPlate, 320, 18},  {960, kSmallPlate, 180, 2},   {1080, kSmallPlate, 320, 17},
    {1320, kSmallPlate, 100, 23}, {1440, kSmallPlate, 240, 15}, {1560, kSmallPlate, 380, 12}, {1800, kSmallPlate, 100, 3},
    {1920, kSmallPlate, 240, 16}, {2040, kSmallPlate, 380, 25}, {2280, kSmallPlate, 180, 4},  {2400, kSmallPlate, 320, 21},
    {2640, kSmallPlate, 180, 5},  {2760, kSmallPlate, 320, 13}, {3000, kSmallPlate, 180, 6},  {3120, kSmallPlate, 320, 24},
    {3360, kSmallPlate, 180, 7},  {3480, kSmallPlate, 320, 15}, {3720, kSmallPlate, 180, 8},  {3840, kSmallPlate, 320, 12},
    {4080, kSmallPlate, 180, 9},  {4200, kSmallPlate, 320, 30}, {4440, kSmallPlate, 180, 11}, {4560, kSmallPlate, 320, 27},
    {4800, kSmallPlate, 100, 26}, {4920, kSmallPlate, 200, 29}, {5040, kSmallPlate, 300, 32}, {5160, kSmallPlate, 400, 31},
    {5400, kSmallPlate, 100, 10}, {5520, kSmallPlate, 200, 16}, {5640, kSmallPlate, 300, 14}, {5760, kSmallPlate, 400, 20},
    {5880, kSmallPlate, 200, 19}, {6000, kSmallPlate, 300, 22}, {6120, kSmallPlate, 400, 28}, {6480, kLargePlate, 240, 1},
};

Boss04STG::Boss04STG() {
    cutInX = 640.0f;
    halfWidth = 30;
    halfHeight = 30;
    contactRadius = 30;
}

// ---- hits ------------------------------------------------------------------------------------

void Boss04STG::interact() {
    // In the pauses (phases 3, 5 and 7) and from the sinking on she neither hurts the player nor
    // takes hits, so the refilling bar cannot be shot down again.
    if (phase != kRound1 && phase != kRound2 && phase != kRound3 && phase != kLastRound) return;
    if (within(x, y, cKobbel::x, cKobbel::y, kReach)) cKobbel::damage(1);
    // A shot is not used up: it counts once in every frame it stays within reach.
    const int roundOf = phase;
    for (const cPlayerBullet* shot : cObjectManager::playerShots) {
        if (shot->active == 1 && within(x, y, shot->x, shot->y, kReach)) takeHit();
        // The hit that ends a round ends the frame's hits.
        if (phase != roundOf) break;
    }
}

void Boss04STG::takeHit() {
    // Smaller steps make the later rounds longer. Round 1 takes about 1000 hits (100 / 0.1), round
    // 2 about 1260 (101 / 0.08), round 3 about 1680 (101 / 0.06) and the last round about 1010.
    // The 101 is where updatePause stops refilling.
    hitPoints -= phase == kRound2 ? 0.08f : phase == kRound3 ? 0.06f : 0.1f;
    if (timer % 3 == 0) playSe(kSeDamage);
    spawnEffect(x, y, 10, 0, 0);
    for (int i = 0; i < 3; ++i) {
        const int a = gameRand() * 2;
        spawnEffect(x, y, EffectKind::kHitSpark, a, 0);
    }

    if (phase <= kRound3 && hitPoints <= 0.0f) {
        // The round is over; the state is kept, so the next round opens with its own form of
        // the attack that was running.
        hitPoints = 1.0f;
        timer = 0;
        phase += 1;
        playSe(kSeBrake);
        clearTheSky();
        const int a = gameRand() * 2;
        spawnEffect(x, y, EffectKind::kBurstOnce, a, 0);
        // Created after clearTheSky, so that the clearing cannot mark the item as removed along
        // with the rest.
        createEnemy(kLifeItem, x, y, 0, 1.0f, 0);
    } else if (phase == kLastRound && hitPoints <= 0.0f) {
        timer = 0;
        phase = kSinking;
        clearTheSky();
        playSe(kSeBrake);
        const int a = gameRand() * 2;
        spawnEffect(x, y, EffectKind::kBurstEmitter, a, 0);
    }
}

// ---- the frame -------------------------------------------------------------------------------

void Boss04STG::update() {
    // The phase runs 0, 2, then 3 to 9, then 12 and 13. Even numbers from 2 to 6 are rounds and
    // the odd number after each is its pause; takeHit and updatePause rely on this when they add 1
    // to move on.
    switch (phase) {
    case kStart:
        phase = kRound1;
        hitPoints = 100.0f;
        break;
    case kRound1: case kRound2: case kRound3:
        updateRound();
        break;
    case kRound1 + 1: case kRound2 + 1: case kRound3 + 1:
        updatePause();
        break;
    case kLastRound:
        updateLastRound();
        break;
    case kSinking:
        timer += 1;
        // Set before the first plate is sent, so the staff roll begins with the bonus intact and
        // its end only has to look whether it is still 1.
        bonusKept = 1;
        pose = 0;
        if (y <= 600.0f) {
            y += 2.0f;
        } else {
            phase = kStaffRoll;
            timer = 0;
        }
        break;
    case kStaffRoll:
        updateStaffRoll();
        break;
    case kHandOver:
        // Nothing here leaves this phase, so the same request is written again in each frame until
        // the stage changes.
        cStageState::startX = 50.0f;
        cStageState::startY = 980.0f;
        cStageState::world = 4;
        cStageState::map = 20;
        cStageState::changeRequested = 1;
        cCameraState::resetPan();
        cGameScene::eventMode = 0;
        break;
    default:
        break;
    }
}

void Boss04STG::updateRound() {
    timer += 1;
    // Phases 2, 4 and 6 give rounds 1, 2 and 3, the number that the tables and attacks are indexed
    // by.
    const int round = phase / 2;
    // The idle state that picks an attack runs the attack's first frame at once, with t = 0;
    // an attack that ends hands back to idle on the next frame.
    for (int pass = 0; pass < 2; ++pass) {
        const int picked = state;
        const int t = timer;
        switch (state) {
        case 0: idle(round, t); break;
        case 1: sweep(round, t); break;
        case 2: bombRings(round, t); break;
        case 3:
            if (round == 1) diveAndRain(round, t);
            else lavaPillars(round, t);
            break;
        case 4:
            if (round == 2) diveAndRain(round, t);
            else if (round == 3) {
                // On its last frame lavaPillars has already gone back to idle and returns false;
                // the second attack must then be skipped, or it would act on the old t after the
                // state was reset.
                if (lavaPillars(round, t)) diveAndRain(round, t);
            } else backToIdle();
            break;
        // Two of round 3's six numbers lead here, so the mega bomb comes up twice as often as any
        // other attack of that round.
        case 5: case 6:
            if (round == 3) {
                if (lavaPillars(round, t)) megaBomb(t);
            } else backToIdle();
            break;
        default:
            // A state this round has no attack for.
            backToIdle();
            break;
        }
        if (picked != 0 || state == 0) break;
    }
}

void Boss04STG::idle(int round, int t) {
    pose = 0;
    // She follows the player's height at one pixel a frame. At equal height she still moves, up by
    // one, so she trembles around the player's line and does not stand still.
    vy = cKobbel::y > y ? 1.0f : -1.0f;
    y += vy;
    for (const Volley& v : kVolleys) {
        if (v.round != round || v.frame != t) continue;
        ringAngle = gameRand();
        for (int k = 1; k <= v.count; ++k)
            spawnEnemyBullet(x, y, ringAngle + k * v.spacing, v.angleStep, v.speed, v.accel);
    }
    if (t >= 90) {
        const int attacks = round == 1 ? 3 : round == 2 ? 4 : 6;
        // Gives 1 to 3, 1 to 4 or 1 to 6. The range only grows from round to round, so a state
        // kept over a pause still has an attack in the next round.
        state = gameRand() % attacks + 1;
        timer = 0;
    }
}

void Boss04STG::sweep(int round, int) {
    // The timer marks the stages of the sweep here and is rewritten on the way, which is why the
    // member is used and the t argument is left unnamed. Below 200 is the single opening step, 200
    // to 599 the flight left, and above 600 the return.
    if (x <= 740.0f && timer < 200) {
        pose = 2;
        x += 3.0f;
        timer = 200;
    }
    if (timer >= 200 && timer < 600) {
        pose = 3;
        // Speed builds up a little each frame. From x 563 at 0.05 a frame she needs about 163
        // frames to pass -100, well before the timer could reach 600 by itself.
        vx -= round == 1 ? 0.05f : 0.06f;
        if (round == 1 && vx < 0.0f && timer % 2 == 0) {
            const int a = gameRand() * 2;
            spawnEnemyBullet(x, y, a, 0, 0.5f, 0.01f);
        } else if (round == 2 && vx < 0.0f) {
            const int a = gameRand() * 2;
            spawnEnemyBullet(x, y, a, 0, 0.3f, 0.005f);
        } else if (round == 3 && timer % 2 == 0) {
            const int fromY = gameRand() % 500;
            spawnEnemyBullet(640.0f, static_cast<float>(fromY), 0, 0, -1.0f, -0.003f);
        }
    }
    if (x <= -100.0f && timer < 600) {
        timer = 600;
        vx = 0.0f;
    }
    if (x <= 560.0f && timer > 600) {
        vx = 4.0f;
        pose = round == 3 ? 2 : 0;
    }
    // Back at her post: vx must be zero before idle, which does not touch it, and a later sweep
    // builds on whatever value it finds.
    if (x >= 560.0f && timer > 600) {
        vx = 0.0f;
        backToIdle();
    }
    x += vx;
}

void Boss04STG::bombRings(int round, int t) {
    pose = 1;
    static constexpr float kSpeedA[4] = {0.0f, 3.0f, 2.0f, 5.0f};
    static constexpr float kSpeedB[4] = {0.0f, 3.0f, 4.0f, 7.0f};
    if (t == 30) {
        ringAngle = gameRand();
        for (int k = 1; k <= 16; ++k) createEnemy(kRavenBomb, x, y - 20.0f, 20, kSpeedA[round], ringAngle + k * 4095);
    }
    if (t == (round == 3 ? 90 : 110)) {
        // The second ring is aimed: 18 * 3640 = 65520 is nearly a full turn, so its last bomb
        // leaves almost exactly towards the player. The first ring starts from a random angle.
        ringAngle = cKobbel::angleFrom(x, y);
        for (int k = 1; k <= 18; ++k) createEnemy(kRavenBomb, x, y - 20.0f, 20, kSpeedB[round], ringAngle + k * 3640);
    }
    if (t >= (round == 1 ? 180 : 160)) backToIdle();
}

void Boss04STG::diveAndRain(int round, int t) {
    const Dive& d = kDives[round];
    if (round == 1 || (round == 2 && t <= 2)) pose = 2;
    if (round == 3 || (round == 2 && t >= d.effectFrame)) pose = 1;
    // The aim is fixed in the first frames and then followed from frame 10 to 60, so the player
    // can move out of it. Only y changes, by at most one pixel a frame.
    if (t <= 2) aimAngle = cKobbel::angleFrom(x, y);
    if (t >= 10 && t <= 60) y += LunaAngle::Sin(aimAngle);
    if (t == d.effectFrame) {
        spawnEffect(x, y, 15, 0, 0);
        pose = 1;
    }
    if (t >= d.rainFrom && t <= d.rainTo && everyPeriod(t, d.rainEvery)) {
        const int r = gameRand();
        createEnemy(kRavenBomb, cKobbel::x - 600.0f + static_cast<float>(r % 1200), cKobbel::y - 600.0f, 0, 8.0f,
                    16384);
    }
    if (t >= d.end) backToIdle();
}

// The pillars rise from the right and strike further left each time; true while the state goes
// on after them.
bool Boss04STG::lavaPillars(int round, int t) {
    pose = 1;
    // Round 2 places pillars at x 720, 600, 480 and so on to -120 for t = 0, 40, 80 up to 280. A
    // state carried over a pause starts at t = 1 and so misses the one at 720.
    if (everyPeriod(t, round == 2 ? 40 : 30))
        createEnemy(kLavaPillar, static_cast<float>(720 - 3 * t), 480.0f, 0, 0.0f, 0);
    if (t > 280) {
        backToIdle();
        return false;
    }
    return true;
}

void Boss04STG::megaBomb(int t) {
    pose = 1;
    aimAngle = cKobbel::angleFrom(x, y);
    y += LunaAngle::Sin(aimAngle);
    if (t % 3 == 0 && t <= 120) {
        const int fromY = gameRand() % 500;
        spawnEnemyBullet(-10.0f, static_cast<float>(fromY), 0, 0, 0.5f, 0.008f);
    }
    if (t == 60) createEnemy(kMegaBomb, x, y, 0, 2.0f, 0);
    // The timer is kept: the next idle frame is already past 90 and picks again at once.
    if (t >= 220) state = 0;
}

void Boss04STG::updatePause() {
    timer += 1;
    if (phase == kRound2 + 1) pose = 0;
    if (phase == kRound3 + 1) pose = 4;
    // Back to her post at x 560.
    if (x <= 560.0f) vx = 3.0f;
    if (x >= 560.0f) vx = -3.0f;
    // The band is 6 pixels wide and a step is 3, so she cannot jump over it and swing back and
    // forth around 560.
    if (x >= 557.0f && x <= 563.0f) vx = 0.0f;
    x += vx;
    if (timer >= kPauseFrames) {
        phase += 1;
        timer = 0;
    }
    if (hitPoints <= 100.0f) hitPoints += 1.0f;
}

void Boss04STG::updateLastRound() {
    timer += 1;
    const int t = timer;
    pose = 4;
    const int a = gameRand() * 2;
    spawnEffect(x, y, 21, a, 0);
    if (t == 1) playSe(kSeCaution);
    if (t == 810 || t == 1010) {
        for (int k = 1; k <= 64; ++k) createEnemy(kRavenBomb, x, y - 20.0f, 20, 5.0f, ringAngle + k * 1023);
    }
    // One hit, or the time running out, loses the game.
    if (t >= kLastRoundFrames || cKobbel::invincible == 1) {
        cKobbel::life -= 10;
        cKobbel::damage(10);
        cGameScene::gameOver = 1;
    }
}

void Boss04STG::updateStaffRoll() {
    timer += 1;
    const int t = timer;
    if (cSaveData::storyProgress <= 4) cSaveData::storyProgress = 4;
    if (t % 9 == 0) {
        const int spin = gameRand() % 10000 + 8000;
        const int fromX = gameRand() % 640;
        spawnEffect(static_cast<float>(fromX), -20.0f, 16, spin, 0);
    }
    for (const Plate& p : kPlates) {
        if (p.frame != t) continue;
        const bool large = p.code == kLargePlate;
        createEnemy(p.code, large ? 880.0f : 800.0f, static_cast<float>(p.y), p.picture, large ? 3.0f : 2.0f, 32768);
    }
    // The last plate starts at frame 6480 from x 880 with speed 3, which leaves it 480 frames to
    // cross the screen before the bonus is read.
    if (t >= kStaffRollFrames) {
        phase = kHandOver;
        if (bonusKept == 1) {
            playSe(kSeWorldDecide);
            cSaveData::achievements[kNoPlateEscaped] = 1;
        }
    }
}

// ---- the picture -----------------------------------------------------------------------------

void Boss04STG::draw() {
    animCounter += 1;
    if (phase == kRound1) cGameScene::eventMode = 0;

    // Stays negative for a pose outside 0 to 4, and then nothing is drawn. Where both comparisons
    // below hold, at equal x or zero vx, the second one wins and she faces right.
    float sx = -1.0f;
    if (pose >= 0 && pose <= 2) {
        if (animCounter >= 36) animCounter = 0;
        const float f = static_cast<float>(animCounter / 12) * 80.0f;
        if (cKobbel::x <= x) sx = f;
        if (cKobbel::x >= x) sx = f + 240.0f;
    } else if (pose == 3) {
        if (animCounter >= 12) animCounter = 0;
        const float f = static_cast<float>(animCounter / 6) * 80.0f;
        if (vx <= 0.0f) sx = f;
        if (vx >= 0.0f) sx = f + 160.0f;
    } else if (pose == 4) {
        if (animCounter >= 8) animCounter = 0;
        sx = static_cast<float>(animCounter / 4) * 80.0f;
        const int a = gameRand() * 2;
        spawnEffect(x, y, 21, a, 0);
    }
    if (sx >= 0.0f) {
        const RectF src{sx, static_cast<float>(pose * 80), 80, 80};
        const RectF dst{x - cCameraState::x - 40.0f, y - cCameraState::y - 40.0f, 80, 80};
        drawSprite(kBossSheet, src, dst, kDepth, 0xFFFFFFFFu);
    }

    if (phase <= kLastRound) {
        if (barAlpha <= 100) barAlphaStep = 3;
        if (barAlpha >= 253) barAlphaStep = -3;
        barAlpha += barAlphaStep;
        // Two pixels a point: 100 points give 200 pixels. The lower limit keeps a negative width
        // out of the source and target rectangles.
        const float w = std::max(0.0f, 2.0f * hitPoints);
        drawSprite(kBossSheet, RectF{312, 497, w, 15}, RectF{408, 19, w, 15}, kDepth, whiteAlpha(barAlpha));
        drawSprite(kBossSheet, RectF{301, 465, 211, 32}, RectF{400, 5, 211, 32}, kDepth, 0xFFFFFFFFu);
    }
}

cBossBase* create_Boss04STG() { return new Boss04STG(); }

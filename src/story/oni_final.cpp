// The oni's final round and the extra ending. In the final round she moves to the middle of her
// arena and fires five rounds of turning bullet spirals; each round won is followed by a step in
// which she takes two of the player's tools (and with the first and the last a stock count,
// kept aside) and sweeps part of the map clean. The ending, played by her draw, gives all of it
// back, records the clear and returns to the title.
#include "base/game_rand.h"
#include "frame/key_config.h"
#include "frame/resources.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/factories.h"
#include "stage/game_scene.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "story/dialogue_scenes.h"
#include "story/oni_boss.h"
#include "story/oni_boss_parts.h"
#include "story/talk_window.h"

using namespace OniBoss;

namespace {

constexpr int32_t kSmallBullet = 107;
constexpr int32_t kLongBullet = 108;
constexpr int32_t kBigBullet = 109;

// Which frames of a cycle fire: the listed frames, or every multiple of `every`.
struct Frames {
    int32_t every;
    // Up to five frames. A 0 marks an unused slot, so frame 0 itself cannot be listed.
    int32_t list[5];
    bool has(int32_t t) const {
        // A positive `every` wins over the list. Frame 0 then counts too: with 8, shots fall on 0,
        // 8, 16 and so on.
        if (every > 0) return t % every == 0;
        for (int32_t f : list)
            if (f != 0 && f == t) return true;
        return false;
    }
};

struct Volley {
    Frames frames;
    float speed;
    // Angles run 65536 to a full turn, so 32768 sends the long bullets opposite the small ones and
    // 9000 leads them by about 49 degrees.
    int32_t turn;  // added to the spiral's angle
};

struct BulletRound {
    // Added on each call, whether or not anything fires. Round one fires every 10 frames with a
    // step of 800, so neighbouring shots lie 8000 apart, about 44 degrees.
    int32_t angleStep;
    int32_t cycle;
    Volley small, longs;
    int32_t bigFrame;  // 0: none
    Frames sound;
};

constexpr Frames kNone{0, {0, 0, 0, 0, 0}};
constexpr Frames kThree{0, {10, 20, 30, 0, 0}};
constexpr Frames kFive{0, {15, 18, 21, 24, 27}};

// The five rounds, by state 1, 3, 5, 7, 9.
constexpr BulletRound kRounds[5] = {
    {800, 40, {kThree, 3.0f, 0}, {kNone, 0.0f, 0}, 0, kThree},
    {1600, 40, {{0, {15, 20, 25, 0, 0}}, 1.7f, 0}, {{0, {20, 30, 40, 0, 0}}, 2.0f, 9000}, 0,
     {0, {15, 20, 25, 30, 40}}},
    {870, 55, {kFive, 1.6f, 0}, {kFive, 2.0f, 32768}, 0, kFive},
    {1270, 390, {{8, {}}, 2.0f, 0}, {{15, {}}, 3.0f, 32768}, 170, kNone},
    {650, 390, {{8, {}}, 2.5f, 0}, {{8, {}}, 2.5f, 32768}, 170, {8, {}}},
};

enum class Sweep { Nothing, Harmful, AllButHidden, SolidTiles };
enum class Stock { None, ReturnItems, HealItems };

// An offset from the camera's corner, so the effects land in view wherever the camera stands.
struct Point {
    float x, y;
};

// The four tool-taking steps, by state 2, 4, 6, 8.
struct TakingStep {
    float cap;  // her hit points rise to just above it while the step waits
    Point effects[2];
    int effectCount;
    int tools[2];
    // Only this many entries of `tools` are read. The last step lists tool 1 twice but counts one,
    // the second entry being filler.
    int toolCount;
    Stock stock;
    int resetTools[2];  // the current tool is set to 0 when it is one of these
    Sweep sweep;
};

constexpr TakingStep kSteps[4] = {
    {70.0f, {{580, 30}, {0, 0}}, 1, {9, 6}, 2, Stock::ReturnItems, {4, 6}, Sweep::Nothing},
    {80.0f, {{10, 10}, {110, 10}}, 2, {3, 5}, 2, Stock::None, {5, 6}, Sweep::Harmful},
    {80.0f, {{470, 30}, {580, 30}}, 2, {7, 2}, 2, Stock::None, {5, 6}, Sweep::AllButHidden},
    {20.0f, {{30, 30}, {140, 30}}, 2, {1, 1}, 1, Stock::HealItems, {1, 1}, Sweep::SolidTiles},
};

constexpr int32_t kHiddenBlockKind = 31;
// The box that ends the approach is 6 px by 8 px, wider than her step of 2 px a frame, so she
// cannot jump across it.
constexpr float kCentreLeft = 1754.0f, kCentreRight = 1760.0f;
constexpr float kCentreTop = 3196.0f, kCentreBottom = 3204.0f;

void fire(int32_t code, float x, float y, float speed, int32_t direction) {
    // Wraps the sum of spiral angle and turn back into one circle: 60000 + 32768 = 92768 becomes
    // 27232. The unsigned cast keeps the masking well defined for negative angles as well.
    createEnemy(code, x, y, 0, speed, static_cast<int32_t>(static_cast<uint32_t>(direction) & 0xFFFFu));
}

void screen(int slot, float sx, float sy, float w, float h, uint32_t argb) {
    drawSprite(slot, RectF{sx, sy, w, h}, RectF{0, 0, 640, 480}, kDepth, argb);
}
void whiteBackdrop(float size, uint32_t argb) { screen(kWhiteSheet, 40, 0, size, size, argb); }

bool itemPressed() { return (cInputState::pressed & Button::ITEM) != 0; }

}  // namespace

// A state machine: 0 flies her to the centre, odd states shoot, even states take tools, 10 starts
// the ending. The bullet rounds never advance `state` themselves, so they have no time limit here;
// the taking steps do advance it.
void Boss05::updateFinalRound() {
    if (state == 0) {
        bodyAlpha = 20;
        vulnerable = 0;
        pose = 2;
        if (timer % 10 == 0) burst(x, y, kGhostEffect);
        // Between the two x limits neither test fires and vx keeps its value. Between the two y
        // limits both fire and the later one, upward, wins. She therefore keeps moving on an axis
        // that is already inside until both are inside on the same frame.
        if (x < kCentreLeft) vx = 2.0f;
        if (x > kCentreRight) vx = -2.0f;
        if (y < kCentreBottom) vy = 2.0f;
        if (y > kCentreTop) vy = -2.0f;
        x += vx;
        y += vy;
        if (x >= kCentreLeft && x <= kCentreRight && y >= kCentreTop && y <= kCentreBottom) {
            state = 1;
            timer = 0;
        }
        return;
    }
    if (state >= 1 && state <= 9 && state % 2 == 1) {
        finalRoundBullets();
        return;
    }
    if (state >= 2 && state <= 8) {
        finalRoundStep();
        return;
    }
    if (state == kFinalEnd) {
        // The ending counts its draws from here, and its white sheet is loaded on the draw that
        // finds exactly 1, so a leftover count would skip the load.
        counter = 0;
        vulnerable = 0;
        phase = kEndingWhiteOut;
    }
}

void Boss05::finalRoundBullets() {
    // Odd states map to rows: 1 gives 0, 5 gives 2, 9 gives 4. An even state must not get here.
    const BulletRound& r = kRounds[(state - 1) / 2];
    aimAngle += r.angleStep;
    if (aimAngle > 65536) aimAngle -= 65536;
    bodyAlpha = 255;
    vulnerable = 1;
    const int32_t t = timer;
    if (r.small.frames.has(t)) fire(kSmallBullet, x, y, r.small.speed, aimAngle + r.small.turn);
    if (r.longs.frames.has(t)) fire(kLongBullet, x, y, r.longs.speed, aimAngle + r.longs.turn);
    // The big bullet ignores the spiral and takes its own angle from cKobbel::angleFrom. Only the
    // last two rounds have one, at frame 170 of 390.
    if (r.bigFrame != 0 && t == r.bigFrame)
        fire(kBigBullet, x, y, 3.0f, cKobbel::angleFrom(x, y));
    if (r.sound.has(t)) playSoundEffect(kSeShot);
    // Restarted after the firing tests, so a shot listed on the cycle's last frame still goes out,
    // such as round two's long bullet at 40.
    if (t >= r.cycle) timer = 0;
}

void Boss05::finalRoundStep() {
    const int n = state / 2;  // the step's number, 1 to 4
    const TakingStep& s = kSteps[n - 1];
    vulnerable = 0;
    refill(s.cap);
    // Until frame 90 the step only shields and refills her. The rest runs once, because it ends by
    // moving `state` on.
    if (timer < 90) return;

    for (int k = 0; k < s.effectCount; ++k)
        spawnEffect(cCameraState::x + s.effects[k].x, cCameraState::y + s.effects[k].y, kDeathEffect, 0, 0);
    cGameScene::bossPhase = n;
    for (int k = 0; k < s.toolCount; ++k) cSaveData::extraToolOwned[s.tools[k]] = 0;
    // The count is copied before it is cleared. The copy lives in this object alone until
    // drawEnding puts it back, so she must outlast the whole ending.
    if (s.stock == Stock::ReturnItems) {
        savedReturnItems = cSaveData::returnItemCount;
        cSaveData::returnItemCount = 0;
    } else if (s.stock == Stock::HealItems) {
        savedHealItems = cSaveData::healItemCount;
        cSaveData::healItemCount = 0;
    }
    if (cKobbel::currentTool == s.resetTools[0] || cKobbel::currentTool == s.resetTools[1]) cKobbel::currentTool = 0;
    // The next bullet round starts its cycle at 0. `s` still refers to the finished step's row, so
    // advancing `state` first does not change the sweep below.
    timer = 0;
    state += 1;

    switch (s.sweep) {
    case Sweep::Nothing:
        break;
    case Sweep::Harmful:
    case Sweep::AllButHidden:
        // Objects are only marked as removed; erasing them here would disturb the list being
        // walked.
        for (cEnemyObjectBase* o : cObjectManager::stageObjects) {
            const bool swept = s.sweep == Sweep::Harmful ? o->harmful == 1 : o->kind != kHiddenBlockKind;
            if (!swept) continue;
            o->removed = 1;
            spawnEffect(o->x, o->y, kSweepEffect, 0, 0);
        }
        break;
    case Sweep::SolidTiles:
        for (cMapHitObjectBase* t : cObjectManager::mapHitObjects) {
            if (t->solid != 1) continue;
            t->removed = 1;
            spawnEffect(t->x, t->y, kSweepEffect, 0, 0);
        }
        break;
    }
}

// ---- the extra ending -------------------------------------------------------------------------

void Boss05::drawEnding() {
    // Each draw advances the ending by one count, so all its timing is in draws. Phases 10 and 11
    // set no next phase here; they call their talk on every draw once their wait is over.
    switch (phase) {
    case 9:
        if (counter == 1) loadSprite(kWhiteSheet, "img/fronteffect.png", 400);
        // Steps of 3 take the white from 0 to 255 in 85 draws, so it is complete before the phase
        // changes on the 91st.
        fadeA = fadeA + 3 > 255 ? 255 : fadeA + 3;
        whiteBackdrop(16, whiteAlpha(fadeA));
        counter += 1;
        if (counter > 90) {
            cTalkWindow::reset();
            phase = 10;
            counter = 0;
            animCounter = 0;
        }
        break;
    case 10:
        // Stops at 1000 so the count cannot grow without end while the talk waits, yet stays past
        // both marks below. Frame 60 is met once, so the music is requested once.
        if (counter < 1000) counter += 1;
        if (cTalkWindow::lineIndex <= 0) {
            fadeA = 0;
        } else {
            if (fadeA < 254) fadeA += 1;
            drawSpriteRotated(kStoryPicture, RectF{0, 0, 640, 480}, RectF{0, 0, 640, 480}, kDepth, 0, 0.0f, 0.0f,
                              whiteAlpha(fadeA));
        }
        whiteBackdrop(16, 0xFFFFFFFFu);
        if (counter == 60) playBgm(kPartyMusic);  // nothing when it already plays
        if (counter >= 121) {
            cGameScene::itemWindowOpen = 0;
            cGameScene::pauseOpen = 0;
            playExtraEndingTalk();
        }
        break;
    case 11:
        cGameScene::eventMode = 1;
        // Sets up a cross-fade: the onis start opaque and the party invisible. At 2 a draw both
        // are through after 128 draws, before the talk begins at 141.
        if (counter == 0) {
            fadeB = 255;
            fadeA = 0;
            cTalkWindow::lineIndex = 0;
        }
        fadeA = fadeA + 2 > 255 ? 255 : fadeA + 2;
        if (scrollX < 440.0f) scrollX += 0.2f;
        drawSprite(kPartyPicture, RectF{scrollX, 200, 640, 480}, RectF{0, 0, 640, 480}, kDepth, whiteAlpha(fadeA));
        fadeB = fadeB - 2 < 0 ? 0 : fadeB - 2;
        screen(kStoryPicture, 0, 0, 640, 480, whiteAlpha(fadeB));
        whiteBackdrop(20, 0xFFFFFFFFu);
        counter += 1;
        if (counter >= 141) playThanksTalk();
        break;
    case 12:
        // Needs `counter` at 0 on entry. The ending picture replaces the onis in the same slot,
        // which phase 11 has already faded to nothing.
        if (counter == 0) {
            loadSprite(kStoryPicture, "img/system/ED.png", 400);
            fadeB = 0;
            fadeA = 255;
        }
        fadeA = fadeA - 1 < 0 ? 0 : fadeA - 1;
        counter += 1;
        fadeB = fadeB + 1 > 255 ? 255 : fadeB + 1;
        if (scrollX < 400.0f) scrollX += 0.2f;
        drawSprite(kPartyPicture, RectF{scrollX, 200, 640, 480}, RectF{0, 0, 640, 480}, kDepth, whiteAlpha(fadeA));
        screen(kStoryPicture, 0, 480, 640, 480, whiteAlpha(fadeB));
        whiteBackdrop(20, 0xFFFFFFFFu);
        // Presses during the first 200 draws are ignored. The fade needs 255 draws, so an early
        // press can cut it short; phase 13 then shows this picture at full strength.
        if (itemPressed() && counter > 200) {
            phase = 13;
            counter = 0;
            fadeA = 0;
        }
        break;
    case 13:
        if (counter == 0) fadeB = 0;
        // The sheet holds two pictures, one above the other: the lower stays opaque while the
        // upper fades in over it.
        if (fadeB < 254) fadeB += 1;
        counter += 1;
        screen(kStoryPicture, 0, 480, 640, 480, 0xFFFFFFFFu);
        screen(kStoryPicture, 0, 0, 640, 480, whiteAlpha(fadeB));
        whiteBackdrop(20, 0xFFFFFFFFu);
        if (itemPressed() && counter > 200) {
            phase = 14;
            counter = 0;
            fadeA = 0;
        }
        break;
    case 14:
        counter += 1;
        screen(kStoryPicture, 0, 0, 640, 480, whiteAlpha(fadeB));
        fadeA = fadeA + 2 > 255 ? 255 : fadeA + 2;
        screen(kFrontSheet, 40, 0, 16, 16, whiteAlpha(fadeA));
        // The count stays above 150 on later draws, so this flag keeps the restoring, saving and
        // return to the title from running twice.
        if (counter > 150 && !endingReturned_) {
            endingReturned_ = true;
            cSaveData::returnItemCount = savedReturnItems;
            cSaveData::healItemCount = savedHealItems;
            cSaveData::achievements[0] = 1;
            // Raises lower progress to 5 and leaves higher progress alone.
            if (cSaveData::storyProgress <= 5) cSaveData::storyProgress = 5;
            // Grants the whole extra set, including tools the four steps never took. This and the
            // stock counts come before the save call so that it works from the restored values.
            for (uint8_t& owned : cSaveData::extraToolOwned) owned = 1;
            cSaveData::saveAfterExtraBoss();
            cSaveData::achievements[8] = 1;
            // The stage goes with the title; she is only set aside until the frame ends.
            cGameScene::returnToTitle();
        }
        break;
    default:
        break;
    }
}

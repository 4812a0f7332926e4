// The doll boss of world 1.
#include "story/doll_boss.h"

#include <cmath>

#include "base/game_rand.h"
#include "frame/resources.h"
#include "kit/sound.h"
#include "objects/enemy_base.h"
#include "screens/world_select_screen.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/factories.h"
#include "stage/factory_makers.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "story/dialogue_scenes.h"
#include "story/talk_window.h"

namespace {

constexpr float kDepth = 32767.0f;
constexpr int kDollCode = 51;      // the clockwork doll; also its kind
constexpr int kHomingDollCode = 61;
constexpr int kDollLimit = 10;
constexpr int kSeDollSet = 31;     // "SE/bom_set.wav"
constexpr int kHomingPuff = 18;    // the effect she sends a homing doll off with
constexpr float kPostX = 1160.0f;  // where she fights from, in map pixels
constexpr float kPostY = 986.0f;
constexpr int kFightStart = 380;
constexpr int kStunFrames = 3600;

// Matches on kind rather than code. The count is taken afresh from the object list on each call,
// so a doll stops counting against kDollLimit as soon as it has left the list.
int dollsOnMap() {
    int n = 0;
    for (const cEnemyObjectBase* o : cObjectManager::stageObjects) n += o->kind == kDollCode ? 1 : 0;
    return n;
}

// Progress only goes up: with 3 stored, a call with 1 changes nothing. That makes it harmless for
// draw to call this on each frame of the defeat talk.
void raiseStoryProgress(int to) {
    if (cSaveData::storyProgress <= to) cSaveData::storyProgress = to;
}

}  // namespace

Boss01::Boss01() { contactRadius = 20; }

void Boss01::interact() {
    if (state == kWaiting) {
        const float dx = x - cKobbel::x;
        const float dy = y - cKobbel::y;
        if (std::sqrt(dx * dx + dy * dy) <= 300.0f) {
            cKobbel::stop();
            state = kIntroTalk;
            timer = 0;
            bonusKept = 1;
            cTalkWindow::reset();
        }
    }
    if (state < kDefeatTalk && defeated == 1) {
        state = kDefeatTalk;
        cTalkWindow::close();
        raiseStoryProgress(1);
    }
}

void Boss01::update() {
    timer += 1;
    // A state set from outside update (interact, a talk, the bomb) differs from prevState here, so
    // its first update runs with timer 0 and its second with 1. Changes made inside the switch
    // never reach this reset, because prevState is set equal to state at the end; those cases set
    // timer themselves.
    if (state != prevState) timer = 0;

    switch (state) {
    case kWaiting:
        pose = 0;
        break;
    case kApproach:
        if (timer < 5) {
            // Play is held until the cut-in, drawn by draw, lets it go on its 90th frame.
            cGameScene::eventMode = 1;
            // The jump from below 5 to 170 makes this branch run once per approach. The next
            // update has 171, which leaves 209 walking frames of 4 px, at most 836 px on each
            // axis.
            timer = 170;
        } else if (timer > 5 && timer < kFightStart) {  // frames 171 to 379
            // The test comes before the step, so she may pass the post by up to 4 px: from exactly
            // 1160 she still moves to 1164 and then stops.
            if (x <= kPostX) x += 4.0f;
            if (y >= kPostY) y -= 4.0f;
        }
        if (timer == kFightStart) {
            state = kFight;
            prevState = kFight;  // the fight goes on counting from 380
            cGameScene::talkActive = 0;
        }
        break;
    case kFight:
        // Since timer enters at 380, the first clockwork doll is due at 480 and the first homing
        // doll at 400. Map y grows downward, so while the player is less than 100 px above her
        // neither condition holds and nothing is sent.
        if (timer % 240 == 0 && cKobbel::y >= y) {
            if (dollsOnMap() < kDollLimit) {
                createEnemy(kDollCode, x, y, 0, -2.0f, 0);
                if (seHandleTable[kSeDollSet] != LunaSound::kNone) LunaSound::Play(seHandleTable[kSeDollSet], 0);
                pose = 1;
            }
        }
        if (cKobbel::y <= y - 100.0f && timer % 80 == 0) {
            spawnEffect(x, y, kHomingPuff, 0, 0);
            createEnemy(kHomingDollCode, x, y, 0, 11.0f, 0);
        }
        break;
    case kStunned:
        pose = 3;
        // bonusKept was set to 1 when the intro talk began, so one stun during the fight is enough
        // to lose the achievement granted in kLeaving.
        bonusKept = 0;
        if (timer == 1) {
            const int a = gameRand() * 2;
            spawnEffect(x, y, EffectKind::kBurstOnce, a, 0);
            cCameraState::shakeAmplitude = 2.0f;
            cCameraState::shakeFrames = 40;
        }
        if (timer == kStunFrames) {
            state = kApproach;
            timer = 0;
            pose = 0;
        }
        break;
    case kLeaving:
        if (timer == 1) spawnEffect(cKobbel::x, cKobbel::y, EffectKind::kFadeCover, 0, 0);
        if (timer >= 50) {
            pose = 1;
            if (bonusKept == 1) cSaveData::achievements[1] = 1;
            cWorldSelectScreen::transitionActive = true;
        }
        break;
    default:
        break;
    }
    prevState = state;
}

void Boss01::draw() {
    if (pose != prevPose) animCounter = 0;
    animCounter += 1;

    if (state == kIntroTalk) {
        cGameScene::talkActive = 1;
        playBoss01IntroTalk();
    }
    if (state == kApproach) drawCutIn();
    if (state == kFight && cKobbel::y <= y - 100.0f) {
        if (warningStep < 20) warningStep += 1;
        // The negative sum wraps modulo 256: step 1 gives -115, which becomes 141, and step 20
        // gives -1, which becomes 255. The text joins at step 11, where alpha is 201.
        const uint32_t alpha = static_cast<uint32_t>(6 * warningStep - 121) & 0xFFu;
        drawSprite(25, RectF{0, 0, 550, 114}, RectF{50, 350, 550, 114}, kDepth, (alpha << 24) | 0x00FFFFFFu);
        if (warningStep >= 11) drawText("私を無視して先に行ったって、\nそう簡単に渡さないわよ！", 120, 380, kDepth);
    } else {
        warningStep = 0;
    }

    // The body: four idle cells of 8 frames each, or the stunned cell.
    RectF src;
    bool body = false;
    if (pose == 0 || pose == 1) {
        // Pose 1 lasts one pass of the four cells and falls back to 0. Pose 2 matches neither
        // branch, so no body is drawn for it.
        if (animCounter >= 32) {
            animCounter = 0;
            pose = 0;
        }
        src = RectF{static_cast<float>((animCounter / 8) * 40), 13, 40, 67};
        body = true;
    } else if (pose >= 3) {
        src = RectF{0, 93, 40, 67};
        body = true;
    }
    if (body) {
        const RectF dst{x - cCameraState::x - 20.0f, y - cCameraState::y - 10.0f, 40, 67};
        drawSprite(16, src, dst, kDepth, 0xFFFFFFFFu);
    }

    if (state == kDefeatTalk) {
        // The bomb pick-up writes state 10 directly, which skips the raise in interact, so this
        // one covers that path.
        raiseStoryProgress(1);
        playBoss01DefeatTalk();
    }
    prevPose = pose;
}

cBossBase* create_Boss01() { return new Boss01(); }

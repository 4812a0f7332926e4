// The five story events. Their shared bodies (the trigger test, drawing in view space) are at the
// top; each class's update and draw follow. The talks they run are the dialogue scenes, which
// find their event by its code and move its phase on.
#include "story/story_events.h"

#include <cmath>

#include "base/game_rand.h"
#include "frame/key_config.h"
#include "frame/resources.h"
#include "kit/angle.h"
#include "screens/world_select_screen.h"
#include "stage/camera.h"
#include "stage/effects.h"
#include "stage/factories.h"
#include "stage/factory_makers.h"
#include "stage/game_scene.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "story/boss_base.h"
#include "story/dialogue_scenes.h"
#include "story/raven_boss.h"
#include "story/talk_window.h"

namespace {

constexpr int kCommonObjectSlot = 6;
constexpr int kFrontSheet = 13;
constexpr int kBossSheet = 16;
constexpr int kEndingCastSheet = 17;
constexpr float kDepth = 32767.0f;
constexpr uint32_t kOpaque = 0xFFFFFFFFu;
constexpr int kNoTool = 20;

constexpr int kOpeningDone = 3;      // one-shot flag: the opening talk was held
constexpr int kExtraStarted = 5;     // one-shot flag: the extra world was started
constexpr int kGameClear = 0;        // achievement
constexpr int kRavenNoDamage = 4;    // achievement

// Effect kinds of the story.
constexpr int kEndingBurst = 26;
constexpr int kEndingTrail = 16;
constexpr int kEndingGlow = 25;
constexpr int kMistPuff = 44;

bool onGround() { return cKobbel::onGround == 1; }

// A quad whose destination is given in map pixels.
void drawAt(int slot, RectF src, float mapX, float mapY, float w, float h, uint32_t argb = kOpaque) {
    drawSprite(slot, src, RectF{mapX - cCameraState::x, mapY - cCameraState::y, w, h}, kDepth, argb);
}

// The witch in her flying pose, 40 by 80, her top-left corner at a map position.
void drawWitch(float mapX, float mapY) { drawAt(kCommonObjectSlot, RectF{40, 0, 40, 80}, mapX, mapY, 40, 80); }

}  // namespace

// ---- the opening -----------------------------------------------------------------------------

void cVimmel_Opening::update() {
    if (cSaveData::eventFlags[kOpeningDone] != 0 || param != 0 || !onGround()) return;
    param = 1;
    cGameScene::eventMode = 1;
    cKobbel::pose = 0;
}

void cVimmel_Opening::draw() {
    if (cSaveData::eventFlags[kOpeningDone] != 0) return;
    if (param <= 2) drawWitch(x, y - 20.0f);
    switch (param) {
    case 1:
        playOpeningTalk1();  // moves on to the flash
        break;
    case 2:
        counter += 1;
        if (counter == 1) spawnEffect(0, 0, EffectKind::kWhiteFlash, 0, 35);
        if (counter == 20) param = 3;
        break;
    case 3:
        playOpeningTalk2();  // the witch is gone; moves on to the end
        break;
    case 4:
        cGameScene::eventMode = 0;
        cSaveData::eventFlags[kOpeningDone] = 1;
        break;
    default:
        break;
    }
}

// ---- the end of world 3 ----------------------------------------------------------------------

void cZefaQuillaEvent::update() {
    counter += 1;
    if (counter >= 60 && param == 0 && onGround()) {
        param = 1;
        cGameScene::eventMode = 1;
        cTalkWindow::reset();
    }
}

void cZefaQuillaEvent::draw() {
    if (param == 1 && cGameScene::eventMode == 1) {
        cGameScene::talkActive = 1;
        playWorld3EndTalk();
    } else if (param == 2) {
        // Off to the world select: the player walks right under the 60-frame fade.
        cGameScene::eventMode = 0;
        cWorldSelectScreen::transitionActive = true;
        if (cSaveData::storyProgress < 4) cSaveData::storyProgress = 3;
        cKobbel::pose = 4;
        cKobbel::vy = 0.0f;
        cKobbel::x += 4.0f;
        cKobbel::nextX += 4.0f;
    }
}

// ---- the last battle -------------------------------------------------------------------------

void cVimmel_LastBattle::update() {
    if (param != 0) return;
    cStageState::fadeStep = 0;
    const float dx = x - cKobbel::x;
    const float dy = y - cKobbel::y;
    if (std::sqrt(dx * dx + dy * dy) > 50.0f || !onGround()) return;
    cKobbel::stop();
    cKobbel::x += 30.0f;
    cKobbel::pose = 0;
    x = cKobbel::x;
    param = 1;
    cTalkWindow::reset();
    cGameScene::talkActive = 1;
    cGameScene::eventMode = 1;
    // The raven's bonus counts only while she is the current boss: a slot loaded on this map
    // (or any run without her fight) has no boss, or another one.
    withCurrentBoss([](cBossBase& b) {
        if (dynamic_cast<Boss04*>(&b) != nullptr && b.bonusKept == 1) cSaveData::achievements[kRavenNoDamage] = 1;
    });
}

void cVimmel_LastBattle::draw() {
    switch (param) {
    case 1:
        cGameScene::eventMode = 1;
        playLastBattleTalk1();  // its last line hands over to phase 2
        break;
    case 2:
        cGameScene::eventMode = 1;
        if (riseOffset < -20) {
            riseOffset += 7;
            cTalkWindow::reset();
        } else {
            playLastBattleTalk2();  // to phase 3
        }
        drawWitch(x, y + static_cast<float>(riseOffset));
        break;
    case 3:
        cGameScene::eventMode = 1;
        riseOffset -= 6;
        cKobbel::vy = 0.0f;
        cKobbel::pose = 30;
        cKobbel::nextY -= 6.0f;
        cKobbel::y -= 6.0f;
        drawWitch(x, y + static_cast<float>(riseOffset));
        if (cKobbel::y <= -60.0f) param = 4;
        break;
    case 4:
        // Up to the shooting stage.
        cStageState::startX = 120.0f;
        cStageState::startY = 240.0f;
        cStageState::world = 4;
        cStageState::map = 19;
        cStageState::changeRequested = 1;
        cCameraState::resetPan();
        cGameScene::eventMode = 0;
        cKobbel::vx = 0.0f;
        cKobbel::vy = 0.0f;
        cKobbel::nextY -= 6.0f;
        cKobbel::y -= 7.0f;
        break;
    default:
        break;
    }
}

// ---- the ending ------------------------------------------------------------------------------

void cEndingEvent::update() {
    cKobbel::vx = 0.0f;
    cKobbel::pose = 6;
    if (param != 0 || !onGround()) return;
    cSaveData::achievements[kGameClear] = 1;
    if (cSaveData::storyProgress <= 4) cSaveData::storyProgress = 4;
    cSaveData::saveAtEnding();
    param = 1;
    counter = 0;
    cGameScene::eventMode = 1;
}

void cEndingEvent::drawCharacters() {
    // A and B: four cells 40 px apart over 24 frames, the set 160 px on when facing right.
    const float rows[2] = {180.0f, 20.0f};
    for (int i = 0; i < 2; ++i) {
        Character& c = chars[i];
        c.anim = (c.anim + 1) % 24;
        c.mode = cKobbel::x > c.x ? 1 : 0;
        const float sx = 40.0f * static_cast<float>(c.anim / 6) + (c.mode == 1 ? 160.0f : 0.0f);
        drawAt(kEndingCastSheet, RectF{sx, rows[i], 40, 60}, c.x - 20.0f, c.y - 30.0f, 40, 60);
    }
    // C lies tilted on the ground, glowing now and then.
    Character& c = chars[2];
    c.anim = (c.anim + 1) % 36;
    drawSpriteRotated(kBossSheet, RectF{0, 0, 80, 80},
                      RectF{c.x - 40.0f - cCameraState::x, c.y - 40.0f - cCameraState::y, 80, 80}, kDepth, 2000, 0, 0,
                      kOpaque);
    if (c.anim % 20 == 0) spawnEffect(c.x, c.y, kEndingGlow, gameRand() * 2, 0);
    // D: two cells over 12 frames.
    Character& d = chars[3];
    d.anim = (d.anim + 1) % 12;
    drawAt(kCommonObjectSlot, RectF{81.0f + 50.0f * static_cast<float>(d.anim / 6), 561, 50, 50}, d.x - 25.0f,
           d.y - 25.0f, 50, 50);
}

void cEndingEvent::draw() {
    counter += 1;
    const int32_t phase = param;  // a phase begun in this frame runs from the next
    Character& a = chars[0];
    Character& b = chars[1];
    Character& d = chars[3];
    const auto next = [this](int phase) {
        param = phase;
        counter = 0;
    };
    switch (param) {
    case 0:
        a = Character{x + 550.0f, y - 400.0f, a.anim, a.mode};
        b = Character{x + 500.0f, y - 450.0f, b.anim, b.mode};
        chars[2] = Character{x + 300.0f, y - 20.0f, chars[2].anim, chars[2].mode};
        d = Character{x - 400.0f, y - 140.0f, d.anim, d.mode};
        break;
    case 1:
        if (counter <= 240) {
            cKobbel::pose = 4;
            cKobbel::x += 2.0f;
        } else if (counter == 241) {
            cKobbel::pose = 0;
        }
        cCameraState::x += 1.0f;
        if (counter >= 360) next(2);
        break;
    case 2:
        a.x -= 2.0f;
        a.y += 2.0f;
        b.x -= 2.0f;
        b.y += 2.0f;
        if (counter == 60) spawnEffect(cKobbel::x + 3.0f, cKobbel::y - 20.0f, kEndingBurst, 0, 0);
        if (counter >= 150) next(3);
        break;
    case 3:
        if (counter >= 20) {
            cKobbel::pose = 31;
            cKobbel::x -= 0.3f;
            a.x -= 0.5f;
            a.y += 0.2f;
            b.x -= 0.5f;
            b.y += 0.2f;
            cCameraState::x -= 0.2f;
        }
        if (counter >= 60) {
            d.x += 5.0f;
            d.y -= 0.8f;
            if (counter % 12 == 0) {
                const int r1 = gameRand();
                const int r2 = gameRand();
                spawnEffect(d.x, d.y, kEndingTrail, r1 * 2, r2 % 3);
            }
        }
        if (counter >= 160) b.x -= 2.6f;
        if (counter > 280) {
            next(4);
            cKobbel::pose = 1;
        }
        break;
    case 4:
        if (counter < 520) cCameraState::x -= 0.2f;
        if (counter <= 20) {
            b.y += 3.0f;
            a.y += 0.5f;
        } else {
            b.x += 0.2f;
            a.x -= 0.2f;
        }
        if (counter == 30 || counter == 130 || counter == 240) cKobbel::pose = 0;
        if (counter == 80 || counter == 190) cKobbel::pose = 1;
        if (counter >= 400) next(5);
        break;
    case 5:
        cKobbel::pose = 12;
        b.x += 2.0f;
        a.x -= 2.0f;
        if (counter > 9) cCameraState::y -= 6.0f;
        if (counter >= 50) next(6);
        break;
    default:
        break;
    }
    drawCharacters();
    if (phase != 6) return;

    fade = fade + 5 > 255 ? 255 : fade + 5;
    drawSprite(kFrontSheet, RectF{80, 480, 640, 480}, RectF{0, 0, 640, 480}, kDepth,
               (static_cast<uint32_t>(fade) << 24) | 0x00FFFFFFu);
    if (counter >= 120 && (cInputState::pressed & Button::DASH) != 0) {
        cStageState::startX = 420.0f;
        cStageState::startY = 1240.0f;
        cKobbel::currentTool = kNoTool;
        // The stage goes with the title; this event is only set aside until the frame ends.
        cGameScene::returnToTitle();
    }
}

// ---- the start of the extra world ------------------------------------------------------------

void cExtraStartEvent::update() {
    if (cSaveData::eventFlags[kExtraStarted] != 0 || cWorldSelectScreen::transitionActive) return;
    cKobbel::pose = 0;
    cKobbel::vx = 0.0f;
    if (param != 0 || !onGround()) return;
    cKobbel::stop();
    cTalkWindow::lineIndex = 0;
    param = 1;
    counter = 0;
    cGameScene::eventMode = 1;
}

void cExtraStartEvent::iconStep() {
    for (int i = 0; i < 8; ++i) {
        const int from = 60 * i;
        if (param == 4 && counter < from) continue;  // not shown yet
        if (param == 4 && counter < from + 60) iconY[i] -= 2.0f;
        if (param == 6) {
            if (i == 4) {
                if (iconX[i] > 2400.0f) iconX[i] -= 1.0f;
                if (iconY[i] > 1680.0f) iconY[i] -= 1.0f;
            } else {
                const int k = i < 4 ? i : i - 1;  // icons 5 to 7 go on with the fan past icon 4
                const int angle = (30600 + 6000 * k) & 0xFFFF;
                iconX[i] += LunaAngle::Cos(angle) * 11.0f;
                iconY[i] += LunaAngle::Sin(angle) * 11.0f;
            }
        }
        drawAt(kCommonObjectSlot, RectF{80.0f * static_cast<float>(i), 80, 80, 80}, iconX[i] - 40.0f,
               iconY[i] - 40.0f, 80, 80);
    }
    counter += 1;
}

void cExtraStartEvent::draw() {
    // The scene's index as it stands right after the scene's own advance.
    const auto talk = [] {
        playExtraStartTalk();
        return cTalkWindow::lineIndex;
    };
    const auto next = [this](int phase) {
        param = phase;
        counter = 0;
    };
    switch (param) {
    case 1:
        if (talk() == 4) {
            next(2);
            mistX = cCameraState::x + 270.0f;
            mistY = cCameraState::y - 20.0f;
        }
        return;
    case 2:
        mistX += 1.0f;
        mistY += 2.0f;
        counter += 1;
        break;
    case 3:
        counter += 1;
        break;
    case 4:
    case 6:
        iconStep();
        break;
    case 5:
        for (uint8_t& owned : cSaveData::extraToolOwned) owned = 0;
        cKobbel::currentTool = kNoTool;
        iconStep();
        break;
    case 7:
        mistY -= 3.0f;
        iconStep();
        break;
    default:
        return;
    }
    if (counter % 20 == 0) spawnEffect(mistX, mistY, kMistPuff, gameRand() * 2, 0);

    switch (param) {
    case 2:
        if (counter >= 190) {
            next(3);
            cTalkWindow::lineIndex = 6;
        }
        break;
    case 3:
        if (talk() == 10) {
            next(4);
            for (int i = 0; i < 8; ++i) {
                iconX[i] = cKobbel::x;
                iconY[i] = cKobbel::y;
            }
        }
        break;
    case 4:
        if (counter >= 500) {
            next(5);
            cTalkWindow::lineIndex = 15;
        }
        break;
    case 5:
        if (talk() == 17) next(6);
        break;
    case 6:
        if (counter >= 120) {
            next(7);
            cTalkWindow::lineIndex = 20;
        }
        break;
    case 7:
        if (talk() == 26) {
            // Tool 4 is left where its icon came down.
            createEvent(705, iconX[4] - 20.0f, iconY[4] - 20.0f, 4, 0);
            param = 8;
            cSaveData::eventFlags[kExtraStarted] = 1;
            cTalkWindow::close();
            done = 1;
            cGameScene::eventMode = 0;
        }
        break;
    default:
        break;
    }
}

cEventObjectBase* create_cVimmel_Opening() { return new cVimmel_Opening(); }
cEventObjectBase* create_cZefaQuillaEvent() { return new cZefaQuillaEvent(); }
cEventObjectBase* create_cVimmel_LastBattle() { return new cVimmel_LastBattle(); }
cEventObjectBase* create_cEndingEvent() { return new cEndingEvent(); }
cEventObjectBase* create_cExtraStartEvent() { return new cExtraStartEvent(); }

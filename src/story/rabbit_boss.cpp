// The rabbit boss of world 2: her bargain, her fight and her stage clear.
#include "story/rabbit_boss.h"

#include <cmath>

#include "base/game_rand.h"
#include "frame/key_config.h"
#include "frame/resources.h"
#include "kit/angle.h"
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
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr int kBossSheet = 16;
constexpr int kObjectSheet = 6;
constexpr int kMessageSheet = 25;

constexpr int kBallCode = 81;
constexpr int kMalletCode = 82;
constexpr int kRabbitCode = 84;  // also the rabbits' kind
constexpr int kSuitCode = 85;
constexpr int kSeArm = 17;     // "SE/nobiruarm.wav"
constexpr int kSeBuy = 21;     // "SE/itembuy.wav"
constexpr int kSeHammer = 40;  // "SE/moppahammer.wav"
constexpr int kPuff = 18;      // the effect she throws and calls with

// Compared with the horizontal distance alone in interact, so the player's height does not matter
// for starting the talk.
constexpr float kTalkReach = 440.0f;
constexpr float kRabbitGateX = 3960.0f;  // where the called rabbits come in, in map pixels
constexpr float kRabbitGateY = 200.0f;
// The texts in kMenuRows spell out both prices, so a change here needs the same change there.
constexpr int kFullPrice = 300;
constexpr int kHalfPrice = 100;
constexpr int kFightStart = 120;  // the cut-in's timer at which the fight starts

// What differs between the three levels of the fight (paid 100, refused, cannot pay).
struct Level {
    float chaseSpeed;
    float extraGravity;  // added to the chase's 0.2
    int32_t period;      // frames between two throws or waves
    int32_t malletEvery;
    int32_t malletStrength;
    int32_t malletsEnd;
    float jumpSpeed;
    float jumpGravity;
    float jumpVx;
    float rabbitSpeed;
    bool twoBalls;
    int32_t waveTimes[5];  // the frames of a wave that call a rabbit; 0 ends the list
};
// The rows follow bargain values 1 to 3. update skips the zeros that pad a wave list, so the first
// two rows call up to three rabbits a wave and the last up to five.
constexpr Level kLevels[3] = {
    {1.5f, 0.0f, 260, 27, 2, 54, -6.0f, 0.1f, 1.5f, -3.0f, false, {40, 60, 80, 0, 0}},
    {2.0f, 0.0f, 200, 18, 3, 54, -6.0f, 0.1f, 2.0f, -3.0f, false, {40, 60, 80, 0, 0}},
    {4.0f, 0.1f, 150, 10, 5, 65, -8.0f, 0.15f, 3.0f, -5.0f, true, {15, 30, 45, 60, 75}},
};

// The three rows of the bargain menu.
const char* const kMenuRows[3] = {"３００キノコあげる！", "…たかい！１００キノコあげる！", "あーげない！"};

// The clamp keeps the index inside kLevels for the outcomes without a row of their own:
// kPaidInFull (0) reads row 0 and kNoBargain (100) reads row 2. update fetches the level on each
// call, whatever the bargain is, so this must hold for every value.
const Level& levelOf(int32_t bargain) {
    const int i = bargain < 1 ? 0 : bargain > 3 ? 2 : bargain - 1;
    return kLevels[i];
}

// A speed toward the player: to the left when the player is at or left of her, to the right
// when at or right of her (the right wins at the same x).
float toward(float bossX, float speed) {
    float v = 0.0f;
    if (cKobbel::x <= bossX) v = -speed;
    if (cKobbel::x >= bossX) v = speed;
    return v;
}

int rabbitsOnMap() {
    int n = 0;
    for (const cEnemyObjectBase* o : cObjectManager::stageObjects) n += o->kind == kRabbitCode ? 1 : 0;
    return n;
}

}  // namespace

// The menu in draw raises this when the player offers mushrooms he lacks, and the stage clear
// turns it into achievement entry 2.
Boss02::Boss02() { bonusKept = 0; }

void Boss02::interact() {
    rebuildBox();
    distanceX = std::fabs(x - cKobbel::x);
    distanceY = std::fabs(y - cKobbel::y);
    // The test reads state, not pose: the talk steps in draw advance pose and leave state at
    // kWaiting until the cut-in ends. savedViewX is the place the cut-in later moves the view back
    // to.
    if (state == kWaiting && distanceX <= kTalkReach) {
        timer = 0;
        savedViewX = cCameraState::x;
        cGameScene::eventMode = 1;
        cTalkWindow::reset();
        cKobbel::stop();
        cKobbel::vx = 0.0f;
        cKobbel::pose = 0;
    }
    // Before the fight the walk-in moves her x directly, without any test against the map's
    // solids.
    if (state >= kChase) collideSolids();
    const float dx = x - cKobbel::x;
    const float dy = y - cKobbel::y;
    if (std::sqrt(dx * dx + dy * dy) <= 20.0f) cKobbel::damage(1);
}

void Boss02::collideSolids() { collideSolidsShared(); }

void Boss02::update() {
    // Counted before the switch, so a state entered in the last update sees 1 on its first frame.
    // The one-time actions on timer == 1 depend on this.
    timer += 1;
    prevState = state;
    if (bargain == kPaidInFull && timer == 1) createEnemy(kSuitCode, x, y, 10, 5.0f, 0);

    const Level& L = levelOf(bargain);
    switch (state) {
    case kChase:
        // vx outlives the chase: kBalls takes its throwing speed and direction from it, and
        // drawSprite picks the cells for left or right by its sign.
        vx = toward(x, L.chaseSpeed);
        vy += 0.2f;
        vy += L.extraGravity;
        x += vx;
        y += vy;
        // The distances come from the latest interact call. Setting the timer to 1 closes the jump
        // test below for this frame; the end of update then puts it to 0, because the state has
        // changed.
        if (timer > 49 && distanceX <= 120.0f && distanceY <= 70.0f) {
            state = pose = kMallets;
            timer = 1;
        }
        // y grows downward, so this asks for a player 80 to 300 px above her and at most 180 px to
        // the side.
        if (timer > 39 && distanceX <= 180.0f && distanceY >= 80.0f && distanceY <= 300.0f && cKobbel::y <= y) {
            state = pose = kJump;
            timer = 1;
        }
        // The 40 added brings the first attack forward: with a period of 260 the count reaches 260
        // at timer 220. Standing last, this choice also overrides a mallet or jump choice made in
        // the same frame.
        if (StageObject::everyPeriod(timer + 40, L.period)) {
            state = x <= kWaveLine ? kBalls : kRabbits;
            // The pose is kBalls for rabbit waves too. Pose kRabbits would make draw play the
            // defeat talk in the middle of the fight.
            pose = kBalls;
        }
        break;
    case kBalls:
        if (timer == 20) spawnEffect(x, y, kPuff, 0, 0);
        // She stands still here and vx is left from the chase. On the hardest level a chase at 4.0
        // gives a ball of speed 8 on frame 40 and one of 6 on frame 60; the first level throws a
        // single ball of 2.25.
        if (L.twoBalls && timer == 40) {
            playSoundEffect(kSeArm);
            createEnemy(kBallCode, x, y, 0, vx * 2.0f, 0);
        }
        if (timer == 60) {
            playSoundEffect(kSeArm);
            createEnemy(kBallCode, x, y, 0, vx * 1.5f, 0);
        }
        if (timer == 80) state = pose = kChase;
        break;
    case kMallets:
        // The end is tested after the throw, so a mallet due on the last frame still comes out; 54
        // is a multiple of both 27 and 18.
        if (StageObject::everyPeriod(timer, L.malletEvery)) {
            playSoundEffect(kSeHammer);
            const int direction = gameRand() * 2;
            createEnemy(kMalletCode, x, y + 30.0f, L.malletStrength, 0.0f, direction);
        }
        if (timer == L.malletsEnd) state = pose = kChase;
        break;
    case kJump:
        // The push is given once and only from the ground. With -6.0 and a gravity of 0.1 she
        // rises about 177 px in 60 frames if nothing stops her; the hardest level's -8.0 and 0.15
        // give about 209 px.
        if (timer == 1 && onGround == 1) {
            vy = L.jumpSpeed;
            vx = toward(x, L.jumpVx);
        }
        vy += L.jumpGravity;
        x += vx;
        y += vy;
        // The first four frames are left out so that the ground she starts from does not end the
        // jump at once.
        if (timer > 4 && onGround == 1) state = pose = kChase;
        break;
    case kRabbits:
        if (timer == 5) spawnEffect(x, y, kPuff, 0, 0);
        // Each listed frame calls one rabbit at the fixed gate, wherever she stands. The rabbits
        // are counted again for each call, so at 26 on the map the call is dropped, not put off.
        for (int32_t t : L.waveTimes) {
            if (t == 0 || t != timer) continue;
            if (rabbitsOnMap() < kRabbitLimit) createEnemy(kRabbitCode, kRabbitGateX, kRabbitGateY, 0, L.rabbitSpeed, 0);
        }
        if (timer == 100) state = pose = kChase;
        break;
    case kDown:
        if (timer == 1) createEnemy(kSuitCode, x, y, 0, 5.0f, 0);
        break;
    default:
        break;
    }
    rebuildBox();
    // This restarts the count for the new state, and for the chase when an attack ends, so the
    // waits of 39 and 49 frames begin again after each attack.
    if (state != prevState) timer = 0;
}

void Boss02::draw() {
    // prevPose is stored at the end of draw, after the steps below. A pose set by update therefore
    // restarts the animation, while one set inside draw keeps the counter running and relies on
    // the wrap in drawSprite.
    if (pose != prevPose) {
        animCounter = 0;
    } else {
        animCounter += 1;
    }
    drawSprite();

    // The talk, the cut-in, the defeat talk and the stage clear advance here, by drawn frames and
    // by pose; the fight itself advances in update by state.
    switch (pose) {
    case kWaiting:
        if (cGameScene::eventMode == 1) {
            pose = kWalkIn;
            timer = 0;
            cTalkWindow::reset();
        }
        break;
    case kWalkIn:
        timer += 1;
        // Over the full 200 frames the view moves 80 px right and she walks 280 px left.
        if (timer <= 200) {
            cCameraState::x += 0.4f;
            x -= 1.4f;
        }
        cGameScene::talkActive = 1;
        playBoss02IntroTalk();
        break;
    case kMenu: {
        if (buttonPressed(Button::DOWN)) menuCursor += 1;
        if (buttonPressed(Button::UP)) menuCursor -= 1;
        // The cursor wraps: down from row 2 leads to row 0, up from row 0 to row 2.
        if (menuCursor > 2) menuCursor = 0;
        if (menuCursor < 0) menuCursor = 2;
        if (buttonPressed(Button::ITEM)) {
            pose = kAnswer;
            cTalkWindow::reset();
            // Starting this low keeps the timer away from 1, the value at which update creates the
            // suit once the bargain is paid in full.
            timer = -100;
            // A row the player cannot pay for falls through to the last branch. With 299 mushrooms
            // row 0 takes nothing and gives kCannotPay; with 300 it leaves 0.
            if (menuCursor == 0 && cKobbel::mushrooms >= kFullPrice) {
                cKobbel::mushrooms -= kFullPrice;
                bargain = kPaidInFull;
                playSoundEffect(kSeBuy);
            } else if (menuCursor == 1 && cKobbel::mushrooms >= kHalfPrice) {
                cKobbel::mushrooms -= kHalfPrice;
                playSoundEffect(kSeBuy);
                bargain = kPaidHalf;
            } else if (menuCursor == 2) {
                bargain = kRefused;
            } else {
                bargain = kCannotPay;
                bonusKept = 1;
            }
        }
        ::drawSprite(kMessageSheet, RectF{0, 0, 550, 114}, RectF{50, 50, 550, 228}, kDepth, kWhite);
        // The rows stand at y 100, 150 and 200, and the cursor bar's (menuCursor + 2) * 50 gives
        // the same three heights, so both must change together.
        for (int row = 0; row < 3; ++row) drawText(kMenuRows[row], 150, 100 + 50 * row, kDepth);
        ::drawSprite(kMessageSheet, RectF{0, 114, 300, 26},
                     RectF{150, static_cast<float>((menuCursor + 2) * 50), 300, 26}, kDepth, kWhite);
        break;
    }
    case kAnswer:
        switch (bargain) {
        case kPaidInFull:
            phase = 0;
            playBoss02PaidTalk();
            break;
        case kPaidHalf:
            phase = 1;
            playBoss02HalfPaidTalk();
            break;
        case kRefused:
            phase = 2;
            playBoss02RefusedTalk();
            break;
        default:
            phase = 2;
            playBoss02BrokeTalk();
            break;
        }
        break;
    case kCutIn:
        timer += 1;
        drawCutIn();
        // The walk-in moved the view at most 80 px, so one pixel a frame brings it back within 80
        // frames, before the fight starts at 120. The next line stops it exactly on the saved
        // place.
        if (cCameraState::x >= savedViewX) cCameraState::x -= 1.0f;
        if (cCameraState::x <= savedViewX) cCameraState::x = savedViewX;
        // The update counts too once the cut-in lets play go, and a frame drawn while play is
        // held (the pause menu, the item window) counts once: the timer passes 120 by ones or
        // by twos.
        if (timer >= kFightStart) {
            // The timer is not reset here, and update will read kChase as the previous state too,
            // so the first chase counts on from 120 or slightly above. Its mallets and jump are
            // thus open at once, without the usual wait.
            cGameScene::eventMode = 0;
            vy = -1.0f;
            pose = kChase;
            state = kChase;
        }
        break;
    case kRabbits:
        // Held at 0 through the talk so that the stage clear starts its count of 50 from the
        // beginning.
        timer = 0;
        if (bargain == kPaidHalf) {
            playBoss02DefeatTalk();
        } else {
            playBoss02AngryDefeatTalk();
        }
        break;
    case kStageClear:
        timer += 1;
        // The fade over the player comes on the first frame. After the defeat talk the update
        // counts too, and the draw first sees the timer at 2.
        if (!clearFaded) {
            spawnEffect(cKobbel::x, cKobbel::y, EffectKind::kFadeCover, 0, 0);
            clearFaded = true;
        }
        // The pose stays, so this block can run on several frames; it only assigns fixed values
        // and repeating it changes nothing. Progress is raised to 2 but never lowered: 1 becomes 2
        // and 5 stays 5.
        if (timer >= 50) {
            if (bonusKept == 1) cSaveData::achievements[2] = 1;
            cWorldSelectScreen::transitionActive = true;
            cGameScene::eventMode = 0;
            cGameScene::bossActive = 0;
            if (cSaveData::storyProgress <= 2) cSaveData::storyProgress = 2;
        }
        break;
    default:
        break;
    }
    prevPose = pose;
}

void Boss02::drawSprite() {
    const float vx0 = cCameraState::x;
    const float vy0 = cCameraState::y;
    if (pose > kCutIn) drawPointerFromAfar();

    // Cells of 40 x 60 unless the pose says otherwise; counters wrap past their last frame.
    auto cycle = [this](int32_t last, int32_t frames) {
        // cycle(47, 8) yields cells 0 to 5 for eight frames each, and 48 starts again at cell 0.
        // It also brings back a counter left too high by a longer animation.
        if (animCounter > last) animCounter = 0;
        return static_cast<float>(animCounter / frames);
    };
    float sx = 0.0f, sy = 0.0f, w = 40.0f, h = 60.0f, ox = 20.0f, oy = 30.0f;
    switch (pose) {
    case 0: case 1: case 2:
        sx = cycle(47, 8) * 40.0f;
        sy = 100.0f;
        break;
    case 3: case 4: case 5: case kHandOver: case kStageClear:
        sx = cycle(15, 8) * 40.0f;
        sy = 340.0f;
        break;
    case kChase: {
        const float step = cycle(47, 8);
        sx = (vx <= 0.0f ? step : step + 6.0f) * 40.0f;
        sy = 100.0f;
        break;
    }
    case kBalls: {
        const float step = cycle(31, 8);
        sx = (vx <= 0.0f ? step : step + 4.0f) * 40.0f;
        sy = 20.0f;
        break;
    }
    case kMallets: {
        const float step = cycle(17, 6);
        sx = (vx <= 0.0f ? step : step + 3.0f) * 80.0f;
        sy = 240.0f;
        w = h = 80.0f;
        ox = 40.0f;
        // With 80 px of height and an offset of 50 the lower edge lies at y + 30, the same as for
        // the 60 px cells with their offset of 30, so her feet do not shift when the pose changes.
        oy = 50.0f;
        break;
    }
    case kJump:
        // The two cells on each side are for rising (vy at or below 0) and falling.
        if (vx <= 0.0f) {
            sx = vy <= 0.0f ? 40.0f : 0.0f;
        } else {
            sx = vy <= 0.0f ? 80.0f : 120.0f;
        }
        sy = 180.0f;
        break;
    case kRabbits: case kDown:
        sx = 80.0f;
        sy = 340.0f;
        break;
    default:
        return;  // a pose without a picture
    }
    ::drawSprite(kBossSheet, RectF{sx, sy, w, h}, RectF{x - vx0 - ox, y - vy0 - oy, w, h}, kDepth, kWhite);
}

// Nothing here keeps or deletes the object; that is left to the caller.
cBossBase* create_Boss02() { return new Boss02(); }

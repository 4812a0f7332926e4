// The two trading characters: the witch's shop (mushrooms for items, a life upgrade and a rest)
// and the UFO collector's rewards. Each is one static record that the in-game scene steps and
// draws every frame, also while the stage is held by her own talk.
#include <cstdio>

#include "base/game_texts.h"
#include "frame/key_config.h"
#include "frame/resources.h"
#include "kit/sound.h"
#include "screens/world_select_screen.h"
#include "stage/camera.h"
#include "stage/game_scene.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "story/vexa.h"
#include "story/vimmel.h"

namespace {

// Resource slots, sound numbers and draw constants for both characters. The depth and the opaque
// colour are the same for every sprite drawn here.
constexpr int kCommonObjectSlot = 6;
constexpr int kMenuSheet = 11;
constexpr int kPortraitSheet = 22;
constexpr int kCollectorFrameSheet = 25;
constexpr float kDepth = 32767.0f;
constexpr uint32_t kOpaque = 0xFFFFFFFFu;
constexpr int kSeSave = 2;
constexpr int kSeMenuFocus = 11;
constexpr int kSeItemGet = 14;
constexpr int kSeItemBuy = 21;


void quad(int slot, RectF src, RectF dst) { drawSprite(slot, src, dst, kDepth, kOpaque); }

// A trading talk starts on UP with the player standing on the character's floor line, and only
// while nothing else holds play.
bool talkStarts(float x, float y, int32_t halfWidth, int32_t halfHeight, uint8_t talking) {
    // Both edges count: with x = 100 and halfWidth = 20, a player from 80 to 120 is in reach. The
    // height test is an exact float match, so a jumping player whose hitBottom is off the floor
    // line can't start a talk. UP comes last, after every condition that could hold play.
    const float hw = static_cast<float>(halfWidth);
    return x - hw <= cKobbel::x && cKobbel::x <= x + hw && cKobbel::hitBottom == y + static_cast<float>(halfHeight) &&
           talking == 0 && cGameScene::pauseOpen == 0 && cGameScene::itemWindowOpen == 0 &&
           cGameScene::eventMode == 0 && cGameScene::talkActive == 0 && !cWorldSelectScreen::transitionActive &&
           buttonPressed(Button::UP);
}

// Ending a trading talk releases the hold it set, never another's.
void releaseTalkHold() {
    // Mode 1 is what both update methods set when a talk starts; a different value was set
    // elsewhere and is left alone.
    if (cGameScene::eventMode == 1) cGameScene::eventMode = 0;
}

// ---- the shop's texts ----------------------------------------------------------------------

struct ShopText {
    const char* worldZero;
    const char* otherWorlds;  // nullptr: the same in every world
};
// Indexed by textId: 0 greets, 1 to 4 are hints by story progress, 5 to 9 describe the shop rows
// (shopCursor + 5), 10 to 15 answer a purchase or leaving the list, and 16 is the hint once
// progress passes 4. The order is tied to the numbers in buy and update, so a new text can't be
// put in the middle without changing them.
const ShopText kShopTexts[17] = {
    {"よう。今日はなんのようだ？\nキノコ持ってたらいいものと交換するぜ♪",
     "よっ。なんか面白そうだから様子見に来たぜ♪\n地獄に仏ってやつだろ？\n手伝わないが、がんばれよ！"},
    {"霞の竹藪か…文字通りグルグル迷うから\nこまめにマップを確認するといいぜ。", nullptr},
    {"次は鬼火の峰か…\n風が強いんだよな、あそこ。", nullptr},
    {"あいつが溶岩洞に戻ったなら\n問題解決じゃないのか？\n…何をする気だ。", nullptr},
    {"まだまだ君の冒険は終わってないぜ！\nなんてな♪", "よくここまで来たな～。\n私からも感謝だな♪"},
    {"持ち運べる回復アイテムだ。\n大事なときに使ってくれよ♪", nullptr},
    {"いつでもワールドセレクトに戻れる\nアイテムだ。普段は要らないけど、\n散歩には役に立つかもな♪", nullptr},
    {"ふふふ…。これは秘蔵のキノコだぜ？\n気になるか？", nullptr},
    {"セーブしてやるぜ。\nここは落ち着くだろ？", "あとはこの先に行くだけだな。\n気合入れていけよ！"},
    {"なんだ？特に必要なものはなかったか？", nullptr},
    {"まーいどありっ♪\nきっと役に立つぜ！", nullptr},
    {"おお！これを買うなんて勇気あるな！\n力が湧いてくるだろ？\n１０までしか増えないから覚えておいてな", nullptr},
    {"セーブしたぜ！\n休憩か？お疲れさま♪", nullptr},
    {"キノコ…足りないな。\nもっともってこーい！", nullptr},
    {"にっこり♪\n満足したか？", nullptr},
    {"お前、さすがにもう…\n十分だろ…？", nullptr},
    {"おっ、また遊びに来てくれたのか。\n…わりと嬉しいぜ。ありがとな♪", nullptr},
};

// Prices in mushrooms by shop row. Row 4 leaves the list and has no price, so buy must handle it
// before it reads this table.
constexpr int kPrice[4] = {100, 100, 999, 10};

// One purchase from the shop list; the text, face and sound follow.
void buy(int item) {
    // Leaving returns to the talk's main menu, not to play: talking stays set, and the farewell
    // text remains until another choice replaces it.
    if (item == 4) {
        cVimmel::shopOpen = 0;
        cVimmel::textId = 14;
        cVimmel::face = 5;
        return;
    }
    // Guards the kPrice lookups below.
    if (item < 0 || item > 3) return;
    auto refuse = [](int text) {
        cVimmel::textId = text;
        cVimmel::face = 7;
        playSoundEffect(kSeMenuFocus);
    };
    // The life cap is tested before the price, so a player at 10 gets the "enough" answer even
    // without the mushrooms. At 9 the upgrade still sells and brings the maximum to 10.
    if (item == 2 && cKobbel::maxLife > 9) return refuse(15);
    if (cKobbel::mushrooms < kPrice[item]) return refuse(13);
    // Paid only after both refusals have been passed, and before the save in the rest case, so the
    // saved state already has the lower count.
    cKobbel::mushrooms -= kPrice[item];
    switch (item) {
    case 0:
        cSaveData::healItemCount += 1;
        break;
    case 1:
        cSaveData::returnItemCount += 1;
        break;
    case 2:
        cKobbel::maxLife += 1;
        // The upgrade also heals fully, up to the new maximum.
        cKobbel::life = cKobbel::maxLife;
        break;
    default:
        // The rest heals 9 at most: life 4 of 7 becomes 13 and is cut to 7. This happens before
        // saveSlot so that the healed life is current when the slot is saved.
        cKobbel::life += 9;
        if (cKobbel::life > cKobbel::maxLife) cKobbel::life = cKobbel::maxLife;
        playSoundEffect(kSeSave);
        cSaveData::saveSlot();
        cVimmel::textId = 12;
        cVimmel::face = 5;
        // Returns early because the rest has its own sound, text and face; falling through would
        // overwrite them with the ordinary purchase answer.
        return;
    }
    playSoundEffect(kSeItemBuy);
    cVimmel::textId = item == 2 ? 11 : 10;
    cVimmel::face = 8;
}

// Clears the sub-screens together with talking. update tests hintOpen and shopOpen before talking,
// so a flag left set would keep its screen handling input after the talk.
void endShopTalk() {
    cVimmel::menuCursor = 0;
    cVimmel::hintOpen = 0;
    cVimmel::shopOpen = 0;
    cVimmel::talking = 0;
    releaseTalkHold();
}

// Stops at 10, which is enough for the "over 5" tests and keeps the counter bounded however long a
// menu stays open.
void countKeyDelay() {
    if (cVimmel::keyDelay < 10) ++cVimmel::keyDelay;
}

}  // namespace

// ---- the shop --------------------------------------------------------------------------------

uint8_t cVimmel::shown = 0;
float cVimmel::x = 0.0f;
float cVimmel::y = 0.0f;
int32_t cVimmel::halfWidth = 20;
int32_t cVimmel::halfHeight = 40;
int32_t cVimmel::keyDelay = 0;
int32_t cVimmel::emblemAngle = 0;
int32_t cVimmel::face = 1;
uint8_t cVimmel::talking = 0;
int32_t cVimmel::menuCursor = 0;
int32_t cVimmel::shopCursor = 0;
uint8_t cVimmel::hintOpen = 0;
int32_t cVimmel::textId = 0;
uint8_t cVimmel::shopOpen = 0;

void cVimmel::setPosition(int px, int py) {
    x = static_cast<float>(px);
    y = static_cast<float>(py);
}

// Gives nullptr outside 0 to 16, which draw takes as no text. The second column is used only
// outside world 0 and only where it is filled in: id 1 reads the same everywhere, id 4 does not.
const char* cVimmel::text(int id) {
    if (id < 0 || id > 16) return nullptr;
    const ShopText& t = kShopTexts[id];
    return cStageState::world != 0 && t.otherWorlds ? t.otherWorlds : t.worldZero;
}

// One screen takes input per frame: hint, then shop, then main menu. talking remains 1 under the
// first two, so they must be tested before it. The chain is skipped on the frame a talk starts, so
// the UP press that opened it can't also move the cursor.
void cVimmel::update() {
    if (shown == 0) return;
    if (talkStarts(x, y, halfWidth, halfHeight, talking)) {
        cGameScene::eventMode = 1;
        talking = 1;
        menuCursor = 0;
        textId = 0;
        face = 1;
        keyDelay = 0;  // a new talk's first moves are not taken as menu moves
        return;
    }
    if (hintOpen) {
        // Progress picks the hint directly: 3 shows text 3, 7 shows text 16, and a negative value
        // falls back to the greeting.
        const int progress = cSaveData::storyProgress;
        textId = progress > 4 ? 16 : (progress < 0 ? 0 : progress);
        countKeyDelay();
        // keyDelay was zeroed when the hint opened, so ITEM can close it from the sixth frame on.
        // This keeps the opening press from closing it again.
        if (buttonPressed(Button::ITEM) && keyDelay > 5) {
            hintOpen = 0;
            textId = 0;
        }
    } else if (shopOpen) {
        countKeyDelay();
        if (buttonPressed(Button::DOWN)) {
            // Five rows that wrap: DOWN on row 4 goes to row 0 and text 5. The text follows the
            // cursor only on a move, so a purchase answer stays up until the player moves or
            // leaves.
            shopCursor = shopCursor >= 4 ? 0 : shopCursor + 1;
            textId = shopCursor + 5;
        }
        if (buttonPressed(Button::UP)) {
            shopCursor = shopCursor <= 0 ? 4 : shopCursor - 1;
            textId = shopCursor + 5;
        }
        if (buttonPressed(Button::ITEM) && keyDelay > 5) {
            // The delay is not restarted here, so each further press of ITEM buys again at once.
            buy(shopCursor);
        } else if (buttonPressed(Button::JUMP)) {
            shopOpen = 0;
            textId = 0;
            face = 1;
        }
    } else if (talking) {
        countKeyDelay();
        if (keyDelay > 5) {
            // Wraps over the three entries. Moves count from the sixth frame after the talk began
            // or a sub-screen was chosen; ITEM below does not wait.
            if (buttonPressed(Button::DOWN)) menuCursor = menuCursor >= 2 ? 0 : menuCursor + 1;
            if (buttonPressed(Button::UP)) menuCursor = menuCursor <= 0 ? 2 : menuCursor - 1;
        }
        if (buttonPressed(Button::ITEM)) {
            // Restarts the delay for the screen being opened, whose own ITEM handling depends on
            // it.
            keyDelay = 0;
            if (menuCursor == 0) {
                hintOpen = 1;
                face = 4;
            } else if (menuCursor == 1) {
                shopOpen = 1;
                face = 3;
                shopCursor = 0;
                textId = 5;
            } else {
                endShopTalk();
            }
        } else if (buttonPressed(Button::JUMP)) {
            endShopTalk();
        }
    }
}

// The figure in the world is drawn relative to the camera; the talk screen below uses fixed screen
// positions and appears only while talking.
void cVimmel::draw() {
    if (shown == 1) {
        quad(kCommonObjectSlot, RectF{40, 0, 40, 80},
             RectF{x - 20.0f - cCameraState::x, y - 20.0f - cCameraState::y, 40, 80});
    }
    if (talking == 0) return;
    // Advances only during a talk and wraps at 65536: 219 steps from 0 give 65700, which becomes
    // 164.
    emblemAngle = (emblemAngle + 300) & 0xFFFF;
    // Portraits sit in a sheet of 350 by 500 cells, five in the upper row and the rest below. Face
    // 5 is cell 4 at (1400, 0), face 8 is cell 7 at (700, 500). Out-of-range faces are clamped to
    // the first or last cell.
    const int cell = face < 1 ? 0 : (face > 11 ? 10 : face - 1);
    const float cx = 350.0f * static_cast<float>(cell < 5 ? cell : cell - 5);
    const float cy = cell < 5 ? 0.0f : 500.0f;
    quad(kPortraitSheet, RectF{cx, cy, 350, 500}, RectF{340, 0, 350, 500});
    const RectF cursor{501, 261, 36, 35};
    if (hintOpen == 0 && shopOpen == 0) {
        quad(kMenuSheet, RectF{289, 0, 248, 261}, RectF{60, 70, 248, 261});
        // Menu rows are 48 pixels apart, so entry 2 puts the cursor at 226. The shop list below
        // uses a pitch of 40, which puts row 4 at 274.
        drawSpriteRotated(kMenuSheet, cursor, RectF{90, 130.0f + 48.0f * static_cast<float>(menuCursor), 36, 35},
                          kDepth, emblemAngle, 0, 0, kOpaque);
    }
    if (shopOpen == 1) {
        quad(kMenuSheet, RectF{537, 0, 442, 354}, RectF{30, 4, 442, 354});
        drawSpriteRotated(kMenuSheet, cursor, RectF{116, 114.0f + 40.0f * static_cast<float>(shopCursor), 36, 35},
                          kDepth, emblemAngle, 0, 0, kOpaque);
    }
    quad(kMenuSheet, RectF{425, 354, 599, 108}, RectF{30, 360, 599, 108});
    if (const char* t = text(textId)) drawText(t, 90, 380, kDepth);
}

// ---- the UFO collector -------------------------------------------------------------------------

int cVexa::rewardStage = 0;
uint8_t cVexa::shown = 0;
float cVexa::x = 0.0f;
float cVexa::y = 0.0f;
int32_t cVexa::halfWidth = 20;
int32_t cVexa::halfHeight = 40;
uint8_t cVexa::talking = 0;
int32_t cVexa::lineCounter = 0;

namespace {

// Total UFOs needed for each stage. giveUfoReward compares but does not subtract, so a player with
// 10 can collect the first three rewards in three talks.
constexpr int kRewardNeeds[5] = {1, 5, 10, 15, 26};

// The lines the game gives; the rest are the text table's [collector] section.
const char* givenCollectorLine(int stage, int counter) {
    // The greetings are the same at every stage, so they are matched before the stage is looked
    // at. nullptr sends line to the text table.
    switch (counter) {
    case 0: return "あらこんにちは。UFOもってる？";
    case 1: return "たくさん持ってきたら\nいいことがあるわよ。";
    default: break;
    }
    if (stage == 0 && counter == 20) return "おやおや？一つもゲットしていないのか。";
    if (stage == 0 && counter == 21) return "またＵＦＯをどっかで見っけたら\nおいで。ばいばい";
    if (counter == 20) {
        switch (stage) {
        case 1: return "そうねえ。次は５個くらい\nＵＦＯを見つけてきてくれると嬉しいわ♪";
        case 2: return "そうだなー。次は１０個くらい\nＵＦＯを見つけてきてくれると嬉しいわ♪";
        case 3: return "そうだなー。次は１５個くらい\nＵＦＯを見つけてきてくれると嬉しいね♪";
        default: break;
        }
    }
    // The stage was already raised by giveUfoReward, so 4 here means the fourth reward has just
    // been paid.
    if (stage == 4 && counter == 12) return "ワールドセレクトに行ってごらん♪\n知らない場所があなたを待っているはずさ！";
    return nullptr;
}

// Where the talk ends: the reward lines end at 13 (stages 1 to 3) or 14 (4 and 5), the
// come-back lines at 22.
int talkEnd(int stage, int counter) {
    // The first counter with no line to show. A reward talk at stage 2 shows 10, 11 and 12; at
    // stage 4 it also shows 13.
    if (counter >= 20) return 22;
    return stage >= 4 ? 14 : 13;
}

void endCollectorTalk() {
    releaseTalkHold();
    cVexa::lineCounter = 0;
    cVexa::talking = 0;
}

}  // namespace

void cVexa::setPosition(int px, int py) {
    x = static_cast<float>(px);
    y = static_cast<float>(py);
}

const char* cVexa::line(int counter) {
    // Clamped so that an odd stored stage still yields a usable table key. Stage 2 with counter 11
    // looks up "2.11".
    const int stage = rewardStage < 0 ? 0 : (rewardStage > 5 ? 5 : rewardStage);
    if (const char* given = givenCollectorLine(stage, counter)) return given;
    char key[24];
    std::snprintf(key, sizeof key, "%d.%d", stage, counter);
    return gameText("collector", key);
}

void cVexa::giveUfoReward() {
    // The range tests come first because they protect the table lookup. Stage 5 has been paid
    // everything and gets the come-back lines.
    if (rewardStage < 0 || rewardStage >= 5 || cKobbel::ufoCount < kRewardNeeds[rewardStage]) {
        lineCounter = 20;
        return;
    }
    switch (rewardStage) {
    case 0:
        cSaveData::returnItemCount += 1;
        break;
    case 1:
        cKobbel::maxEnergy += 10.0f;
        break;
    case 2:
        cKobbel::maxLife += 1;
        break;
    case 3: {
        const int index = cSaveData::slotSummaryIndex(cSaveData::slot);
        if (index >= 0) cSaveData::slotWorld[index] = 5;
        break;
    }
    default:
        break;
    }
    rewardStage += 1;
    playSoundEffect(kSeItemGet);
    lineCounter = 10;
}

// Only starts the talk. Moving through the lines and ending it happen in draw.
void cVexa::update() {
    if (shown == 0) return;
    if (talkStarts(x, y, halfWidth, halfHeight, talking)) {
        cGameScene::eventMode = 1;
        talking = 1;
        lineCounter = 0;
    }
}

// Besides drawing, this reads the buttons and advances the talk, so its pace depends on one call
// per frame.
void cVexa::draw() {
    if (shown == 1) {
        quad(kCommonObjectSlot, RectF{200, 560, 40, 80},
             RectF{x - 20.0f - cCameraState::x, y - 40.0f - cCameraState::y, 40, 80});
    }
    if (talking == 0) return;
    quad(kPortraitSheet, RectF{0, 1000, 350, 500}, RectF{280, 0, 350, 500});
    quad(kCollectorFrameSheet, RectF{0, 142, 546, 114}, RectF{30, 360, 546, 114});
    if (lineCounter == 2) giveUfoReward();
    const int stage = rewardStage < 0 ? 0 : (rewardStage > 5 ? 5 : rewardStage);
    if (lineCounter >= talkEnd(stage, lineCounter)) {
        endCollectorTalk();
        return;
    }
    if (const char* t = line(lineCounter)) drawText(t, 100, 385, kDepth);
    // ITEM advances one line per press, a held CHANGEF one line per frame. The step is always 1,
    // so skipping quickly can't jump over the reward at 2.
    if (buttonPressed(Button::ITEM) || buttonHeld(Button::CHANGEF)) ++lineCounter;
}

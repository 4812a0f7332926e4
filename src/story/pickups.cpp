// What the player collects and opens on the maps: the tool pick-ups with their windows, the bomb
// that ends the doll boss's fight, the item block, keys and locked doors, UFOs, energy-ups, the
// extra world's collectibles, the save point and the world-select gate. Whatever is taken is
// kept in the progress record by the event's `param`, so it stays taken.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "base/game_rand.h"
#include "base/game_texts.h"
#include "frame/key_config.h"
#include "frame/resources.h"
#include "kit/sound.h"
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
#include "story/event_base.h"
#include "story/pickups.h"
#include "story/talk_window.h"

namespace {

constexpr int kEnemySheet = 5;
constexpr int kCommonObjectSlot = 6;
constexpr float kDepth = 32767.0f;
constexpr uint32_t kOpaque = 0xFFFFFFFFu;
constexpr float kNear = 40.0f;
constexpr int kItemHeldPose = 29;
constexpr int kBombTool = 2;

// Sound-effect handles.
constexpr int kSeSave = 2;
constexpr int kSeKeyGet = 6;
constexpr int kSeDoorOpen = 12;
constexpr int kSeItemGet = 14;
constexpr int kSeBlockOpen = 23;
constexpr int kSeGate = 24;
constexpr int kSeLifeUp = 36;

// Effect kinds.
constexpr int kSwirlLeft = 2;
constexpr int kSwirlRight = 3;
constexpr int kRisingSparkle = 4;
constexpr int kBlockBurst = 13;
constexpr int kDebris = 14;
constexpr int kPickUpBurst = 42;


// The event's centre is within 40 px of the player's.
bool playerNear(const cEventObjectBase& e) {
    const float dx = e.x - cKobbel::x;
    const float dy = e.y - cKobbel::y;
    // The limit is inclusive, which matters after holdUpItem: it puts the item exactly 40 px above
    // the player.
    return std::sqrt(dx * dx + dy * dy) <= kNear;
}

// The player's centre is over the event's width and its feet on the event's floor line.
bool playerOnFloorLine(const cEventObjectBase& e) {
    // The feet are compared for exact equality, so a player in the air or even a fraction of a
    // pixel off the floor line does not count. The side limits are inclusive.
    const float half = static_cast<float>(e.halfWidth);
    return e.x - half <= cKobbel::x && cKobbel::x <= e.x + half &&
           cKobbel::hitBottom == e.y + static_cast<float>(e.halfHeight);
}

void drawCell(int slot, float sx, float sy, float w, float h, float mapX, float mapY, uint32_t argb = kOpaque) {
    drawSprite(slot, RectF{sx, sy, w, h}, RectF{toViewX(mapX), toViewY(mapY), w, h}, kDepth, argb);
}

// A flag of the progress record by a map index; nullptr outside its array.
template <size_t N>
uint8_t* flagAt(uint8_t (&flags)[N], int32_t index) {
    // The negative test comes first because the cast would turn -1 into a huge index. Callers
    // treat nullptr as an event without a record and leave it inert.
    return index >= 0 && static_cast<size_t>(index) < N ? &flags[index] : nullptr;
}

int32_t* currentWorldKeys() {
    // Worlds 1 to 5 use keyCount[0] to keyCount[4]; any other world has no counter. There a key
    // can still be taken without being counted, and a locked door cannot be paid for.
    const int world = cStageState::world;
    return world >= 1 && world <= 5 ? &cSaveData::keyCount[world - 1] : nullptr;
}

// The player holds the item up: the pose remembered, every running action ended.
void holdUpItem(cEventObjectBase& e) {
    // The window's closing code in draw restores this pose, so it has to be saved before the held
    // pose replaces it.
    cKobbel::savedPose = cKobbel::pose;
    cKobbel::pose = kItemHeldPose;
    cKobbel::invincible = 0;
    cKobbel::toolLock = 0;
    cKobbel::toolBusy = 0;
    e.x = cKobbel::x;
    e.y = cKobbel::y - 40.0f;
}

// Sparkles rising from a pick-up every 20th frame.
void sparkle(cEventObjectBase& e) {
    // Uses the event's own `counter`, so an event that calls this cannot time anything else with
    // it.
    if (++e.counter < 20) return;
    e.counter = 0;
    const int a = gameRand() * 2;
    spawnEffect(e.x, e.y, kRisingSparkle, a, 1);
}

// The tool window of a pick-up: it opens from the screen's centre over 20 steps, then shows
// the text and the turning emblem. Returns whether the window is fully open.
bool drawToolWindow(cEventObjectBase& e, int32_t& emblemAngle, const char* text, int textY) {
    // Relies on `counter` being 0 when the item is taken. It stops at 40, which keeps the window
    // at its final size.
    if (e.counter < 40) ++e.counter;
    const int32_t n = e.counter;
    // Nothing shows for the first 20 counts. At 20 the window is a point at (320, 240); at 40 it
    // is 480 by 240 with its corner at (80, 120). The position moves by half of what the size
    // gains, which keeps the centre fixed.
    if (n >= 20) {
        const float fn = static_cast<float>(n);
        drawSprite(kCommonObjectSlot, RectF{0, 160, 480, 360},
                   RectF{560.0f - 12.0f * fn, 360.0f - 6.0f * fn, 24.0f * fn - 480.0f, 12.0f * fn - 240.0f}, kDepth,
                   kOpaque);
    }
    if (n < 40) return false;
    // With a null text the window and emblem still appear, only without words.
    if (text) drawText(text, 150, textY, kDepth);
    // The mask wraps at 65536, so 200 a draw makes one turn in about 328 draws.
    emblemAngle = (emblemAngle + 200) & 0xFFFF;
    drawSpriteRotated(kCommonObjectSlot, RectF{481, 161, 83, 83}, RectF{50, 80, 83, 83}, kDepth, emblemAngle, 0, 0,
                      0xF0FFFFFFu);
    return true;
}

// Guards the ownership arrays, which are indexed straight from the map's `param`, and the picture
// column as well.
bool validTool(int32_t tool) { return tool >= 0 && tool <= 11; }

}  // namespace

const char* toolWindowText(int tool, bool extraWorld) {
    // Texts are looked up by the tool's decimal number, in separate groups for the two worlds.
    // Eight characters hold any valid tool number with room to spare, and snprintf would cut a
    // longer one instead of overrunning.
    char key[8];
    std::snprintf(key, sizeof key, "%d", tool);
    return gameText(extraWorld ? "extratool" : "tool", key);
}

// ---- tool pick-ups -------------------------------------------------------------------------

class ToolPickUp : public cEventObjectBase {
public:
    explicit ToolPickUp(bool extraWorld) : extra_(extraWorld) { takeShape(extraWorld ? 705 : 700); }

    void update() override {
        if (!validTool(param)) return;  // a tool the game does not have: nothing to take
        // A reference into the progress record, so setting it below marks the tool as owned at
        // once, before the window is closed.
        uint8_t& owned = ownedFlags()[param];
        // Tested before the taking, so `done` is still 0 on the frame the tool is picked up and
        // draw can open the window. A later update finds the flag set and finishes the event.
        if (owned) done = 1;
        // `param2` goes from 0 to 100 once. Without that test a second holdUpItem would save the
        // held pose as the one to return to.
        if (playerNear(*this) && param2 == 0) {
            holdUpItem(*this);
            // Tool 11 becomes owned without being selected.
            if (param <= 10) cKobbel::currentTool = param;
            playSoundEffect(kSeItemGet);
            param2 = 100;
            // Stays at 2 for as long as the window is up; the closing press in draw sets it back
            // to 0.
            cGameScene::eventMode = 2;
            owned = 1;
        }
    }

    void draw() override {
        if (!validTool(param)) return;
        if (!extra_ || cSaveData::eventFlags[5] == 1) {
            // The sheet has one 80 px column per tool, so tool 3 is cut from x = 240.
            drawCell(kCommonObjectSlot, 80.0f * static_cast<float>(param), 80, 80, 80, x - 40.0f, y - 40.0f);
        }
        if (param2 != 100) return;
        const bool extraTextLower = extra_ && param == 4;
        drawToolWindow(*this, emblemAngle, toolWindowText(param, extra_), extraTextLower ? 140 : 180);
        // Read on every draw of the window, whether or not it is fully open, since
        // drawToolWindow's result is not used here. Pose and event mode must be restored together,
        // or the player would stay in the held pose.
        if (cInputState::pressed & Button::DASH) {
            cKobbel::pose = cKobbel::savedPose;
            cGameScene::eventMode = 0;
        }
    }

    int32_t emblemAngle = 0;

private:
    uint8_t* ownedFlags() const { return extra_ ? cSaveData::extraToolOwned : cSaveData::toolOwned; }
    bool extra_;
};

class ItemGet final : public ToolPickUp {
public:
    ItemGet() : ToolPickUp(false) {}
};

class EXItemGet final : public ToolPickUp {
public:
    EXItemGet() : ToolPickUp(true) {}
};

class ItemGet_Bakudan final : public cEventObjectBase {
public:
    ItemGet_Bakudan() { takeShape(701); }

    void update() override {
        if (!playerNear(*this)) return;
        holdUpItem(*this);
        cKobbel::currentTool = kBombTool;
        // `param2` is not yet 100 on the first pass only, so the sound plays once.
        if (param2 != 100) playSoundEffect(kSeItemGet);
        param2 = 100;
        cGameScene::eventMode = 2;
        if (done == 0) cSaveData::toolOwned[kBombTool] = 1;
    }

    void draw() override {
        drawCell(kCommonObjectSlot, 80.0f * kBombTool, 80, 80, 80, x - 40.0f, y - 40.0f);
        if (param2 != 100) return;
        drawToolWindow(*this, emblemAngle, "ちょっと時間がたったらバクハツする\n爆弾だ！\n時間差も有効に使えるかも！", 180);
        // Closing is what finishes this event. Setting `done` at the taking would end it while its
        // draw still has the window to run and the boss to notify.
        if (cInputState::pressed & (Button::ITEM | Button::DASH)) {
            cKobbel::pose = cKobbel::savedPose;
            cGameScene::eventMode = 0;
            done = 1;
            // The talk is reset before the boss changes state, so her defeat talk does not begin
            // on an old position.
            cTalkWindow::reset();
            // The doll boss's defeat talk; with no boss on this map nothing happens to a boss.
            withCurrentBoss([](cBossBase& boss) {
                boss.defeated = 1;
                boss.state = 10;
            });
        }
    }

    int32_t emblemAngle = 0;
};

// ---- blocks, keys and doors ----------------------------------------------------------------

class ItemBlock final : public cEventObjectBase {
public:
    ItemBlock() { takeShape(710); }

    void update() override {
        boxTop = y - static_cast<float>(halfHeight);
        boxLeft = x - static_cast<float>(halfWidth);
        boxRight = x + static_cast<float>(halfWidth);
        boxBottom = y + static_cast<float>(halfHeight);
        // Strict comparisons: a player whose side merely touches the block's side is not under it.
        const bool underIt = cKobbel::hitLeft < x + static_cast<float>(halfWidth) &&
                             x - static_cast<float>(halfWidth) < cKobbel::hitRight;
        // The head must be exactly level with the block's underside. `param` is 0 for a closed
        // block and 1 for an opened one; it is not an index into the progress record, so this
        // class keeps no lasting trace of the opening.
        if (!underIt || y + static_cast<float>(halfHeight) != cKobbel::hitTop || param != 0) return;
        param = 1;
        playSoundEffect(kSeBlockOpen);
        spawnEffect(x, y, kBlockBurst, 0, 0);
        const int codes[3] = {100, 101, 102};
        // `param2` picks the content, which appears 40 px above the block's centre. Only the first
        // kind starts with a speed, 0.5. Any other value opens the block with nothing inside.
        if (param2 >= 0 && param2 <= 2) {
            createEnemy(codes[param2], x, y - 40.0f, 1, param2 == 0 ? 0.5f : 0.0f, 0);
        }
    }

    void draw() override {
        // The closed block is cut from x = 560 and the opened one from 600.
        drawCell(kCommonObjectSlot, 560.0f + 40.0f * static_cast<float>(param == 0 ? 0 : 1), 0, 40, 40, x - 20.0f,
                 y - 20.0f);
    }
};

class cKey final : public cEventObjectBase {
public:
    cKey() { takeShape(720); }

    void update() override {
        uint8_t* flag = flagAt(cSaveData::keyTaken, param);
        if (!flag) return;
        if (*flag) {  // taken on an earlier visit: gone without a sound
            done = 1;
            return;
        }
        if (!playerNear(*this)) return;
        spawnEffect(x, y, kPickUpBurst, 0, 0);
        done = 1;
        // The count belongs to the current world, so a key helps only with doors of that world.
        // The flag set below keeps it from being counted again on a later visit.
        if (int32_t* keys = currentWorldKeys()) ++*keys;
        playSoundEffect(kSeKeyGet);
        *flag = 1;
    }

    void draw() override { drawCell(kCommonObjectSlot, 240, 0, 40, 40, x - 20.0f, y - 20.0f); }
};

class cDoor final : public cEventObjectBase {
public:
    cDoor() { takeShape(730); }

    void update() override {
        uint8_t* flag = flagAt(cSaveData::doorOpened, param);
        if (!flag) return;
        if (*flag) done = 1;
        int32_t* keys = currentWorldKeys();
        // `done` is tested so that a door already open never costs a second key. Touching it
        // without a key changes nothing, and the door can be tried again later.
        if (touched == 1 && keys && *keys > 0 && done == 0) {
            --*keys;
            done = 1;
        }
        // Finished but not yet recorded means it was opened just now, so sound and effect play
        // once. A door from an earlier visit has its flag set and goes silently.
        if (done == 1 && !*flag) {
            playSoundEffect(kSeDoorOpen);
            spawnEffect(x, y, kPickUpBurst, 0, 0);
            *flag = 1;
        }
    }

    void draw() override { drawCell(kCommonObjectSlot, 160, 0, 80, 80, x - 40.0f, y - 40.0f); }
};

// ---- collectibles --------------------------------------------------------------------------

class cUFO final : public cEventObjectBase {
public:
    cUFO() { takeShape(740); }

    void update() override {
        uint8_t* flag = flagAt(cSaveData::ufoTaken, param);
        if (!flag) return;
        // A UFO taken earlier finishes here, before the distance test, and so cannot raise the
        // count again.
        if (*flag) done = 1;
        if (!playerNear(*this) || done) return;
        playSoundEffect(kSeLifeUp);
        spawnEffect(x, y, kPickUpBurst, 0, 0);
        ++cKobbel::ufoCount;
        *flag = 1;
        done = 1;
    }

    void draw() override { drawCell(kCommonObjectSlot, 400, 40, 40, 40, x - 20.0f, y - 20.0f); }
};

class MAXENUP final : public cEventObjectBase {
public:
    MAXENUP() { takeShape(760); }

    void update() override {
        uint8_t* flag = flagAt(cSaveData::energyUpTaken, param);
        if (!flag) return;
        if (*flag) done = 1;
        if (playerNear(*this) && !done) {
            playSoundEffect(kSeItemGet);
            spawnEffect(x, y, kPickUpBurst, 0, 0);
            // Raises the limit only; the current energy is not filled here. The record flag makes
            // each energy-up count once.
            cKobbel::maxEnergy += 10.0f;
            *flag = 1;
            done = 1;
        }
        sparkle(*this);
    }

    void draw() override { drawCell(kCommonObjectSlot, 560, 40, 40, 40, x - 20.0f, y - 20.0f); }
};

class GondaCollectItem final : public cEventObjectBase {
public:
    GondaCollectItem() { takeShape(761); }

    void update() override {
        if (playerNear(*this) && !done) {
            playSoundEffect(kSeItemGet);
            spawnEffect(x, y, kPickUpBurst, 0, 0);
            // Nothing goes into the progress record, unlike the pick-ups above, so `done` is the
            // only mark that it was taken. Its code 761 is the one the oni boss knows as
            // kCakeCode.
            done = 1;
        }
        sparkle(*this);
    }

    void draw() override { drawCell(kEnemySheet, 320, 360, 40, 40, x - 20.0f, y - 20.0f); }
};

// ---- the save point and the gate -----------------------------------------------------------

class SavePoint final : public cEventObjectBase {
public:
    SavePoint() { takeShape(750); }

    void update() override {
        if (!playerOnFloorLine(*this)) {
            // Stepping off arms the point again. While the player stays on it, `used` allows a
            // single save however often UP is pressed.
            used = 0;
            return;
        }
        // A requested map change also blocks saving, so no save is made in the middle of a change.
        if (!(cInputState::pressed & Button::UP) || used != 0 || cStageState::changeRequested != 0) return;
        cKobbel::life += 9;  // the player's own step caps it
        playSoundEffect(kSeSave);
        used = 1;
        // Restarts the opening of the message window in draw, which would otherwise stand fully
        // open at once after a second save.
        counter = 0;
        saved = cSaveData::saveSlot();
        for (int i = 0; i < 8; ++i) {
            const int a = gameRand() * 2;
            spawnEffect(x, y, kDebris, a, 0);
        }
    }

    void draw() override {
        if (cGameScene::itemWindowOpen == 0 && cGameScene::pauseOpen == 0) {
            drawCell(kCommonObjectSlot, 320, 0, 80, 80, x - 40.0f, y - 40.0f);
            if (used == 1) {
                // Grows from the screen's centre to 360 by 120 at (140, 40) after 20 draws. The
                // text waits for that size.
                if (counter < 20) ++counter;
                const float n = static_cast<float>(counter);
                drawSprite(kCommonObjectSlot, RectF{0, 160, 480, 360},
                           RectF{320.0f - 9.0f * n, 240.0f - 10.0f * n, 18.0f * n, 6.0f * n}, kDepth, kOpaque);
                // A failed save never claims success.
                if (counter >= 20) {
                    const char* failed = gameText("savepoint", "failed");
                    drawText(saved ? "セーブしました！" : (failed ? failed : ""), 250, 80, kDepth);
                }
            }
        }
        // Here `param2` is a plain timer: one sparkle every 10 draws, even while a menu hides the
        // point itself. The remainder spreads them from 40 px left to 39 px right of the centre.
        if (++param2 >= 10) {
            param2 = 0;
            const int r = gameRand();
            spawnEffect(x - 40.0f + static_cast<float>(r % 80), y + 20.0f, kRisingSparkle, -16384, 3);
        }
    }

    uint8_t used = 0;
    bool saved = true;
};

class GoWorldSelect final : public cEventObjectBase {
public:
    GoWorldSelect() { takeShape(751); }

    void update() override {
        // Draw makes the same test, so before any story progress the gate can be neither seen nor
        // used.
        if (cSaveData::storyProgress <= 0) return;
        if (!playerOnFloorLine(*this) || !(cInputState::pressed & Button::UP)) return;
        cWorldSelectScreen::transitionActive = true;
        playSoundEffect(kSeGate);
    }

    void draw() override {
        if (cSaveData::storyProgress <= 0) return;
        // Runs through 0 to 160 and starts over. Two swirls, spawned every fifth count, mirror
        // each other about the centre along one path in three parts.
        if (++counter > 160) counter = 0;
        const int32_t c = counter;
        if (c % 5 == 0) {
            const float h = y + 22.0f;
            const float fc = static_cast<float>(c);
            // First part: from the centre outwards, reaching 40 px to each side at count 40, with
            // the angle near a quarter turn (409 * 40 = 16360).
            if (c <= 40) {
                spawnEffect(x - fc, h, kSwirlLeft, -409 * c, 0);
                spawnEffect(x + fc, h, kSwirlRight, 409 * c, 0);
            } else if (c <= 120) {
                // Second part: they cross over. The left swirl goes from -35 px at count 45
                // through the centre at 80 to +40 px at 120. The constant 32744 brings its angle
                // close to 0 at the centre (409 * 80 = 32720).
                spawnEffect(x + (fc - 80.0f), h, kSwirlLeft, 409 * c - 32744, 0);
                spawnEffect(x - (fc - 80.0f), h, kSwirlRight, 32744 - 409 * c, 0);
            } else {
                // Last part: back to the centre at count 160, where the angle is again close to 0
                // (65464 - 65440 = 24), so the next cycle joins without a visible jump.
                spawnEffect(x - (fc - 160.0f), h, kSwirlLeft, 65464 - 409 * c, 0);
                spawnEffect(x + (fc - 160.0f), h, kSwirlRight, 409 * c - 65464, 0);
            }
            const int r = gameRand();
            spawnEffect(x - 40.0f + static_cast<float>(r % 80), y, kRisingSparkle, -16384, 4);
        }
        drawCell(kCommonObjectSlot, 640, 0, 80, 80, x - 40.0f, y - 40.0f);
    }
};

// The makers return new objects that nothing here keeps or deletes. ToolPickUp has no maker of its
// own; only its two final subclasses are created.
cEventObjectBase* create_ItemGet() { return new ItemGet(); }
cEventObjectBase* create_ItemGet_Bakudan() { return new ItemGet_Bakudan(); }
cEventObjectBase* create_EXItemGet() { return new EXItemGet(); }
cEventObjectBase* create_ItemBlock() { return new ItemBlock(); }
cEventObjectBase* create_cKey() { return new cKey(); }
cEventObjectBase* create_cDoor() { return new cDoor(); }
cEventObjectBase* create_cUFO() { return new cUFO(); }
cEventObjectBase* create_SavePoint() { return new SavePoint(); }
cEventObjectBase* create_GoWorldSelect() { return new GoWorldSelect(); }
cEventObjectBase* create_MAXENUP() { return new MAXENUP(); }
cEventObjectBase* create_GondaCollectItem() { return new GondaCollectItem(); }

/*
 * Drives the key configuration screen frame by frame and checks the bindings, the saved file, the
 * sounds and the quads it draws. Input arrives by two separate roads: a mask of pressed buttons
 * handed to the update, and scripted keys or a virtual pad that the device poll picks up. A
 * capture pass reads the devices, while the button row and the dialog follow the mask. The screen
 * keeps its state in static members, so the fixture resets it before a test and puts the bindings
 * back to the defaults. KeyMap.ini in the current folder shows whether anything was saved.
 */
#include "screens/key_config_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "frame/font.h"
#include "frame/key_config.h"
#include "frame/resources.h"
#include "frame/scene_state.h"
#include "kit/input.h"
#include "kit/sound.h"
#include "support/font_test_files.h"
#include "support/screen_test_stage.h"

namespace {

using namespace Button;

// Effect slots: the first sounds for the button row and for a captured key, the second for the
// reset dialog.
constexpr int kSeItemFocus = 8, kSeMenuFocus = 11;
// Key codes as getKeyName and keyCode use them, not characters: 44 is Z and 45 is X.
constexpr int kEscape = 1, kReturn = 28, kKeyA = 30, kKeyS = 31, kKeyX = 45, kKeyZ = 44, kSpace = 57;
constexpr int kUp = 200, kDown = 208, kLeft = 203, kRight = 205;

// Binary mode keeps the line ends as written, which the searches for "\n" rely on. A file that
// cannot be opened gives an empty string, so a search in it fails.
std::string readFile(const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool exists(const char* name) { return std::ifstream(name).good(); }

// Fixture with the devices running, the default bindings and the screen freshly reset. The screen,
// the bindings and the current scene are globals, so what one test leaves there must not reach the
// next.
class KeyConfigScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        loadEffects({kSeItemFocus, kSeMenuFocus});
        LunaInput::ClearScripted();
        // The hidden test window never has the focus; pads still count.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        ASSERT_TRUE(LunaInput::Start());
        poll();
        loadKeyMap();  // no file: the defaults
        cKeyConfigScreen::reset();
        // Scene 2 is this screen, so a test that leaves it can see the change to 1, the options.
        currentScene = 2;
    }
    void TearDown() override {
        // Only a pad still attached is detached, and before the input is stopped. A test that
        // unplugs its pad itself sets padId back to -1.
        if (padId >= 0) LunaInput::DetachVirtualPad(padId);
        LunaInput::ClearScripted();
        LunaInput::Stop();
        ScreenTest::TearDown();
    }

    // The frame's device poll.
    static void poll() {
        // A key or pad button scripted by a test reaches the screen only through this poll, so a
        // change made after it counts from the next frame.
        LunaInput::PumpEvents();
        LunaInput::PollKeyboard();
        LunaInput::PollPads();
    }
    // One frame: the devices polled, the screen stepped with `pressedMask`.
    static void step(uint16_t pressedMask = 0) {
        // The mask does not touch the devices: step(ITEM) presses the ITEM button without putting
        // a key into the key buffer, so it cannot be captured as a binding.
        poll();
        frame(cKeyConfigScreen::update, pressedMask);
    }
    // A frame in which the key goes down (and so into the key buffer); it is let go after it.
    static void keyFrame(int code) {
        // The release is seen only at the next poll. Two calls in a row therefore have no frame
        // without a key between them, which the tests use to show that the second key is dropped.
        LunaInput::ScriptKey(code, true);
        step();
        LunaInput::ScriptKey(code, false);
    }
    // Keys for the rows from the current one, each after a frame without a key.
    static void captureKeys(std::initializer_list<int> codes) {
        // The empty step supplies the quiet frame the screen wants before it takes another key, so
        // one code costs two frames.
        for (int code : codes) {
            step();
            keyFrame(code);
        }
    }
    // Begins a pass at row 0 by putting the cursor on the set button directly. ITEM comes by the
    // mask, so the key buffer stays empty for the first row.
    static void startPass() {
        cKeyConfigScreen::buttonCursor = cKeyConfigScreen::kSet;
        step(ITEM);
        ASSERT_EQ(cKeyConfigScreen::capturing, 1);
    }

    void attachPad() {
        padId = LunaInput::AttachVirtualPad();
        if (padId < 0) GTEST_SKIP() << "no virtual joystick on this platform";
        poll();
        // The pad must answer as number 0, the number the tests later expect in padNumber.
        PadState s;
        ASSERT_TRUE(LunaInput::GetPadState(0, &s));
    }
    // Sets the whole state of buttons 0 to 15: those not in the list are let go. Nothing is polled
    // here, so the screen sees it at the next step.
    void padButtons(std::initializer_list<int> down) {
        for (int b = 0; b < 16; ++b)
            LunaInput::SetVirtualPadButton(padId, b, std::find(down.begin(), down.end(), b) != down.end());
    }

    int padId = -1;
};

TEST_F(KeyConfigScreenTest, ButtonsMoveWithoutWrappingAndBackLeavesUnsaved) {
    struct Frame {
        uint16_t pressed;
        int cursor;
    };
    // 0 is back, 1 is set and 2 is reset. At either end the cursor stays put, yet the sound still
    // plays.
    const Frame script[] = {{LEFT, 0}, {RIGHT, 1}, {RIGHT, 2}, {RIGHT, 2}, {LEFT, 1}, {LEFT, 0}, {LEFT, 0}};
    for (const Frame& f : script) {
        // Silences the last frame's effect, so the check below can only pass on a sound started in
        // this frame.
        stopEffects();
        step(f.pressed);
        EXPECT_EQ(cKeyConfigScreen::buttonCursor, f.cursor);
        EXPECT_TRUE(effectPlays(kSeItemFocus));
    }
    cKeyConfig::keyCode[4] = 99;  // changed, but not saved by leaving
    // The script ended on back, so ITEM leaves. Zero here makes the 1 expected below proof that
    // leaving reset the screen.
    cKeyConfigScreen::keyDebounce = 0;
    step(ITEM);
    EXPECT_EQ(currentScene, 1);
    EXPECT_FALSE(exists("KeyMap.ini"));
    EXPECT_EQ(cKeyConfigScreen::keyDebounce, 1) << "the screen starts afresh next time";
}

TEST_F(KeyConfigScreenTest, KeyboardPassSwapsKeysBoundElsewhereAndSaves) {
    startPass();
    // UP takes X, which JUMP held: JUMP gets UP's arrow.
    captureKeys({kKeyX});
    EXPECT_EQ(cKeyConfigScreen::captureIndex, 1);
    EXPECT_EQ(cKeyConfig::keyboardMode, 1);
    EXPECT_EQ(cKeyConfig::keyCode[0], kKeyX);
    EXPECT_EQ(cKeyConfig::keyCode[5], kUp);

    // Escape is never taken, and a key in the frame right after a taken one is dropped.
    captureKeys({kEscape});
    EXPECT_EQ(cKeyConfigScreen::captureIndex, 1);
    captureKeys({kDown});
    keyFrame(kLeft);
    EXPECT_EQ(cKeyConfigScreen::captureIndex, 2) << "dropped";
    EXPECT_EQ(cKeyConfig::keyCode[1], kDown);

    // The rest. DASH takes A from CHANGEF, IWINDOW S from CHANGEB, CHANGEB space from MENU, and
    // MENU takes S back from IWINDOW: each time the other row gets the old key.
    stopEffects();
    captureKeys({kLeft});
    EXPECT_TRUE(effectPlays(kSeItemFocus));
    // The first code here is the fourth row's. RETURN for ITEM and A for DASH replace Z and 46; Z
    // is then free, so CHANGEF takes it later without a swap.
    captureKeys({kRight, kReturn, kUp, kKeyA, kKeyS, kKeyZ, kSpace});
    EXPECT_EQ(cKeyConfigScreen::captureIndex, 10);
    EXPECT_FALSE(exists("KeyMap.ini")) << "not before the pass completes";
    captureKeys({kKeyS});
    EXPECT_EQ(cKeyConfigScreen::capturing, 0);
    EXPECT_EQ(cKeyConfigScreen::captureIndex, 0);

    // The 47 is IWINDOW's own default after a round trip: it goes to CHANGEB when IWINDOW takes S,
    // to MENU when CHANGEB takes space, and back to IWINDOW when MENU takes S. The swaps keep the
    // eleven keys distinct.
    const uint8_t expected[11] = {kKeyX, kDown, kLeft, kRight, kReturn, kUp, kKeyA, 47, kKeyZ, kSpace, kKeyS};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(cKeyConfig::keyCode[i], expected[i]) << i;
    ASSERT_TRUE(exists("KeyMap.ini"));

    // What was saved reads back the same.
    for (uint8_t& k : cKeyConfig::keyCode) k = 0;
    // Set to the opposite value, so the 1 below must come from the file.
    cKeyConfig::keyboardMode = 0;
    loadKeyMap();
    EXPECT_EQ(cKeyConfig::keyboardMode, 1);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(cKeyConfig::keyCode[i], expected[i]) << i;
}

TEST_F(KeyConfigScreenTest, PadPassTakesTheLowestFreeButtonAfterAFrameWithoutInput) {
    attachPad();
    startPass();
    // The keyboard's key buffer is not read once the pad has chosen.
    padButtons({5});
    LunaInput::ScriptKey(kKeyZ, true);
    step();
    LunaInput::ScriptKey(kKeyZ, false);
    // The first pad press only chooses the device. It binds nothing itself, and the pass jumps
    // from row 0 to row 4, ITEM.
    EXPECT_EQ(cKeyConfigScreen::captureIndex, 4) << "the directions stay on the stick";
    EXPECT_EQ(cKeyConfig::keyboardMode, 0);
    EXPECT_EQ(cKeyConfig::padNumber, 0);
    // 16 marks a row not yet bound, as real buttons run from 0 to 15. Clearing the rows first
    // means old bindings do not count as taken.
    for (int i = 4; i < 11; ++i) EXPECT_EQ(cKeyConfig::padButton[i], 16) << i;
    EXPECT_EQ(cKeyConfig::keyCode[0], kUp);

    struct Frame {
        const char* what;
        std::vector<int> down;
        int index;  // captureIndex after the frame
    };
    // A row takes a button only if the frame before had no pad input, and then the lowest one not
    // bound earlier in this pass. With 9, 5 and 0 down, DASH gets 0; with 0, 5 and 7 down all are
    // bound, so the index stays at 7.
    const Frame script[] = {
        {"still held from the choice", {5}, 4},
        {"let go", {}, 4},
        {"ITEM takes 5", {5}, 5},
        {"held: not again", {5}, 5},
        {"a second button while the first is held", {5, 2}, 5},
        {"let go", {}, 5},
        {"5 is bound: JUMP takes 7", {5, 7}, 6},
        {"let go", {}, 6},
        {"the lowest free of 9, 5 and 0", {9, 5, 0}, 7},
        {"let go", {}, 7},
        {"only bound buttons: nothing", {0, 5, 7}, 7},
        {"let go", {}, 7},
        {"IWINDOW takes 15", {15}, 8},
        {"let go", {}, 8},
        {"CHANGEF takes 1", {1}, 9},
        {"let go", {}, 9},
        {"CHANGEB takes 3", {3}, 10},
        {"let go", {}, 10},
    };
    for (const Frame& f : script) {
        SCOPED_TRACE(f.what);
        for (int b = 0; b < 16; ++b)
            LunaInput::SetVirtualPadButton(padId, b, std::find(f.down.begin(), f.down.end(), b) != f.down.end());
        step();
        EXPECT_EQ(cKeyConfigScreen::captureIndex, f.index);
    }
    EXPECT_FALSE(exists("KeyMap.ini"));
    // A button above 15 is no input and cannot be bound.
    LunaInput::SetVirtualPadButton(padId, 20, true);
    step();
    EXPECT_EQ(cKeyConfigScreen::captureIndex, 10);
    LunaInput::SetVirtualPadButton(padId, 20, false);
    // No empty step is needed before this press: the frame with button 20 down counted as one
    // without input, so 4 is taken at once and completes the pass.
    padButtons({4});
    step();
    EXPECT_EQ(cKeyConfigScreen::capturing, 0);
    ASSERT_TRUE(exists("KeyMap.ini"));

    // In row order from ITEM to MENU, as the script bound them, with 4 from the last press.
    const uint8_t want[7] = {5, 7, 0, 15, 1, 3, 4};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(cKeyConfig::padButton[4 + i], want[i]) << i;
    for (uint8_t& b : cKeyConfig::padButton) b = 0;
    cKeyConfig::keyboardMode = 1;
    loadKeyMap();
    EXPECT_EQ(cKeyConfig::keyboardMode, 0) << "pad mode kept with the pad connected";
    for (int i = 0; i < 7; ++i) EXPECT_EQ(cKeyConfig::padButton[4 + i], want[i]) << i;

    // The pad drives the masks now.
    padButtons({7});
    poll();
    updateInput();
    // An exact comparison: button 7 sets JUMP and no other bit.
    EXPECT_EQ(cInputState::now, JUMP);
}

TEST_F(KeyConfigScreenTest, APadUnpluggedDuringThePassEndsItUnsavedOnTheKeyboard) {
    attachPad();
    // Differs from the default, so the check after the pass can tell the player's own key from one
    // put back by loading defaults.
    cKeyConfig::keyCode[4] = kReturn;
    startPass();
    // This press picks the pad, the empty frame arms the capture, and button 2 then goes to ITEM.
    // The pass is thus cut off with one row bound and the later ones at 16.
    padButtons({0});
    step();
    padButtons({});
    step();
    padButtons({2});
    step();
    ASSERT_EQ(cKeyConfigScreen::captureIndex, 5);
    ASSERT_EQ(cKeyConfig::keyboardMode, 0);

    LunaInput::DetachVirtualPad(padId);
    padId = -1;
    step();
    EXPECT_EQ(cKeyConfigScreen::capturing, 0);
    EXPECT_EQ(cKeyConfigScreen::captureIndex, 0);
    EXPECT_FALSE(exists("KeyMap.ini"));
    EXPECT_EQ(cKeyConfig::keyboardMode, 1) << "the keyboard works again";
    EXPECT_EQ(cKeyConfig::keyCode[4], kReturn);
    // The default pad buttons. ITEM is back at 0 although the pass had given it 2, so the whole
    // set is restored, not just the unbound rows.
    const uint8_t before[7] = {0, 1, 2, 3, 6, 7, 9};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(cKeyConfig::padButton[4 + i], before[i]) << "as before the pass, " << i;

    // And the screen answers the keyboard.
    LunaInput::ScriptKey(kRight, true);
    // Goes the full way from key to mask to screen instead of using step's mask, which would move
    // the cursor even if the keyboard were still ignored.
    poll();
    updateInput();
    cKeyConfigScreen::update();
    LunaInput::ScriptKey(kRight, false);
    EXPECT_EQ(cKeyConfigScreen::buttonCursor, 2);
}

TEST_F(KeyConfigScreenTest, ResetAsksFirstAndOnYesSavesTheDefaultsAndShowsANotice) {
    // 100 is not among the defaults, so a row that the reset missed would show.
    for (uint8_t& k : cKeyConfig::keyCode) k = 100;
    cKeyConfigScreen::buttonCursor = cKeyConfigScreen::kReset;
    struct Frame {
        const char* what;
        uint16_t pressed;
        int dialog;
        int choice;
        bool sound;
    };
    // While the dialog is open captureIndex holds the choice, 0 for yes and 1 for no. With two
    // choices UP and DOWN both wrap, and closing puts it back to 0 so that a later pass starts at
    // the first row.
    const Frame no[] = {
        {"ITEM on reset asks", ITEM, 1, 0, true},
        {"DOWN to no", DOWN, 1, 1, true},
        {"DOWN back to yes", DOWN, 1, 0, true},
        {"UP wraps to no", UP, 1, 1, true},
        {"ITEM on no closes", ITEM, 0, 0, false},
    };
    for (const Frame& f : no) {
        SCOPED_TRACE(f.what);
        stopEffects();
        step(f.pressed);
        EXPECT_EQ(cKeyConfigScreen::dialog, f.dialog);
        EXPECT_EQ(cKeyConfigScreen::captureIndex, f.choice);
        EXPECT_EQ(effectPlays(kSeMenuFocus), f.sound);
    }
    EXPECT_FALSE(exists("KeyMap.ini"));
    EXPECT_EQ(cKeyConfig::keyCode[0], 100);
    EXPECT_EQ(cKeyConfigScreen::buttonCursor, cKeyConfigScreen::kReset);

    cKeyConfig::bothDevices = true;
    // The first ITEM opens the dialog on yes, the second accepts it.
    step(ITEM);
    step(ITEM);
    EXPECT_EQ(cKeyConfigScreen::dialog, 2);
    EXPECT_EQ(cKeyConfigScreen::captureIndex, 0);
    ASSERT_TRUE(exists("KeyMap.ini"));
    // These differ from what loadKeyMap gives without a file: CHANGEF, CHANGEB and MENU get 48, 57
    // and 1 here, but A, S and space there. Escape, which a pass refuses, is MENU's key.
    const uint8_t keys[11] = {200, 208, 203, 205, 44, 45, 46, 47, 48, 57, 1};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(cKeyConfig::keyCode[i], keys[i]) << i;
    for (int i = 4; i < 11; ++i) EXPECT_EQ(cKeyConfig::padButton[i], i - 4) << i;
    EXPECT_EQ(cKeyConfig::keyboardMode, 1) << "no pad";
    EXPECT_TRUE(cKeyConfig::bothDevices) << "kept";
    const std::string saved = readFile("KeyMap.ini");
    EXPECT_NE(saved.find("KEY_MENU=1\n"), std::string::npos);
    EXPECT_NE(saved.find("KEY_CHANGEF=48\n"), std::string::npos);
    // KEY_MENU is 1, so this text can only match the pad's own MENU line.
    EXPECT_NE(saved.find("MENU=6\n"), std::string::npos);
    EXPECT_NE(saved.find("[SYSTEM]\nKEYBOARD=1\n"), std::string::npos);

    // The notice stays while keys come in consecutive frames, closes on a key after a quiet one.
    keyFrame(kKeyZ);
    EXPECT_EQ(cKeyConfigScreen::dialog, 2) << "a key right after the one that said yes";
    step();
    keyFrame(kKeyZ);
    EXPECT_EQ(cKeyConfigScreen::dialog, 0);
    EXPECT_EQ(cKeyConfigScreen::keyDebounce, 1);
}

TEST_F(KeyConfigScreenTest, ResetChoosesThePadWhenOneIsConnectedAndANewPadPressClosesTheNotice) {
    attachPad();
    cKeyConfigScreen::buttonCursor = cKeyConfigScreen::kReset;
    step(ITEM);
    step(ITEM);
    ASSERT_EQ(cKeyConfigScreen::dialog, 2);
    // The same reset without a pad leaves keyboardMode at 1, so the device follows from what is
    // connected.
    EXPECT_EQ(cKeyConfig::keyboardMode, 0);
    EXPECT_EQ(cKeyConfig::padNumber, 0);
    LunaInput::SetVirtualPadHat(padId, 0, 1);  // the POV pushed up
    step();
    EXPECT_EQ(cKeyConfigScreen::dialog, 0);
}

// A font whose ASCII glyphs each have a cell of their own, so the drawn quads spell the texts.
class KeyConfigDrawTest : public KeyConfigScreenTest {
protected:
    void SetUp() override {
        KeyConfigScreenTest::SetUp();
        FontTestFile f;
        // The space (0x20) gets no glyph, so it never shows up in the texts read back.
        for (int c = 0x21; c < 0x7F; ++c) f.glyphs.push_back(fontTestAsciiGlyph(static_cast<uint8_t>(c)));
        dir.write("font.lfd", f.build());
        fontTable[0] = CFontSprite2D::Create("font.lfd", ".tga", 1, 4096, false, 14);
        ASSERT_NE(fontTable[0], nullptr);
    }
    // The text drawn on the line at y: first x and the characters in order.
    static std::pair<float, std::string> textAt(float y) {
        std::vector<std::pair<float, char>> glyphs;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads()) {
            if (q.batch != fontTable[0]->SheetBatch(0) || q.dst.y != y) continue;
            // Cells are 16 by 16 pixels, sixteen to a row, so the cell's position is the character
            // code. A source at (16, 64) gives 64 / 16 * 16 + 16 / 16 = 65, an A.
            const int c = static_cast<int>(q.src.y) / 16 * 16 + static_cast<int>(q.src.x) / 16;
            glyphs.push_back({q.dst.x, static_cast<char>(c)});
        }
        // Sorting by x makes the text read from left to right whatever order the glyphs were
        // queued in.
        std::sort(glyphs.begin(), glyphs.end());
        std::string text;
        for (const auto& g : glyphs) text += g.second;
        return {glyphs.empty() ? -1.0f : glyphs.front().first, text};
    }
    // Finds the highlight bar, or null if there is none. The height is part of the test because
    // the dialog's choice uses the same corner of the sheet with a height of 22. The pointer leads
    // into the record, so look it up again after clearing.
    static const KitTest::QuadRecord* barQuad() {
        const KitTest::QuadRecord* found = nullptr;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads())
            if (q.batch == spriteSlotTable[1].sprite && q.src.x == 640 && q.src.y == 509 && q.src.h == 28) found = &q;
        return found;
    }
};

TEST_F(KeyConfigDrawTest, BindingsCentredByNameAndTheBarOnTheButtonOrTheRowBeingCaptured) {
    cKeyConfig::keyCode[4] = 211;  // DELETE
    cKeyConfig::keyCode[9] = 0;    // no name
    step();
    const std::vector<KitTest::QuadRecord> sheet = quadsOf(1);
    ASSERT_FALSE(sheet.empty());
    EXPECT_TRUE(sameRect(sheet[0].dst, RectF{0, 0, 640, 480}));
    EXPECT_TRUE(sameRect(sheet[0].src, RectF{0, 480, 640, 480}));
    struct Row {
        int row;
        const char* text;
    };
    const Row rows[] = {{0, "UP"}, {1, "DOWN"}, {3, "RIGHT"}, {4, "DELETE"}, {8, "A"}, {9, "unknown"}, {10, "SPACE"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // Rows are 30 pixels apart, from 117 for UP to 417 for MENU. DELETE is 48 pixels wide, so
        // it starts at 215 + (120 - 48) / 2 = 251.
        const auto [x, text] = textAt(117.0f + 30.0f * r.row);
        EXPECT_EQ(text, r.text);
        // Eight pixels a character, centred in the 120-pixel column.
        EXPECT_EQ(x, static_cast<float>(215 + (120 - 8 * static_cast<int>(std::string(r.text).size())) / 2));
    }
    const KitTest::QuadRecord* bar = barQuad();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(sameRect(bar->dst, RectF{52, 60, 120, 28})) << "on back";

    step(RIGHT);
    step(RIGHT);
    // The frame after the clear is the only one recorded, so a bar from an earlier cursor position
    // cannot be found.
    KitTest::ClearQuadRecords();
    step();
    ASSERT_NE(barQuad(), nullptr);
    EXPECT_TRUE(sameRect(barQuad()->dst, RectF{510, 60, 120, 28})) << "on reset";

    // While capturing only the rows already set show, and the bar is on the next one.
    step(LEFT);
    step(ITEM);
    captureKeys({kKeyX});
    step();
    KitTest::ClearQuadRecords();
    step();
    EXPECT_EQ(textAt(117).second, "X");
    EXPECT_EQ(textAt(147).second, "");
    EXPECT_EQ(textAt(267).second, "") << "JUMP's new key is not shown yet";
    ASSERT_NE(barQuad(), nullptr);
    // Row 1, DOWN, is next: the bar's top is ten pixels above that row's text line at 147.
    EXPECT_TRUE(sameRect(barQuad()->dst, RectF{215, 137, 120, 28}));
}

TEST_F(KeyConfigDrawTest, PadBindingsShowThePadAndTheButtonNumbers) {
    // Set directly with no pad attached: the drawing goes by the settings alone.
    cKeyConfig::keyboardMode = 0;
    cKeyConfig::padNumber = 0;
    cKeyConfig::padButton[4] = 12;
    cKeyConfig::padButton[10] = 16;
    step();
    for (int row = 0; row < 4; ++row) {
        const auto [x, text] = textAt(117.0f + 30.0f * row);
        EXPECT_EQ(text, "PAD0") << row;  // the space moves the pen only
        EXPECT_EQ(x, 265.0f);
    }
    // Numbers start at a fixed x whatever their length, unlike the centred key names. The unbound
    // mark 16 is drawn as a plain number too.
    EXPECT_EQ(textAt(237), (std::pair<float, std::string>{275.0f, "12"}));
    EXPECT_EQ(textAt(267), (std::pair<float, std::string>{275.0f, "1"}));
    EXPECT_EQ(textAt(417), (std::pair<float, std::string>{275.0f, "16"}));
}

TEST_F(KeyConfigDrawTest, TheDialogBoxIsDrawnLastOverEverything) {
    cKeyConfigScreen::buttonCursor = cKeyConfigScreen::kReset;
    step(ITEM);
    step(DOWN);
    KitTest::RecordQuads(true);
    KitTest::ClearQuadRecords();
    step();
    // These are in drawing order, so the last two must be the dialog box and, on top of it, the
    // choice.
    const std::vector<KitTest::QuadRecord>& drawn = KitTest::DrawnQuads();
    ASSERT_GE(drawn.size(), 2u);
    const KitTest::QuadRecord& box = drawn[drawn.size() - 2];
    const KitTest::QuadRecord& choice = drawn.back();
    EXPECT_TRUE(sameRect(box.dst, RectF{130, 180, 380, 200}));
    EXPECT_TRUE(sameRect(box.src, RectF{0, 960, 380, 200}));
    EXPECT_TRUE(sameRect(choice.dst, RectF{220, 327, 200, 40})) << "on no";
    EXPECT_TRUE(sameRect(choice.src, RectF{640, 509, 155, 22}));
    int backgrounds = 0;
    for (const KitTest::QuadRecord& q : drawn) backgrounds += sameRect(q.src, RectF{0, 480, 640, 480}) ? 1 : 0;
    EXPECT_EQ(backgrounds, 1) << "the background is not drawn again over the texts";

    // From no back to yes, then accept, which replaces the question with the notice. Its picture
    // is the last quad, with no choice bar over it.
    step(UP);
    step(ITEM);
    KitTest::ClearQuadRecords();
    step();
    EXPECT_TRUE(sameRect(KitTest::DrawnQuads().back().src, RectF{380, 960, 380, 200})) << "the notice";
}

TEST(KeyNames, NamedCodesAndUnknownOnes) {
    struct Case {
        int code;
        const char* name;
    };
    // The unknown codes cover zero, gaps inside the table, and values beyond both ends of the byte
    // range, -1 and 256.
    const Case cases[] = {
        {1, "ESCAPE"},     {2, "1"},        {11, "0"},          {12, "MINUS"},   {28, "RETURN"},
        {44, "Z"},         {57, "SPACE"},   {83, "DECIMAL"},    {86, "OEM_102"}, {88, "F12"},
        {112, "KANA"},     {144, "PREVTRACK"}, {156, "NUMPADENTER"}, {183, "SYSRQ"}, {200, "UP"},
        {211, "DELETE"},   {227, "WAKE"},   {237, "MEDIASELECT"},
        {0, "unknown"},    {84, "unknown"}, {85, "unknown"},    {89, "unknown"}, {152, "unknown"},
        {202, "unknown"},  {238, "unknown"}, {255, "unknown"},  {256, "unknown"}, {-1, "unknown"},
    };
    for (const Case& c : cases) EXPECT_STREQ(getKeyName(c.code), c.name) << c.code;
    // The total catches a name added or lost at a code the cases above do not list.
    int named = 0;
    for (int code = 0; code < 256; ++code) named += std::string(getKeyName(code)) != "unknown" ? 1 : 0;
    EXPECT_EQ(named, 144);
}

}  // namespace

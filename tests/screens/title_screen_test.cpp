/*
 * Drives the title screen one update at a time, without a main loop, and checks its state, its
 * slot files, the quads it draws and the music it starts; the last two tests turn to restarting a
 * map and leaving play for the title. The state lives in static members and global tables, so a
 * test sets what it depends on and the fixtures release the sheets, font, objects and sound
 * afterwards. Drawing is read back from recorded quads: recording is switched on first, and the
 * records are cleared just before the frame to be inspected. Two derived fixtures add a font whose
 * glyphs can be read back as text, and running sound.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "frame/app_frame.h"
#include "frame/font.h"
#include "game/game_shell.h"
#include "frame/key_config.h"
#include "frame/resources.h"
#include "kit/graphics.h"
#include "kit/headless.h"
#include "kit/sound.h"
#include "screens/options_screen.h"
#include "screens/records_screen.h"
#include "screens/title_screen.h"
#include "stage/camera.h"
#include "stage/factories.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "support/font_test_files.h"
#include "support/pack_test_files.h"
#include "support/sound_test_files.h"

namespace {

using namespace Button;

// Base of the fixtures here. It keeps the working directory inside a folder of the test's own, so
// slot files, the font and the tracks, all named by relative paths, stay apart from those of other
// tests.
class TitleScreenTest : public ::testing::Test {
protected:
    // The order matters: the directory changes before anything is loaded or saved by a relative
    // name, and headless graphics are up before the sheets are loaded. Scene 0 is the title.
    void SetUp() override {
        ASSERT_EQ(::getcwd(oldDir, sizeof oldDir), oldDir);
        ASSERT_EQ(::chdir(dir.path().c_str()), 0);
        ASSERT_TRUE(KitTest::InitHeadless());
        initResourceTables();
        cTitleScreen::loadSprites();
        currentScene = 0;
    }
    // Resources go before KitTest::Shutdown(), which ends the graphics they belong to. The font
    // pointer is nulled after its release so that the next test can't reach a freed font.
    void TearDown() override {
        CFontSprite2D::Release(fontTable[0]);
        fontTable[0] = nullptr;
        cObjectManager::deleteAllAtExit();
        // Each slot is emptied after its release, because the table outlives the test and would
        // otherwise keep dangling pointers.
        for (cSpriteSlot& s : spriteSlotTable) {
            CTexture::Release(s.texture);
            CSprite2D::Release(s.sprite);
            s = cSpriteSlot{};
        }
        KitTest::RecordQuads(false);
        KitTest::Shutdown();
        // Leaves the folder while `dir` still exists: members are destroyed after TearDown() has
        // run.
        ASSERT_EQ(::chdir(oldDir), 0);
    }

    // One frame of scene 0 with the given buttons pressed.
    static void step(uint16_t pressedMask) {
        // The mask holds for one update and is then cleared, so one call is one press. update() is
        // called directly whatever currentScene holds, so a step after a scene change would still
        // run the title.
        cInputState::pressed = pressedMask;
        cTitleScreen::update();
        cInputState::pressed = 0;
    }
    static void steps(int n) {
        for (int i = 0; i < n; ++i) step(0);
    }
    // The file select opened from the menu, with `frames` frames run since (the opening frame
    // counts as the first).
    static void openFileSelect(int frames = 3) {
        // enter() leaves the menu on start, so ITEM opens the file select. With the default of 3
        // the next step is the fourth open frame, late enough for ITEM or JUMP to be accepted.
        cTitleScreen::enter();
        step(ITEM);
        steps(frames - 1);
    }

    // A slot file saved from world / map.
    static void saveSlotAt(int slot, int world, int map) {
        // Saving takes the world and map from cStageState, so they are set first. Afterwards they
        // go back to 1, so a test that later finds the saved numbers there knows they came from
        // the file. cSaveData::slot stays on the slot just written.
        cStageState::world = world;
        cStageState::map = map;
        cSaveData::slot = slot;
        cSaveData::saveSlot();
        cStageState::world = 1;
        cStageState::map = 1;
    }

    // Declared as a member so that the folder exists before SetUp() and outlasts TearDown().
    PackTestDir dir;
    char oldDir[4096] = {};
};

// A press that chooses something is ignored for the first frames after the window opens, and again
// after the cursor returns from the delete button or delete mode begins. This keeps the press that
// opened a state from also choosing in it.
TEST_F(TitleScreenTest, ChoosingBeforeTheWindowsThirdOpenFrameDoesNothing) {
    struct Case {
        const char* name;
        std::vector<uint16_t> script;  // frames after the opening one; ITEM on the last
        bool starts;
    };
    // Counting the opening frame as 1, {0, ITEM} presses on frame 3 and starts. Coming back UP
    // begins a new count: ITEM right after it is frame 2 and ignored, while one idle frame between
    // makes it frame 3. In delete mode RIGHT alone between the two ITEM presses is not enough; the
    // delete test below has RIGHT and an idle frame there, and erases.
    const Case cases[] = {
        {"ITEM on the frame after opening", {ITEM}, false},
        {"ITEM on the third open frame", {0, ITEM}, true},
        {"DOWN and UP back, then ITEM at once", {0, DOWN, UP, ITEM}, false},
        {"DOWN and UP back, two frames later", {0, DOWN, UP, 0, ITEM}, true},
        {"in delete mode, ITEM before its third frame", {0, DOWN, ITEM, RIGHT, ITEM}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so the slots are put back each time: slot 0, where the
        // cursor starts, is empty, and slot 1 holds world 2, map 3.
        for (int s = 0; s < 3; ++s) cSaveData::eraseSlot(s);
        saveSlotAt(1, 2, 3);
        currentScene = 0;
        // Runs the opening frame alone, so the first script entry is the window's second frame.
        openFileSelect(1);
        for (uint16_t mask : c.script) step(mask);
        const bool started = currentScene == 6;
        EXPECT_EQ(started, c.starts);
        // Slot 1 still holds its save unless something chose it in delete mode.
        cSaveData::readSlotHeaders();
        // The headers are read from the files again, so this looks at what is on disk. An erased
        // slot would read as world 1.
        EXPECT_EQ(cSaveData::slotWorld[cSaveData::slotSummaryIndex(1)], 2);
        // Starting a game releases the title sheets, so they are loaded again for the next case.
        cTitleScreen::loadSprites();
    }
}

// Follows a choice from the file select into play: the slot is read, the title sheets make room
// for the world sheets, and the map is set up with the player at its start.
TEST_F(TitleScreenTest, ChoosingASlotLoadsItOnceReleasesTheTitleSheetsAndStartsPlay) {
    saveSlotAt(1, 2, 3);
    cSaveData::resetToNewGame();
    ASSERT_NE(spriteSlotTable[0].sprite, nullptr);
    ASSERT_NE(spriteSlotTable[1].sprite, nullptr);
    openFileSelect();
    step(RIGHT);
    EXPECT_EQ(cTitleScreen::fileCursor, 1);

    // The loader prints a "filename:" line for a file it loads, which is how the test counts
    // loads. The capture covers just the choosing frame, so nothing loaded earlier is counted.
    testing::internal::CaptureStdout();
    step(ITEM);
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(currentScene, 6);
    EXPECT_EQ(cSaveData::slot, 1);
    EXPECT_EQ(cSaveData::saveCount, 1);
    EXPECT_EQ(cStageState::world, 2);
    EXPECT_EQ(cStageState::map, 3);
    // Loaded once: a second load would have found the world already entered.
    EXPECT_EQ(cSaveData::worldChanged, 1);
    size_t loads = 0;
    // Each search starts one character past the last hit, so an occurrence is counted once and the
    // loop ends at npos.
    for (size_t at = out.find("filename: img/mapchip.png"); at != std::string::npos;
         at = out.find("filename: img/mapchip.png", at + 1))
        ++loads;
    EXPECT_EQ(loads, 1u) << "the world sheets are loaded once";
    for (int slot : {0, 1}) {
        EXPECT_EQ(spriteSlotTable[slot].sprite, nullptr) << slot;
        EXPECT_EQ(spriteSlotTable[slot].texture, nullptr) << slot;
    }
    EXPECT_NE(spriteSlotTable[4].sprite, nullptr) << "world sheets loaded";
    EXPECT_NE(currentMap, nullptr);
    // The start loses its fraction before the player is placed there, so the check goes through
    // truncCoord as well.
    EXPECT_FLOAT_EQ(cKobbel::x, static_cast<float>(truncCoord(cStageState::startX)));
}

// Walks one script through the whole window, checking cursor, mode and window after each frame.
// Any frame added or removed shifts the ones after it, because the state carries over from entry
// to entry.
TEST_F(TitleScreenTest, DeleteButtonDeleteModeAndLeavingTheWindow) {
    saveSlotAt(0, 2, 4);
    saveSlotAt(1, 3, 5);
    saveSlotAt(2, 4, 6);
    openFileSelect();
    struct Frame {
        const char* what;
        uint16_t pressed;
        int cursor;
        bool deleteMode;
        bool open;
    };
    // Cursor values 0 to 2 are the slots and 10 is the delete button. UP from the button goes to
    // slot 0, not to the slot the cursor came from, whereas UP in delete mode leaves the cursor in
    // place. The idle entries let the wait pass before the next ITEM or JUMP; without them those
    // presses would be ignored, as the "too early" entry shows.
    const Frame script[] = {
        {"RIGHT to slot 1", RIGHT, 1, false, true},
        {"DOWN jumps to the delete button", DOWN, 10, false, true},
        {"RIGHT does nothing there", RIGHT, 10, false, true},
        {"LEFT does nothing there", LEFT, 10, false, true},
        {"UP goes back to the first slot", UP, 0, false, true},
        {"LEFT wraps to the last slot", LEFT, 2, false, true},
        {"RIGHT wraps to the first slot", RIGHT, 0, false, true},
        {"DOWN again", DOWN, 10, false, true},
        {"ITEM on the button: delete mode", ITEM, 0, true, true},
        {"RIGHT", RIGHT, 1, true, true},
        {"", 0, 1, true, true},
        {"ITEM erases slot 1 and stays in delete mode", ITEM, 1, true, true},
        {"UP leaves delete mode where the cursor is", UP, 1, false, true},
        {"DOWN", DOWN, 10, false, true},
        {"ITEM: delete mode again", ITEM, 0, true, true},
        {"JUMP leaves delete mode, the window stays", JUMP, 0, false, true},
        {"JUMP too early after leaving", JUMP, 0, false, true},
        {"", 0, 0, false, true},
        {"JUMP closes the window", JUMP, 0, false, false},
    };
    for (const Frame& f : script) {
        SCOPED_TRACE(f.what);
        step(f.pressed);
        EXPECT_EQ(cTitleScreen::fileCursor, f.cursor);
        EXPECT_EQ(cTitleScreen::deleteMode != 0, f.deleteMode);
        EXPECT_EQ(cTitleScreen::fileSelectOpen != 0, f.open);
    }
    EXPECT_EQ(currentScene, 0);
    EXPECT_EQ(cTitleScreen::menuCursor, 0);
    // Only slot 1 was erased: it shows as new at once, and its file reads as a new game.
    struct Summary {
        int world[3], map[3];
    };
    // Erasing sets the summary in memory to 0/0, while the erased file reads back as a new game on
    // 1/1. The slot label is "NewData" for both pairs.
    const Summary shown{{2, 0, 4}, {4, 0, 6}};
    const Summary reread{{2, 1, 4}, {4, 1, 6}};
    for (const Summary* expect : {&shown, &reread}) {
        // Reading the headers overwrites the summaries, so the values left by the erase have to be
        // compared first.
        if (expect == &reread) cSaveData::readSlotHeaders();
        for (int s = 0; s < 3; ++s) {
            EXPECT_EQ(cSaveData::slotWorld[cSaveData::slotSummaryIndex(s)], expect->world[s]) << s;
            EXPECT_EQ(cSaveData::slotMap[cSaveData::slotSummaryIndex(s)], expect->map[s]) << s;
        }
    }
}

// The delete button's cursor value, 10, is no slot number; if it reached cSaveData::slot, the next
// save or load would go to a slot that doesn't exist.
TEST_F(TitleScreenTest, TheSlotFollowsTheCursorButNeverTakesTheDeleteButtonsValue) {
    openFileSelect();
    steps(20);  // the window at full width
    step(RIGHT);
    step(RIGHT);
    // An idle frame follows the moves, so the slot may follow the cursor one frame late without
    // failing the test.
    step(0);
    EXPECT_EQ(cSaveData::slot, 2);
    step(DOWN);
    // Stays on the button for two more frames, so a late copy of the cursor would show as slot 10
    // instead of 2.
    steps(2);
    EXPECT_EQ(cTitleScreen::fileCursor, 10);
    EXPECT_EQ(cSaveData::slot, 2);
    step(UP);
    step(0);
    EXPECT_EQ(cSaveData::slot, 0);
}

// The blinking slot frame: the quad cut from the frame row of the title sheet (y 862 or 863).
const KitTest::QuadRecord* slotFrameQuad() {
    // Returns null both when no quad matches and when a second one does, so a caller's check
    // against null asks for exactly one frame. The result points into the recorded quads and is
    // used before they are cleared.
    const KitTest::QuadRecord* found = nullptr;
    for (const KitTest::QuadRecord& q : KitTest::QueuedQuads()) {
        if (q.src.w == 168.0f && (q.src.y == 862.0f || q.src.y == 863.0f)) {
            if (found) return nullptr;  // one frame only
            found = &q;
        }
    }
    return found;
}

TEST_F(TitleScreenTest, SlotFrameSitsOnTheChosenSlotOrTheDeleteButton) {
    struct Frame {
        const char* what;
        uint16_t pressed;
        RectF dst, src;
    };
    // The slots lie 189 apart: 47, 47 + 189 = 236, 236 + 189 = 425. The source column tells the
    // mode: x 0 for choosing, 168 for delete mode, 336 for the button, whose frame is cut one row
    // lower and is 60 high. LEFT in the last entry wraps from slot 0 to slot 2.
    const Frame script[] = {
        {"slot 0", 0, {47, 136, 168, 178}, {0, 862, 168, 178}},
        {"slot 1", RIGHT, {236, 136, 168, 178}, {0, 862, 168, 178}},
        {"slot 2", RIGHT, {425, 136, 168, 178}, {0, 862, 168, 178}},
        {"the delete button", DOWN, {425, 345, 168, 60}, {336, 863, 168, 60}},
        {"delete mode on slot 0", ITEM, {47, 136, 168, 178}, {168, 862, 168, 178}},
        {"delete mode on slot 2", LEFT, {425, 136, 168, 178}, {168, 862, 168, 178}},
    };
    openFileSelect();
    steps(20);  // the window at full width
    KitTest::RecordQuads(true);
    for (const Frame& f : script) {
        SCOPED_TRACE(f.what);
        step(f.pressed);
        // Drops the quads of the frame that took the press, which may still show the frame at its
        // old place.
        KitTest::ClearQuadRecords();
        step(0);  // drawn with the cursor the last frame left
        const KitTest::QuadRecord* q = slotFrameQuad();
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->batch, spriteSlotTable[0].sprite) << "on the title sheet";
        // Runs the same four checks on the destination and then on the source rectangle.
        for (auto [got, want] : {std::pair{q->dst, f.dst}, std::pair{q->src, f.src}}) {
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
            EXPECT_EQ(got.w, want.w);
            EXPECT_EQ(got.h, want.h);
        }
        // The low 24 bits are the colour, white here, so the sheet is drawn untinted. The blink is
        // in the top byte alone, the alpha.
        EXPECT_EQ(q->argb & 0xFFFFFFu, 0xFFFFFFu);
        EXPECT_GE(q->argb >> 24, 70u);
        EXPECT_LE(q->argb >> 24, 240u);
    }
}

// One swing from 70 to 240 is 170 / 5 = 34 frames, so 150 frames cover more than four swings and
// meet both ends wherever the blink happens to start.
TEST_F(TitleScreenTest, SlotFrameBlinksBetween70And240) {
    openFileSelect();
    steps(20);
    KitTest::RecordQuads(true);
    std::vector<int> alphas;
    for (int i = 0; i < 150; ++i) {
        KitTest::ClearQuadRecords();
        step(0);
        const KitTest::QuadRecord* q = slotFrameQuad();
        ASSERT_NE(q, nullptr);
        alphas.push_back(static_cast<int>(q->argb >> 24));
    }
    EXPECT_EQ(*std::min_element(alphas.begin(), alphas.end()), 70);
    EXPECT_EQ(*std::max_element(alphas.begin(), alphas.end()), 240);
    int turns = 0;
    for (size_t i = 1; i < alphas.size(); ++i) {
        // A step of exactly 5 also at the turns means that the alpha neither rests at an end nor
        // overshoots it: a repeated 240 would give a difference of 0.
        EXPECT_EQ(std::abs(alphas[i] - alphas[i - 1]), 5) << "frame " << i;
        // Steps are 5 up or 5 down, so two unequal neighbours mark a turn. Comparing two
        // differences needs three values, hence i >= 2.
        if (i >= 2 && (alphas[i] - alphas[i - 1]) != (alphas[i - 1] - alphas[i - 2])) ++turns;
    }
    EXPECT_GE(turns, 3) << "rises and falls in turn";
}

TEST_F(TitleScreenTest, MenuWrapsAndLeadsToItsScreens) {
    struct Case {
        const char* name;
        std::vector<uint16_t> moves;
        int cursor;
        int sceneAfterItem;
        bool fileSelect;
        bool exits;
    };
    // The rows are 0 start, 1 options, 2 records and 3 quit. Start keeps scene 0 because the file
    // select is part of the title, and quit changes no scene either; its case is checked through
    // the exit request instead.
    const Case cases[] = {
        {"start", {}, 0, 0, true, false},
        {"UP wraps to quit", {UP}, 3, 0, false, true},
        {"DOWN to options", {DOWN}, 1, 1, false, false},
        {"DOWN twice to records", {DOWN, DOWN}, 2, 3, false, false},
        {"DOWN four times wraps to start", {DOWN, DOWN, DOWN, DOWN}, 0, 0, true, false},
        {"UP then DOWN", {UP, DOWN}, 0, 0, true, false},
        {"UP twice to records", {UP, UP}, 2, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        currentScene = 0;
        cTitleScreen::enter();
        // The other screens get values away from zero first, so the zeros checked below prove that
        // opening a screen from the menu resets it.
        cOptionsScreen::row = 3;
        cRecordsScreen::frames = 50;
        cRecordsScreen::width = 454;
        cRecordsScreen::height = 446;
        for (uint16_t m : c.moves) step(m);
        EXPECT_EQ(cTitleScreen::menuCursor, c.cursor);
        if (c.exits) {
            // Shows that the request comes from this press and not from an earlier case. The later
            // cases still run, since step() calls the update directly and no main loop is there to
            // end.
            ASSERT_FALSE(AppFrame::ExitRequested());
            step(ITEM);
            EXPECT_TRUE(AppFrame::ExitRequested());
            continue;
        }
        step(ITEM);
        EXPECT_EQ(currentScene, c.sceneAfterItem);
        EXPECT_EQ(cTitleScreen::fileSelectOpen != 0, c.fileSelect);
        if (c.sceneAfterItem == 1) {
            EXPECT_EQ(cOptionsScreen::row, 0);
        }
        if (c.sceneAfterItem == 3) {
            EXPECT_EQ(cRecordsScreen::frames, 0);
            EXPECT_EQ(cRecordsScreen::width, 0);
            EXPECT_EQ(cRecordsScreen::height, 0);
        }
    }
}

// A font whose glyphs each come from a cell of their own, so the drawn quads name the characters.
class TitleLabelTest : public TitleScreenTest {
protected:
    // Writes a font holding the characters the labels use and keeps the cell of each, so that a
    // quad's source corner can be turned back into a character code.
    void SetUp() override {
        TitleScreenTest::SetUp();
        FontTestFile f;
        const char* ascii = "NewDataWorldStage0123456789";
        for (const char* p = ascii; *p; ++p) {
            const auto c = static_cast<uint8_t>(*p);
            // Letters such as "e" and "a" occur more than once in the text; a code gets one glyph
            // and one cell.
            if (cellOf.count(c)) continue;
            f.glyphs.push_back(fontTestAsciiGlyph(c));
            cellOf[c] = {f.glyphs.back().left, f.glyphs.back().top};
        }
        // Two-byte codes: the first separates word and number in "World" and "Stage" labels, the
        // rest make up the label for world 0, map 1. They sit in one row at y 160, 16 apart, so
        // the third has its left edge at 32.
        const uint16_t wide[] = {0x8140, 0x8394, 0x8342, 0x8381, 0x838B, 0x82CC, 0x89C6};
        for (size_t i = 0; i < std::size(wide); ++i) {
            FontTestGlyph g{wide[i]};
            g.left = static_cast<uint16_t>(16 * i);
            g.top = 160;
            g.right = static_cast<uint16_t>(g.left + 16);
            g.bottom = 176;
            f.glyphs.push_back(g);
            cellOf[wide[i]] = {g.left, g.top};
        }
        // The file must be written before Create(), which opens it by its name in the current
        // folder.
        dir.write("font.lfd", f.build());
        fontTable[0] = CFontSprite2D::Create("font.lfd", ".tga", 1, 1024, false, 14);
        ASSERT_NE(fontTable[0], nullptr);
        // The reverse map works as long as no two codes share a cell; a shared one would keep just
        // the last code.
        for (const auto& [code, cell] : cellOf) codeAt[cell] = code;
    }

    // The Shift_JIS bytes drawn on the line at y in the column of slot s.
    std::string drawnText(int slot, float y) const {
        // Collects the glyph quads of one line and column with their x, since the order of drawing
        // need not be the order of reading. The columns start at 80, 269 and 458 and are 189 wide,
        // right edge excluded, so a glyph belongs to one slot.
        std::vector<std::pair<float, uint16_t>> glyphs;
        const float left = 80.0f + 189.0f * slot;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads()) {
            if (q.dst.y != y || q.dst.x < left || q.dst.x >= left + 189.0f) continue;
            // Quads from the title sheet are left out first, because their source corner could
            // equal a glyph's cell by chance.
            if (q.texture == spriteTextureName()) continue;
            const auto it = codeAt.find({static_cast<uint16_t>(q.src.x), static_cast<uint16_t>(q.src.y)});
            if (it == codeAt.end()) continue;
            glyphs.push_back({q.dst.x, it->second});
        }
        // Sorts by x, which puts the characters in reading order.
        std::sort(glyphs.begin(), glyphs.end());
        std::string bytes;
        for (const auto& [x, code] : glyphs) {
            // A two-byte code goes out high byte first, so 0x8140 becomes \x81\x40, as in the
            // expected strings.
            if (code > 0xFF) bytes += static_cast<char>(code >> 8);
            bytes += static_cast<char>(code & 0xFF);
        }
        return bytes;
    }
    static std::string spriteTextureName() { return "img/system/title.png"; }

    // Character code to the left and top of its glyph's cell, and below it the reverse, which
    // drawnText() uses.
    std::map<uint16_t, std::pair<uint16_t, uint16_t>> cellOf;
    std::map<std::pair<uint16_t, uint16_t>, uint16_t> codeAt;
};

TEST_F(TitleLabelTest, SlotLabelsOverTheSlotSummaries) {
    struct Case {
        int world, map;
        const char* line1;  // at y 180
        const char* line2;  // at y 220
    };
    // 0/0 and 1/1 both count as new, 0/1 has a label of its own, and other pairs give two lines.
    // The literals are split after \x40 because a hex escape takes all hex digits that follow:
    // unsplit, the "3" would become part of the escape.
    const Case cases[] = {
        {0, 0, "NewData", ""},
        {1, 1, "NewData", ""},
        {0, 1, "\x83\x94\x83\x42\x83\x81\x83\x8B\x82\xCC\x89\xC6", ""},
        {3, 5, "World\x81\x40" "3", "Stage\x81\x40" "5"},
        {1, 2, "World\x81\x40" "1", "Stage\x81\x40" "2"},
        {5, 20, "World\x81\x40" "5", "Stage\x81\x40" "20"},
    };
    openFileSelect();
    steps(20);  // the window at full width: the labels show
    KitTest::RecordQuads(true);
    for (const Case& c : cases) {
        for (int slot = 0; slot < 3; ++slot) {
            SCOPED_TRACE(testing::Message() << "world " << c.world << " map " << c.map << " in slot " << slot);
            // The other two slots show a label of their own.
            for (int s = 0; s < 3; ++s) {
                // The summaries are set in memory, with no slot files behind them; the labels are
                // drawn from these values.
                cSaveData::slotWorld[cSaveData::slotSummaryIndex(s)] = s == slot ? c.world : 2;
                cSaveData::slotMap[cSaveData::slotSummaryIndex(s)] = s == slot ? c.map : 7;
            }
            KitTest::ClearQuadRecords();
            step(0);
            EXPECT_EQ(drawnText(slot, 180), c.line1);
            EXPECT_EQ(drawnText(slot, 220), c.line2);
            // The next slot, wrapping from 2 to 0, must still show its own label, so a label drawn
            // in the wrong column or for all slots is caught.
            const int other = (slot + 1) % 3;
            EXPECT_EQ(drawnText(other, 180), "World\x81\x40" "2");
            EXPECT_EQ(drawnText(other, 220), "Stage\x81\x40" "7");
        }
    }
}

TEST_F(TitleLabelTest, NoLabelsUntilTheWindowIsFullyOpen) {
    for (int s = 0; s < 3; ++s) {
        cSaveData::slotWorld[s] = 3;
        cSaveData::slotMap[s] = 5;
    }
    KitTest::RecordQuads(true);
    // Only the opening frame runs here, so `frame` below counts the frames after it.
    openFileSelect(1);
    int frame = 1;
    // The limit of 40 ends the loop if no label ever appears; the check for 20 then fails instead
    // of the test hanging.
    for (; frame < 40; ++frame) {
        KitTest::ClearQuadRecords();
        step(0);
        if (!drawnText(0, 180).empty()) break;
    }
    // The window widens by 30 a frame from the frame after it opened, up to 594.
    EXPECT_EQ(cTitleScreen::windowWidth, 594);
    // 19 frames of 30 give 570, still short; the 20th would give 600 and stops at 594, and the
    // labels come in that same frame.
    EXPECT_EQ(frame, 20);
}

// Adds running sound and two tracks to the title fixture, for checks on handles and their
// reference counts.
class TitleMusicTest : public TitleScreenTest {
protected:
    void SetUp() override {
        TitleScreenTest::SetUp();
        LunaSound::SetSlotCount(128);
        ASSERT_TRUE(LunaSound::Start());
        dir.write("BGM/title.ogg", soundTestOgg(22050, 22050, 0.2f, 1));
        dir.write("BGM/w3.ogg", soundTestOgg(22050, 22050, 0.2f, 2));
    }
    // Sound stops first, while the test's folder and the rest of the fixture are still in place.
    void TearDown() override {
        LunaSound::Stop();
        TitleScreenTest::TearDown();
    }
};

// Entering the title with its music already playing must leave the track alone, while any other
// state ends with track 9 playing and the old reference given up.
TEST_F(TitleMusicTest, EnteringStartsTheTitleMusicUnlessItPlays) {
    struct Case {
        const char* name;
        int playingId;
        const char* playingTrack;
        bool reloads;
    };
    const Case cases[] = {
        {"the title music plays on", 9, "BGM/title.ogg", false},
        {"another track is replaced", 3, "BGM/w3.ogg", true},
        {"silence is replaced", 0, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A second reference of our own tells a kept track from a freed one whose slot the new
        // track took over.
        const uint32_t before = c.playingTrack ? LunaSound::CreateFromFile(c.playingTrack, 1, 1, 0, 1) : LunaSound::kNone;
        if (before != LunaSound::kNone) {
            // The count is now 2: one reference stands for the scene's, handed over through
            // bgmHandle, and one stays with the test.
            LunaSound::AddRef(before);
            LunaSound::PlayLooped(before, -1, 0, 0);
        }
        // The handle and the id describe the same track and are set together, as the scene would
        // have left them.
        bgmHandle = before;
        currentBgmId = c.playingId;

        cTitleScreen::enter();

        EXPECT_EQ(currentBgmId, 9);
        ASSERT_NE(bgmHandle, LunaSound::kNone);
        EXPECT_TRUE(LunaSound::IsMusic(bgmHandle));
        EXPECT_TRUE(LunaSound::IsPlaying(bgmHandle));
        if (c.reloads) {
            EXPECT_NE(bgmHandle, before);
            // A newly loaded track has the scene as its one owner. The old track drops from 2 to
            // 1, the test's own reference, so its slot can't be reused and its handle stays
            // comparable.
            EXPECT_EQ(LunaSound::GetRefCount(bgmHandle), 1);
            if (before != LunaSound::kNone) {
                EXPECT_EQ(LunaSound::GetRefCount(before), 1) << "the scene's reference to the old track is dropped";
            }
        } else {
            EXPECT_EQ(bgmHandle, before);
            EXPECT_EQ(LunaSound::GetRefCount(bgmHandle), 2) << "not released and loaded again";
        }
        // Gives back what is left in each case: a replaced track once and the new one once, a kept
        // track twice, and after silence just the new one. A slot still in use afterwards means a
        // reference was lost.
        if (before != LunaSound::kNone && before != bgmHandle) LunaSound::Release(before);
        LunaSound::Release(bgmHandle);
        if (before == bgmHandle) LunaSound::Release(bgmHandle);
        bgmHandle = LunaSound::kNone;
        EXPECT_EQ(LunaSound::UsedSlotCount(), 0);
    }
}

// The flag picks the background's place on the sheet and the logo's resting point; the test lets
// the slide finish and then looks at the drawn picture.
TEST_F(TitleScreenTest, PictureSlidesInAndShowsTheOtherBackgroundAfterTheUfoRewards) {
    struct Case {
        bool ufo;
        float backgroundY;
        int logoX, logoY;
    };
    const Case cases[] = {{false, 0.0f, 20, 280}, {true, 1041.0f, 302, 30}};
    KitTest::RecordQuads(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ufo ? "rewards complete" : "rewards not complete");
        // The flag is set before the sheets are loaded and the title is entered, so both see the
        // case's value.
        cTitleScreen::ufoRewardsComplete = c.ufo ? 1 : 0;
        cTitleScreen::loadSprites();
        // Moved off the resting value of 640, so that the 640 checked below can't be left over
        // from the case before.
        cTitleScreen::backgroundSlide = 600;
        cTitleScreen::enter();
        step(DOWN);  // the options plate stands out
        steps(120);
        EXPECT_EQ(cTitleScreen::logoX, c.logoX);
        EXPECT_EQ(cTitleScreen::logoY, c.logoY);
        EXPECT_EQ(cTitleScreen::backgroundSlide, 640);
        // The chosen plate rests at 316 and the others at 404. DOWN has moved the choice to
        // options, so plate 1 is the one standing out.
        const int32_t rest[4] = {404, 316, 404, 404};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(cTitleScreen::plateX[i], rest[i]) << "plate " << i;

        KitTest::ClearQuadRecords();
        step(0);
        const std::vector<KitTest::QuadRecord>& q = KitTest::QueuedQuads();
        ASSERT_GE(q.size(), 1u);
        // The background is the first quad drawn, so everything else lies over it. Its source x
        // equals the finished slide, 640.
        EXPECT_FLOAT_EQ(q[0].src.x, 640.0f);
        EXPECT_FLOAT_EQ(q[0].src.y, c.backgroundY);
        EXPECT_FLOAT_EQ(q[0].dst.w, 640.0f);
    }
}

}  // namespace

namespace {

// Sets nearly every flag, counter and position to a value the restart must change, so a field the
// restart forgets shows up as a leftover.
TEST_F(TitleScreenTest, RestartMapClearsTheSceneAndPlacesThePlayerAtTheStart) {
    cGameScene::pauseOpen = cGameScene::itemWindowOpen = cGameScene::gameOver = 1;
    cGameScene::bossActive = cGameScene::talkActive = cGameScene::confirmOpen = cGameScene::shooterMode = 1;
    cGameScene::pauseTimer = cGameScene::confirmTimer = cGameScene::confirmRow = cGameScene::windowCursor = 5;
    // The fraction tells two uses apart: the energy is refilled to the full 180.7, the bar length
    // is cut to 180.
    cKobbel::maxEnergy = 180.7f;
    cKobbel::maxLife = 7;
    cKobbel::life = 1;
    cKobbel::energy = 3.0f;
    cKobbel::vx = 2.0f;
    cKobbel::vy = -4.0f;
    cKobbel::pose = 17;
    cKobbel::toolBusy = cKobbel::toolLock = cKobbel::invincible = cKobbel::inAir = cKobbel::armOut = 1;
    cKobbel::statueForm = cKobbel::hyperDash = cKobbel::climbing = cKobbel::riding = 1;
    cKobbel::toolTimer = cKobbel::toolDuration = 30;
    cCameraState::x = 123.0f;
    cCameraState::panMode = 1;
    cCameraState::pendingPanMode = 1;
    cCameraState::panRequested = 1;
    cStageState::world = 1;
    cStageState::map = 1;
    // Fractions on both sides of zero show the rounding: the player lands on 420 and -75, toward
    // zero, where rounding down would give -76. The camera takes the uncut start instead: 420.9 -
    // 320 = 100.9 and -75.5 - 240 = -315.5.
    cStageState::startX = 420.9f;
    cStageState::startY = -75.5f;
    cStageState::titleCard = 0;

    cGameScene::restartMap();

    for (uint8_t flag : {cGameScene::pauseOpen, cGameScene::itemWindowOpen, cGameScene::gameOver,
                         cGameScene::bossActive, cGameScene::talkActive, cGameScene::confirmOpen,
                         cGameScene::shooterMode})
        EXPECT_EQ(flag, 0);
    for (int32_t counter : {cGameScene::pauseTimer, cGameScene::confirmTimer, cGameScene::confirmRow,
                            cGameScene::windowCursor})
        EXPECT_EQ(counter, 0);
    EXPECT_EQ(cGameScene::hudEnergyLength, 180);
    EXPECT_EQ(cKobbel::life, 7);
    EXPECT_FLOAT_EQ(cKobbel::energy, 180.7f);
    EXPECT_EQ(cKobbel::vx, 0.0f);
    EXPECT_EQ(cKobbel::vy, 0.0f);
    EXPECT_EQ(cKobbel::pose, 0);
    for (uint8_t flag : {cKobbel::toolBusy, cKobbel::toolLock, cKobbel::invincible, cKobbel::inAir, cKobbel::armOut,
                         cKobbel::statueForm, cKobbel::hyperDash, cKobbel::climbing, cKobbel::riding})
        EXPECT_EQ(flag, 0);
    EXPECT_EQ(cKobbel::toolTimer, 0);
    EXPECT_EQ(cKobbel::toolDuration, 0);
    EXPECT_FLOAT_EQ(cKobbel::nextX, 420.0f);
    // The feet are derived from the cut start, half the player's height below its centre.
    EXPECT_FLOAT_EQ(cKobbel::hitBottom, -75.0f + cKobbel::halfHeight);
    EXPECT_EQ(cCameraState::panMode, 0);
    EXPECT_EQ(cCameraState::pendingPanMode, 0);
    EXPECT_EQ(cCameraState::panRequested, 1) << "kept";
    EXPECT_FLOAT_EQ(cCameraState::x, 420.9f - 320.0f) << "on the start, as a map change puts it";
    EXPECT_FLOAT_EQ(cCameraState::y, -75.5f - 240.0f);
    EXPECT_EQ(cStageState::titleCard, 1);
    EXPECT_EQ(cStageState::titleTimer, 200);
    ASSERT_NE(currentMap, nullptr);
    EXPECT_FLOAT_EQ(cKobbel::x, 420.0f);
    EXPECT_FLOAT_EQ(cKobbel::y, -75.0f);
}

// Starts play from a saved slot, spoils some state and leaves for the title. Each round goes on
// from the title that the round before returned to, so the return must leave it usable.
TEST_F(TitleScreenTest, ReturnToTitleSilencesPlayReleasesTheWorldAndShowsTheMenu) {
    struct Case {
        uint8_t drillOwned;
        int tool;
    };
    // The tool after the return depends on the flag being exactly 1: that gives tool 0, while both
    // 0 and 2 give tool 20.
    for (const Case& c : {Case{1, 0}, Case{0, 20}, Case{2, 20}}) {
        SCOPED_TRACE(testing::Message() << "drill flag " << int(c.drillOwned));
        saveSlotAt(0, 2, 3);
        openFileSelect();
        step(ITEM);
        ASSERT_EQ(currentScene, 6);
        ASSERT_NE(spriteSlotTable[4].sprite, nullptr);
        // Set after ITEM has loaded the slot, so that the load can't overwrite these values.
        cSaveData::toolOwned[0] = c.drillOwned;
        cKobbel::currentTool = 5;
        cGameScene::pauseOpen = cGameScene::confirmOpen = 1;
        cGameScene::pauseRow = 2;
        currentBgmId = 2;

        cGameScene::returnToTitle();

        EXPECT_EQ(currentScene, 0);
        EXPECT_EQ(currentBgmId, 9);
        EXPECT_EQ(cKobbel::currentTool, c.tool);
        EXPECT_EQ(cGameScene::pauseOpen, 0);
        EXPECT_EQ(cGameScene::confirmOpen, 0);
        EXPECT_EQ(cGameScene::pauseRow, 0);
        EXPECT_EQ(spriteSlotTable[4].sprite, nullptr) << "world sheets released";
        EXPECT_NE(spriteSlotTable[0].sprite, nullptr);
        EXPECT_NE(spriteSlotTable[1].sprite, nullptr);
        EXPECT_EQ(cTitleScreen::fileSelectOpen, 0);
        EXPECT_EQ(cTitleScreen::menuCursor, 0);
        // The plates are back at their starting place, 660, ready to slide in again; a chosen
        // plate comes to rest at 316.
        EXPECT_EQ(cTitleScreen::plateX[0], 660);
        EXPECT_EQ(cSaveData::slotWorld[cSaveData::slotSummaryIndex(0)], 2) << "summaries read again";
    }
}

}  // namespace

/*
 * Runs the options screen one frame at a time with chosen key masks and checks what each frame
 * leaves behind: saved settings, live sound volumes, the texture filter, the current scene and the
 * quads queued for drawing. The screen, the title screen and the save data keep their state in
 * statics, so the fixture and the tests set the values they depend on before stepping. Expected
 * quads are compared by position in drawing order, which makes the tests sensitive to reordered
 * draw calls as well as to wrong coordinates.
 */
#include "screens/options_screen.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "frame/key_config.h"
#include "frame/resources.h"
#include "frame/scene_state.h"
#include "kit/graphics.h"
#include "kit/sound.h"
#include "screens/title_screen.h"
#include "stage/save_data.h"
#include "support/screen_test_stage.h"

namespace {

using namespace Button;

// Indices into seHandleTable. Key-get is the sample heard when a setting changes, and item-window
// sounds when the screen is left for another scene.
constexpr int kSeJump = 0, kSeKeyGet = 6, kSeItemFocus = 8, kSeItemWindow = 9;

class OptionsScreenTest : public ScreenTest {
protected:
    // The effects must be loaded before applySeVolume, which passes the saved volume on to their
    // handles. Starting saved and live volumes both at 70 lets a test see which of them a key
    // press moved.
    void SetUp() override {
        ScreenTest::SetUp();
        loadEffects({kSeJump, kSeKeyGet, kSeItemFocus, kSeItemWindow});
        startMusic();
        cSaveData::bgmVolume = 70;
        cSaveData::seVolume = 70;
        applySeVolume();
        LunaSound::SetVolume(bgmHandle, 70.0f, 0);
        currentScene = 1;
        cOptionsScreen::row = 0;
    }
    // Calls the options update directly, not through the scene switch, so a step still runs this
    // screen after currentScene has changed.
    static void step(uint16_t pressedMask = 0) { frame(cOptionsScreen::update, pressedMask); }
    // Gets there by real DOWN presses, one frame each. Rows run from 0 to 4 and wrap, so a target
    // outside that range would loop forever.
    static void toRow(int row) {
        while (cOptionsScreen::row != row) step(DOWN);
    }
};

TEST_F(OptionsScreenTest, VolumesStepByTenWithinTheirLimits) {
    struct Case {
        int from;
        uint16_t keys;
        int to;
    };
    // A step is taken whole or not at all: 91 RIGHT stays 91 instead of clamping to 100, and 5
    // LEFT stays 5. With both keys LEFT is handled first, then RIGHT: 0 cannot go down and then
    // rises to 10, while 100 drops to 90 and returns to 100.
    const Case cases[] = {
        {70, RIGHT, 80}, {90, RIGHT, 100}, {100, RIGHT, 100}, {91, RIGHT, 91}, {95, RIGHT, 95},
        {70, LEFT, 60},  {10, LEFT, 0},    {0, LEFT, 0},      {5, LEFT, 5},    {35, LEFT, 25},
        {85, RIGHT, 95}, {40, LEFT | RIGHT, 40}, {0, LEFT | RIGHT, 10}, {100, LEFT | RIGHT, 100},
    };
    for (int row : {0, 1}) {
        int& volume = row == 0 ? cSaveData::bgmVolume : cSaveData::seVolume;
        int& other = row == 0 ? cSaveData::seVolume : cSaveData::bgmVolume;
        toRow(row);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "row " << row << " from " << c.from << " keys " << c.keys);
            // Written straight to the save data, so the sound handle still has the previous case's
            // volume. For 95 RIGHT the handle enters at 91 and must come out at 95, which shows
            // that a refused step still applies the volume.
            volume = c.from;
            other = 50;
            step(c.keys);
            EXPECT_EQ(volume, c.to);
            EXPECT_EQ(other, 50) << "the other row's volume stays";
            const uint32_t handle = row == 0 ? bgmHandle : seHandleTable[kSeKeyGet];
            EXPECT_EQ(LunaSound::GetVolume(handle), static_cast<float>(c.to)) << "applied at once";
        }
    }
}

TEST_F(OptionsScreenTest, TheEffectVolumeIsTriedOnTheSampleAloneUntilTheScreenIsLeft) {
    toRow(1);
    // Silences whatever moving to the row played, so that effectPlays below reports the next step
    // alone.
    stopEffects();
    step(RIGHT);
    EXPECT_EQ(cSaveData::seVolume, 80);
    EXPECT_TRUE(effectPlays(kSeKeyGet)) << "the sample plays";
    EXPECT_EQ(LunaSound::GetVolume(seHandleTable[kSeKeyGet]), 80.0f);
    EXPECT_EQ(LunaSound::GetVolume(seHandleTable[kSeJump]), 70.0f) << "not yet";
    EXPECT_EQ(LunaSound::GetVolume(bgmHandle), 70.0f);

    // At 0 LEFT keeps it 0 and still plays the sample, silent.
    cSaveData::seVolume = 0;
    stopEffects();
    step(LEFT);
    EXPECT_EQ(cSaveData::seVolume, 0);
    EXPECT_TRUE(effectPlays(kSeKeyGet));
    EXPECT_EQ(LunaSound::GetVolume(seHandleTable[kSeKeyGet]), 0.0f);

    // Other keys play no sample.
    stopEffects();
    step(ITEM);
    step(0);
    EXPECT_FALSE(effectPlays(kSeKeyGet));

    // Set behind the screen's back: the handles still hold 0 for the sample and 70 for the others,
    // so finding 30 on them proves that leaving applied it.
    cSaveData::seVolume = 30;
    step(JUMP);
    EXPECT_EQ(currentScene, 0);
    for (int i : {kSeJump, kSeKeyGet, kSeItemFocus, kSeItemWindow})
        EXPECT_EQ(LunaSound::GetVolume(seHandleTable[i]), 30.0f) << "every effect on leaving, " << i;
    EXPECT_EQ(LunaSound::GetVolume(bgmHandle), 70.0f);
}

TEST_F(OptionsScreenTest, MusicVolumeReachesThePlayingTrack) {
    step(RIGHT);
    step(RIGHT);
    EXPECT_EQ(cSaveData::bgmVolume, 90);
    EXPECT_EQ(LunaSound::GetVolume(bgmHandle), 90.0f);
    // The music row must not touch the effects, which keep the 70 from SetUp.
    EXPECT_EQ(LunaSound::GetVolume(seHandleTable[kSeKeyGet]), 70.0f);
    EXPECT_TRUE(LunaSound::IsPlaying(bgmHandle));
}

TEST_F(OptionsScreenTest, TextureFilterRowAppliesAtOnceAndBothKeysEndOn) {
    struct Case {
        bool before;
        uint16_t keys;
        bool after;
        bool sound;
    };
    // The sound follows the key, not a change of value: RIGHT on a filter that is already on still
    // plays it. With both keys LEFT switches off first and RIGHT on last.
    const Case cases[] = {
        {false, RIGHT, true, true}, {true, LEFT, false, true},    {true, RIGHT, true, true},
        {false, LEFT, false, true}, {false, LEFT | RIGHT, true, true}, {true, LEFT | RIGHT, true, true},
        {true, ITEM, true, false},  {false, 0, false, false},
    };
    toRow(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "filter " << c.before << " keys " << c.keys);
        // The saved flag and the graphics state are set together so that each case starts with the
        // two in agreement.
        cSaveData::textureFilter = c.before ? 1 : 0;
        Luna3D::SetTextureFilter(c.before);
        stopEffects();
        step(c.keys);
        EXPECT_EQ(cSaveData::textureFilter, c.after ? 1 : 0);
        EXPECT_EQ(Luna3D::GetTextureFilter(), c.after);
        EXPECT_EQ(effectPlays(kSeKeyGet), c.sound);
        EXPECT_EQ(currentScene, 1);
    }
}

TEST_F(OptionsScreenTest, RowsWrapAndItemOrJumpLeaveOrOpenTheKeyConfiguration) {
    struct Case {
        const char* name;
        std::vector<uint16_t> moves;
        uint16_t decide;
        int row;
        int scene;
    };
    // Rows are 0 music, 1 effects, 2 key configuration, 3 filter and 4 back; scenes are 0 title, 1
    // options and 2 key configuration. ITEM acts by row, whereas JUMP goes to the title from each
    // row tried here, even from the key configuration.
    const Case cases[] = {
        {"UP wraps to back", {UP}, ITEM, 4, 0},
        {"DOWN four times to back", {DOWN, DOWN, DOWN, DOWN}, ITEM, 4, 0},
        {"DOWN five times wraps to music", {DOWN, DOWN, DOWN, DOWN, DOWN}, ITEM, 0, 1},
        {"ITEM on the key configuration", {DOWN, DOWN}, ITEM, 2, 2},
        {"JUMP on the key configuration", {DOWN, DOWN}, JUMP, 2, 0},
        {"JUMP on music", {}, JUMP, 0, 0},
        {"JUMP on the filter", {UP, UP}, JUMP, 3, 0},
        {"ITEM on the filter", {UP, UP}, ITEM, 3, 1},
        {"ITEM on effects", {DOWN}, ITEM, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        currentScene = 1;
        cOptionsScreen::row = 0;
        // With no slide left, the plates land at their full off-screen positions. The 20 and 404
        // are markers that a return to the title has to overwrite.
        cTitleScreen::backgroundSlide = 0;
        cTitleScreen::logoX = 20;
        for (int& x : cTitleScreen::plateX) x = 404;
        for (uint16_t m : c.moves) step(m);
        EXPECT_EQ(cOptionsScreen::row, c.row);
        stopEffects();
        step(c.decide);
        EXPECT_EQ(currentScene, c.scene);
        EXPECT_EQ(effectPlays(kSeItemWindow), c.scene != 1);
        if (c.scene == 0) {
            const int32_t plates[4] = {1100, 1180, 1260, 1340};
            for (int i = 0; i < 4; ++i) EXPECT_EQ(cTitleScreen::plateX[i], plates[i]) << i;
            EXPECT_EQ(cTitleScreen::logoX, -300);
        } else {
            // Only the way back to the title resets the logo; staying or opening the key
            // configuration leaves the marker alone.
            EXPECT_EQ(cTitleScreen::logoX, 20);
        }
    }
}

TEST_F(OptionsScreenTest, LeavingWhileThePictureStillSlidesPlacesThePlatesByIt) {
    cTitleScreen::backgroundSlide = 640;
    step(0);
    step(0);
    EXPECT_EQ(cTitleScreen::backgroundSlide, 624);
    step(JUMP);  // drawn first: the slide is at 616 when the plates are placed
    EXPECT_EQ(cTitleScreen::backgroundSlide, 616);
    // Each plate is its resting start minus the remaining slide: 1100 - 616 = 484, and the next
    // ones follow 80 apart.
    const int32_t plates[4] = {484, 564, 644, 724};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cTitleScreen::plateX[i], plates[i]) << i;
}

TEST_F(OptionsScreenTest, ThePictureSlidesInWithTheOrnamentAndShowsTheSettings) {
    cTitleScreen::backgroundSlide = 640;
    cTitleScreen::ufoRewardsComplete = 0;
    cSaveData::bgmVolume = 100;
    cSaveData::seVolume = 7;  // off the grid, from a save file
    cSaveData::textureFilter = 0;
    cOptionsScreen::ornamentAngle = 0;
    cOptionsScreen::cursorAngle = 0;
    // The slide shrinks by 8 a frame, so 79 frames take 640 down to 8 and the DOWN frame finishes
    // it. The step after that is the 81st, hence the factor 81 in both angles below.
    for (int i = 0; i < 79; ++i) step(0);
    EXPECT_EQ(cTitleScreen::backgroundSlide, 8);
    step(DOWN);
    // Drops the quads of the earlier frames; the counts and indices below hold for a single frame.
    KitTest::ClearQuadRecords();
    step(0);
    EXPECT_EQ(cTitleScreen::backgroundSlide, 0);

    const std::vector<KitTest::QuadRecord> title = quadsOf(0);
    ASSERT_EQ(title.size(), 2u);
    EXPECT_TRUE(sameRect(title[0].src, RectF{0, 0, 640, 480}));
    EXPECT_TRUE(sameRect(title[0].dst, RectF{0, 0, 640, 480}));
    EXPECT_TRUE(title[1].rotated);
    EXPECT_TRUE(sameRect(title[1].src, RectF{594, 481, 444, 444}));
    EXPECT_TRUE(sameRect(title[1].dst, RectF{-200, -190, 444, 444}));
    EXPECT_EQ(title[1].argb, 0xFAFFFFFFu);
    EXPECT_EQ(title[1].angle, 81 * 50);

    const std::vector<KitTest::QuadRecord> config = quadsOf(1);
    // Panel, six volume digits, the filter mark, the cursor, nine play-time cells.
    ASSERT_EQ(config.size(), 18u);
    EXPECT_TRUE(sameRect(config[0].dst, RectF{100, 120, 240, 270}));
    EXPECT_TRUE(sameRect(config[0].src, RectF{640, 25, 240, 270}));
    // Volumes are drawn as three zero-padded digits, 17 apart: 100 gives 1, 0, 0 and 7 gives 0, 0,
    // 7. The digit picks a 15 wide cell from x 640, so 7 reads from 745.
    const struct {
        float x, y, digit;
    } digits[6] = {{230, 124, 1}, {247, 124, 0}, {264, 124, 0}, {230, 182, 0}, {247, 182, 0}, {264, 182, 7}};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(sameRect(config[1 + i].dst, RectF{digits[i].x, digits[i].y, 15, 26}));
        EXPECT_TRUE(sameRect(config[1 + i].src, RectF{640 + 15 * digits[i].digit, 0, 15, 26}));
    }
    EXPECT_TRUE(sameRect(config[7].dst, RectF{280, 300, 58, 38}));
    EXPECT_TRUE(sameRect(config[7].src, RectF{748, 324, 58, 38})) << "the filter is off";
    EXPECT_TRUE(config[8].rotated);
    EXPECT_TRUE(sameRect(config[8].dst, RectF{40, 154, 80, 80})) << "on the effects row";
    EXPECT_TRUE(sameRect(config[8].src, RectF{880, 25, 124, 124}));
    EXPECT_EQ(config[8].angle, 81 * 300);

    cSaveData::textureFilter = 1;
    cTitleScreen::ufoRewardsComplete = 1;
    KitTest::ClearQuadRecords();
    step(0);
    EXPECT_TRUE(sameRect(quadsOf(1)[7].src, RectF{640, 324, 58, 38})) << "the filter is on";
    EXPECT_TRUE(sameRect(quadsOf(0)[0].src, RectF{0, 1041, 640, 480})) << "the picture after the UFO rewards";
    // This static outlives the test, so it is put back for whatever runs next.
    cTitleScreen::ufoRewardsComplete = 0;
}

TEST_F(OptionsScreenTest, TheOrnamentsAngleStaysWithinATurn) {
    struct Case {
        int32_t from, to;
    };
    // One frame adds 50; a whole turn is the same picture as none.
    const Case cases[] = {{65486, 0}, {65485, 65535}, {65500, 14}, {65535, 49}, {0, 50}};
    for (const Case& c : cases) {
        cOptionsScreen::ornamentAngle = c.from;
        KitTest::ClearQuadRecords();
        step(0);
        EXPECT_EQ(cOptionsScreen::ornamentAngle, c.to) << c.from;
        // The quad carries the angle after the addition, the same value that is stored.
        EXPECT_EQ(quadsOf(0)[1].angle, c.to) << c.from;
    }
    // From 0 the angle comes round to a whole turn after 32768 frames.
    cOptionsScreen::ornamentAngle = 0;
    // draw alone advances the angle, so key handling is not needed. 32768 * 50 = 1638400, exactly
    // 25 turns of 65536. ASSERT ends the test at the first bad frame instead of reporting
    // thousands.
    for (int i = 0; i < 32768; ++i) {
        cOptionsScreen::draw();
        ASSERT_LT(cOptionsScreen::ornamentAngle, 65536) << "frame " << i;
        ASSERT_GE(cOptionsScreen::ornamentAngle, 0) << "frame " << i;
    }
    EXPECT_EQ(cOptionsScreen::ornamentAngle, 0);
}

TEST_F(OptionsScreenTest, PlayTimeFillsTheNineCellsWhateverTheFileHeld) {
    struct Case {
        int seconds;
        const char* text;
    };
    // 3599999 is 999 * 3600 + 59 * 60 + 59, the largest time that fits. Larger values stay at that
    // text and negative ones show zero, so the result is nine characters even at both ends of int.
    const Case cases[] = {
        {0, "000:00:00"},         {59, "000:00:59"},        {3661, "001:01:01"},
        {3599999, "999:59:59"},   {3600000, "999:59:59"},   {INT_MAX, "999:59:59"},
        {-1, "000:00:00"},        {INT_MIN, "000:00:00"},   {360000, "100:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(formatPlayTime(c.seconds), c.text);
        cSaveData::playSeconds = c.seconds;
        KitTest::ClearQuadRecords();
        step(0);
        // The play-time cells are picked out by their source row at y 480, which the other config
        // quads do not use.
        std::vector<KitTest::QuadRecord> cells;
        for (const KitTest::QuadRecord& q : quadsOf(1))
            if (q.src.y == 480.0f) cells.push_back(q);
        ASSERT_EQ(cells.size(), 9u);
        for (int i = 0; i < 9; ++i) {
            const char ch = c.text[i];
            // The colon is the eleventh cell, after the ten digits, so it reads from x 640 + 20 *
            // 10 = 840.
            const float cell = ch == ':' ? 10.0f : static_cast<float>(ch - '0');
            EXPECT_TRUE(sameRect(cells[i].dst, RectF{400.0f + 25.0f * i, 400, 20, 28})) << i;
            EXPECT_TRUE(sameRect(cells[i].src, RectF{640.0f + 20.0f * cell, 480, 20, 28})) << i;
        }
    }
}

}  // namespace

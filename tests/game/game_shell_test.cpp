/*
 * Tests the main loop shell: the caption, which frames are presented at each game speed, the play
 * time clock, and the records scene. The tests set the global scene, save data and input values
 * directly and then run runMainLoopFrame() or runScene(), so each one must set what it depends on.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/game_shell.h"
#include "frame/key_config.h"
#include "kit/graphics.h"
#include "kit/headless.h"
#include "screens/records_screen.h"
#include "stage/save_data.h"

TEST(GameShell, CaptionIsShiftJisBytes) {
    const unsigned char sjis[] = {0x90, 0x5b, 0x90, 0x58, 0x92, 0x54, 0x8c, 0x9f, 0x81, 0x40, 0x82, 0xe0,
                                  0x82, 0xb7, 0x82, 0xa9, 0x81, 0x5b, 0x82, 0xc6, 0x81, 0x49, 0x20, 0x76,
                                  0x65, 0x72, 0x31, 0x2e, 0x31, 0x30, 0x00};
    EXPECT_STREQ(kGameCaption, reinterpret_cast<const char*>(sjis));
}

TEST(GameShell, PresentRuleAtEverySpeedAndAtThePlayTimeCap) {
    struct Case {
        int rate, interval, startSeconds, presentsIn120;
    };
    // Normally one frame in each interval is shown. Starting at 3599998 seconds, the first 60
    // frames show 60 / 4 = 15; the clock then reaches its cap and the other 60 all show, 75 in
    // total.
    const Case cases[] = {
        {60, 1, 0, 120}, {120, 2, 0, 60}, {180, 3, 0, 40}, {240, 4, 0, 30},
        {240, 4, 3599998, 15 + 60},  // the second ends at the cap; from then on every frame shows
        {240, 4, 3599999, 120},
    };
    currentScene = 5;  // runs no scene
    for (const Case& c : cases) {
        setGameSpeed(c.rate, c.interval);
        cSaveData::playFrames = 0;
        cSaveData::playSeconds = c.startSeconds;
        int presents = 0;
        for (int i = 0; i < 120; ++i) presents += runMainLoopFrame() ? 1 : 0;
        EXPECT_EQ(presents, c.presentsIn120) << "interval " << c.interval << " from " << c.startSeconds;
        EXPECT_LE(cSaveData::playSeconds, 3599999);
    }
    EXPECT_EQ(cSaveData::playFrames, 0);
}

TEST(GameShell, PlayTimeCountsFramesIntoSeconds) {
    // A second is 60 frames: 58 goes to 59, and the next step wraps to 0 and carries into the
    // seconds.
    cSaveData::playFrames = 58;
    cSaveData::playSeconds = 10;
    advancePlayTime();
    EXPECT_EQ(cSaveData::playFrames, 59);
    advancePlayTime();
    EXPECT_EQ(cSaveData::playFrames, 0);
    EXPECT_EQ(cSaveData::playSeconds, 11);
}

TEST(GameShell, SceneWithoutEntryShowsTheClearColour) {
    ASSERT_TRUE(KitTest::InitHeadless());
    currentScene = 5;
    runMainLoopFrame();
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(KitTest::ReadBackFrame(px, w, h));
    ASSERT_EQ(px.size(), 640u * 480u);
    for (uint32_t p : px) ASSERT_EQ(p, 0xFF5A5A78u);
    KitTest::Shutdown();
}

TEST(GameShell, RecordsFrameCounterStopsPastAHundred) {
    currentScene = 3;
    cRecordsScreen::frames = 0;
    // More runs than the limit, so the counter must stop at 101 and not follow the 150 calls.
    for (int i = 0; i < 150; ++i) runScene();
    EXPECT_EQ(cRecordsScreen::frames, 101);
}

TEST(GameShell, RecordsScreenLeftByItemOrJumpFromItsSecondFrame) {
    struct Case {
        int framesBefore;
        uint16_t pressed;
        int sceneAfter;
    };
    const Case cases[] = {
        {0, Button::JUMP, 3},   // the frame it opens
        {1, Button::JUMP, 0},   {1, Button::ITEM, 0}, {1, Button::DASH, 3},
        {1, 0, 3},              {100, Button::ITEM | Button::MENU, 0},
    };
    for (const Case& c : cases) {
        currentScene = 3;
        cRecordsScreen::frames = c.framesBefore;
        // Set directly, because runScene() is called here without an input update that would
        // replace it.
        cInputState::pressed = c.pressed;
        runScene();
        EXPECT_EQ(currentScene, c.sceneAfter) << c.framesBefore << " " << c.pressed;
    }
    // The mask is shared with other tests, so no press may be left in it.
    cInputState::pressed = 0;
}

/*
 * Checks the records screen from its opening animation to its return to the title, running scene 3
 * through the game's own scene switch. Each test starts from a freshly opened screen with nothing
 * earned. What a line shows is checked twice, by the string lineText returns and by counting
 * queued glyph quads at the line's height, which works because the test font can draw dashes and
 * nothing else.
 */
#include "screens/records_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/font.h"
#include "frame/key_config.h"
#include "frame/resources.h"
#include "game/game_shell.h"
#include "screens/title_screen.h"
#include "stage/save_data.h"
#include "support/font_test_files.h"
#include "support/screen_test_stage.h"

namespace {

using namespace Button;

// Twenty dashes, the placeholder for an unearned line; the length has to match the glyph counts of
// 20 expected below.
const char* const kDashes = "--------------------";

class RecordsScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // A font with only the dash: a line of dashes draws twenty glyphs, a text none.
        FontTestFile f;
        f.glyphs.push_back(fontTestAsciiGlyph('-'));
        // The font file has to exist before Create loads it by name.
        dir.write("font.lfd", f.build());
        fontTable[0] = CFontSprite2D::Create("font.lfd", ".tga", 1, 4096, false, 14);
        // A fatal failure in SetUp makes gtest skip the test body, so glyphsAt never runs with a
        // null font.
        ASSERT_NE(fontTable[0], nullptr);
        for (int& a : cSaveData::achievements) a = 0;
        cTitleScreen::ufoRewardsComplete = 0;
        open();
    }
    // As the title menu opens the screen.
    static void open() {
        cRecordsScreen::frames = 0;
        cRecordsScreen::width = 0;
        cRecordsScreen::height = 0;
        currentScene = 3;
    }
    // One frame of scene 3 through the main loop's scene switch.
    static void step(uint16_t pressedMask = 0) { frame(runScene, pressedMask); }
    // Glyphs drawn on the line at y.
    static int glyphsAt(float y) {
        int n = 0;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads())
            if (q.batch == fontTable[0]->SheetBatch(0) && q.dst.y == y) ++n;
        return n;
    }
};

TEST_F(RecordsScreenTest, TheWindowGrowsFromItsCentreAndTheLinesShowFromThe30thFrame) {
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        KitTest::ClearQuadRecords();
        step();
        const std::vector<KitTest::QuadRecord> q = quadsOf(0);
        ASSERT_EQ(q.size(), 2u);
        EXPECT_TRUE(sameRect(q[0].src, RectF{640, 0, 640, 480}));
        EXPECT_TRUE(sameRect(q[0].dst, RectF{0, 0, 640, 480}));
        // Both sides grow by 20 a frame and stop separately. Frame 1 gives 20 by 20 at 306, 223;
        // frame 22 gives 440 by 440; frame 23 reaches the full 454 by 446 at 89, 10.
        const int w = std::min(20 * n, 454), h = std::min(20 * n, 446);
        EXPECT_TRUE(sameRect(q[1].src, RectF{1038, 480, 454, 446}));
        EXPECT_TRUE(sameRect(q[1].dst, RectF(static_cast<float>(316 - w / 2), static_cast<float>(233 - h / 2),
                                             static_cast<float>(w), static_cast<float>(h))));
        // Lines sit 40 apart from y 60 to 420, so these two are the first and the last of the ten.
        EXPECT_EQ(glyphsAt(60), n >= 30 ? 20 : 0);
        EXPECT_EQ(glyphsAt(420), n >= 30 ? 20 : 0);
    }
    EXPECT_EQ(cRecordsScreen::width, 454);
    EXPECT_EQ(cRecordsScreen::height, 446);

    // Left and opened again: the growth starts over.
    step(ITEM);
    EXPECT_EQ(currentScene, 0);
    open();
    KitTest::ClearQuadRecords();
    step();
    EXPECT_TRUE(sameRect(quadsOf(0)[1].dst, RectF{306, 223, 20, 20}));
    EXPECT_EQ(glyphsAt(60), 0);
}

TEST_F(RecordsScreenTest, ItemOrJumpReturnToTheTitleFromTheSecondFrame) {
    struct Case {
        uint16_t keys;
        int frame;  // the frame of the screen they are pressed in
        bool leaves;
    };
    // Keys in the first frame are ignored and the same keys work from the second. Other buttons
    // leave the screen open, even pressed together.
    const Case cases[] = {{ITEM, 1, false}, {JUMP, 1, false}, {ITEM, 2, true}, {JUMP, 2, true},
                          {ITEM | JUMP, 5, true}, {DOWN | LEFT | DASH | MENU, 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keys " << c.keys << " on frame " << c.frame);
        open();
        // Runs the idle frames before the press; for frame 1 there are none.
        for (int i = 1; i < c.frame; ++i) step();
        step(c.keys);
        EXPECT_EQ(currentScene, c.leaves ? 0 : 3);
    }
}

TEST_F(RecordsScreenTest, EachEarnedAchievementShowsItsLineAndTheFinalLineNeedsAllAndTheUfoRewards) {
    struct Case {
        const char* name;
        std::vector<int> earned;
        bool ufo;
        bool finalLine;
    };
    // The final line needs entries 0 to 8 and the UFO rewards together. Entry 9 does not stand in
    // for a missing one, as the case with eight and the tenth shows.
    const Case cases[] = {
        {"none", {}, false, false},
        {"none, UFO rewards complete", {}, true, false},
        {"some", {0, 3, 8}, true, false},
        {"the nine without the UFO rewards", {0, 1, 2, 3, 4, 5, 6, 7, 8}, false, false},
        {"eight and the tenth", {0, 1, 2, 3, 4, 5, 6, 7, 9}, true, false},
        {"the nine and the UFO rewards", {0, 1, 2, 3, 4, 5, 6, 7, 8}, true, true},
    };
    const char* const texts[9] = {
        "ゲームクリア！おめでとうございます！",
        "ルテッサに人形を当てずにクリア！優しい！",
        "もっぱちゃんが怒った状態でクリア！",
        "ぜふぁ＆くいら戦で地蔵スーツを使わずにクリア！",
        "おカルちゃんにパーフェクトクリア！",
        "スタッフロールを全部撃破！ひどい！",
        "エネルギー全開！どんどん行こう！",
        "とってもキノコ持ち！！ヴィメルに貢いでね！",
        "エキストラクリア！ゆーあーちゃんぴおん！",
    };
    // Gets past the frames in which no lines are drawn, so a count of 0 below means a text
    // replaced the dashes.
    for (int i = 0; i < 30; ++i) step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int& a : cSaveData::achievements) a = 0;
        for (int i : c.earned) cSaveData::achievements[i] = 1;
        cTitleScreen::ufoRewardsComplete = c.ufo ? 1 : 0;
        KitTest::ClearQuadRecords();
        step();
        for (int i = 0; i < 9; ++i) {
            const bool earned = cSaveData::achievements[i] == 1;
            // Wrapped in std::string so that the characters are compared, not the pointers.
            EXPECT_EQ(std::string(cRecordsScreen::lineText(i)), earned ? texts[i] : kDashes) << i;
            EXPECT_EQ(glyphsAt(60.0f + 40.0f * i), earned ? 0 : 20) << i;
        }
        EXPECT_EQ(std::string(cRecordsScreen::lineText(9)), c.finalLine ? "完全制覇！ありがとうございました！" : kDashes);
        EXPECT_EQ(glyphsAt(420), c.finalLine ? 0 : 20);
        EXPECT_FLOAT_EQ(quadsOf(0)[0].src.y, c.ufo ? 1041.0f : 0.0f) << "the picture after the UFO rewards";
    }
    // A value other than 1 is not earned.
    cSaveData::achievements[2] = 2;
    EXPECT_STREQ(cRecordsScreen::lineText(2), kDashes);
}

}  // namespace

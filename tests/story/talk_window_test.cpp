// The talk window: what reset and close clear, the portraits and the message frame it paints,
// and the line mechanics (slide-in, fade, speaker).
#include <gtest/gtest.h>

#include <vector>

#include "frame/resources.h"
#include "kit/graphics.h"
#include "kit/headless.h"
#include "stage/game_scene.h"
#include "story/talk_window.h"
#include "support/stage_test_device.h"

namespace {

class TalkWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        initResourceTables();
        ASSERT_TRUE(device.start({21, 22, 23, 25}));
        cTalkWindow::reset();
    }
    void TearDown() override { device.stop(); }

    // The quads queued into a sprite slot's batch since the last clear.
    static std::vector<KitTest::QuadRecord> quadsOf(int slot) {
        std::vector<KitTest::QuadRecord> out;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads()) {
            if (q.batch == spriteSlotTable[slot].sprite) out.push_back(q);
        }
        return out;
    }

    StageTestDevice device;
};

}  // namespace

TEST_F(TalkWindowTest, ResetAndCloseClearTheTalkButKeepFacesAndCellSizes) {
    cTalkWindow::rightSheet = 3;
    cTalkWindow::lineIndex = 7;
    cTalkWindow::textX = 1;
    cTalkWindow::leftShown = cTalkWindow::rightShown = cTalkWindow::prevLeftShown = cTalkWindow::prevRightShown = 1;
    cTalkWindow::leftSlide = cTalkWindow::rightSlide = 5;
    cTalkWindow::leftFace = 4;
    cTalkWindow::prevLeftFace = 4;
    cTalkWindow::rightCellWidth = 600;
    cTalkWindow::speaker = 1;
    cTalkWindow::windowShown = cTalkWindow::prevWindowShown = 1;
    cTalkWindow::textFade = 9;
    cGameScene::talkActive = 1;

    cTalkWindow::close();
    EXPECT_EQ(cGameScene::talkActive, 0);
    EXPECT_EQ(cTalkWindow::rightSheet, 3);  // close keeps the sheet
    EXPECT_EQ(cTalkWindow::lineIndex, 0);
    EXPECT_EQ(cTalkWindow::textX, 120);
    EXPECT_EQ(cTalkWindow::textY, 375);
    EXPECT_EQ(cTalkWindow::leftShown + cTalkWindow::rightShown + cTalkWindow::prevLeftShown +
                  cTalkWindow::prevRightShown,
              0);
    EXPECT_EQ(cTalkWindow::leftSlide + cTalkWindow::rightSlide + cTalkWindow::prevLeftFace, 0);
    EXPECT_EQ(cTalkWindow::speaker + cTalkWindow::windowShown + cTalkWindow::prevWindowShown + cTalkWindow::textFade, 0);
    EXPECT_EQ(cTalkWindow::leftFace, 4);
    EXPECT_EQ(cTalkWindow::rightCellWidth, 600);

    cGameScene::talkActive = 1;
    cTalkWindow::lineIndex = 3;
    cTalkWindow::reset();
    EXPECT_EQ(cTalkWindow::rightSheet, 2);
    EXPECT_EQ(cTalkWindow::lineIndex, 0);
    EXPECT_EQ(cGameScene::talkActive, 1);  // reset leaves the talk flag
}

TEST_F(TalkWindowTest, CloseDropsThePortraitQuadsQueuedThisFrame) {
    cTalkWindow::showLine(0, 1, nullptr);
    cTalkWindow::showLine(1, 1, nullptr);
    cTalkWindow::draw();
    EXPECT_EQ(CSprite2D::QueuedQuads(spriteSlotTable[21].sprite), 1);
    EXPECT_EQ(CSprite2D::QueuedQuads(spriteSlotTable[22].sprite), 1);
    cTalkWindow::close();
    for (int slot : {21, 22, 23}) EXPECT_EQ(CSprite2D::QueuedQuads(spriteSlotTable[slot].sprite), 0) << slot;
    EXPECT_EQ(CSprite2D::QueuedQuads(spriteSlotTable[25].sprite), 1);  // the frame stays

    // After a close no portrait is drawn until a line shows one again; the frame still is.
    KitTest::ClearQuadRecords();
    cTalkWindow::draw();
    EXPECT_TRUE(quadsOf(21).empty());
    EXPECT_TRUE(quadsOf(22).empty());
    EXPECT_EQ(quadsOf(25).size(), 1u);
    cTalkWindow::showLine(0, 2, nullptr);
    cTalkWindow::draw();
    EXPECT_EQ(quadsOf(21).size(), 1u);
}

TEST_F(TalkWindowTest, PortraitCellsPositionsAndColours) {
    struct Case {
        int side, width, face, slide, speaker, sheet;
        float srcX, srcY, dstX;
        uint32_t argb;
        int slot;
    };
    const Case cases[] = {
        // left: six 300 x 500 cells a row, x = 40 + 2 slide - 40
        {0, 300, 1, 0, 0, 2, 0, 0, 0, 0x87FFFFFF, 21},
        {0, 300, 8, 10, 0, 2, 300, 500, 20, 0xFFFFFFFF, 21},
        {0, 300, 24, 5, 1, 2, 1500, 1500, 10, 0x78FFFFFF, 21},
        // right, 300 wide: six a row, x = 360 - 2 slide
        {1, 300, 7, 10, 1, 2, 0, 500, 340, 0xFFFFFFFF, 22},
        {1, 300, 18, 1, 0, 3, 1500, 1000, 358, 0x78FFFFFF, 23},
        // 350 wide: five a row, 50 further left
        {1, 350, 6, 0, 1, 2, 0, 500, 310, 0x87FFFFFF, 22},
        {1, 350, 15, 3, 1, 3, 1400, 1000, 304, 0xABFFFFFF, 23},
        // 600 wide: three a row, 220 further left
        {1, 600, 4, 10, 1, 2, 0, 500, 120, 0xFFFFFFFF, 22},
        {1, 600, 3, 2, 1, 2, 1200, 0, 136, 0x9FFFFFFF, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.side << " width " << c.width << " face " << c.face);
        KitTest::ClearQuadRecords();
        cTalkWindow::reset();
        cTalkWindow::rightSheet = c.sheet;
        (c.side == 0 ? cTalkWindow::leftCellWidth : cTalkWindow::rightCellWidth) = c.width;
        (c.side == 0 ? cTalkWindow::leftShown : cTalkWindow::rightShown) = 1;
        (c.side == 0 ? cTalkWindow::leftFace : cTalkWindow::rightFace) = c.face;
        (c.side == 0 ? cTalkWindow::leftSlide : cTalkWindow::rightSlide) = c.slide;
        cTalkWindow::speaker = c.speaker;
        cTalkWindow::draw();
        const std::vector<KitTest::QuadRecord> q = quadsOf(c.slot);
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].src.x, c.srcX);
        EXPECT_EQ(q[0].src.y, c.srcY);
        EXPECT_EQ(q[0].src.w, static_cast<float>(c.width));
        EXPECT_EQ(q[0].src.h, 500.0f);
        EXPECT_EQ(q[0].dst.x, c.dstX);
        EXPECT_EQ(q[0].dst.y, 0.0f);
        EXPECT_EQ(q[0].dst.w, static_cast<float>(c.width));
        EXPECT_EQ(q[0].argb, c.argb);
        EXPECT_EQ(q[0].z, 32767.0f);
    }
    // No right portrait from any other sheet, and none for a face its sheet does not hold.
    for (int sheet : {0, 1, 4}) {
        KitTest::ClearQuadRecords();
        cTalkWindow::rightSheet = sheet;
        cTalkWindow::draw();
        EXPECT_TRUE(quadsOf(22).empty() && quadsOf(23).empty()) << sheet;
    }
    KitTest::ClearQuadRecords();
    cTalkWindow::rightSheet = 2;
    cTalkWindow::rightCellWidth = 600;
    cTalkWindow::rightFace = 7;
    cTalkWindow::draw();
    EXPECT_TRUE(quadsOf(22).empty());
}

TEST_F(TalkWindowTest, MessageFrameFadesInOverTwentySteps) {
    for (int fade : {0, 1, 10, 20}) {
        KitTest::ClearQuadRecords();
        cTalkWindow::textFade = fade;
        cTalkWindow::draw();
        const std::vector<KitTest::QuadRecord> q = quadsOf(25);
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0].argb >> 24, static_cast<uint32_t>((6 * fade - 121) & 0xFF)) << fade;
        EXPECT_EQ(q[0].src.w, 550.0f);
        EXPECT_EQ(q[0].src.h, 114.0f);
        EXPECT_EQ(q[0].dst.x, 50.0f);
        EXPECT_EQ(q[0].dst.y, 350.0f);
    }
}

TEST_F(TalkWindowTest, LinesSlideInOnANewExpressionAndFadeTheFrame) {
    // The first line: the fade restarts and the portrait slides in from 0.
    cTalkWindow::textFade = 7;
    cTalkWindow::showLine(1, 3, nullptr);
    EXPECT_EQ(cTalkWindow::textFade, 1);
    EXPECT_EQ(cTalkWindow::rightSlide, 1);
    EXPECT_EQ(cTalkWindow::speaker, 1);
    for (int i = 0; i < 15; ++i) cTalkWindow::showLine(1, 3, nullptr);
    EXPECT_EQ(cTalkWindow::rightSlide, 10);
    EXPECT_EQ(cTalkWindow::textFade, 16);
    // The other side speaks: its portrait slides in, this one keeps its state.
    cTalkWindow::showLine(0, 5, nullptr);
    EXPECT_EQ(cTalkWindow::leftSlide, 1);
    EXPECT_EQ(cTalkWindow::rightSlide, 10);
    EXPECT_EQ(cTalkWindow::speaker, 0);
    EXPECT_EQ(cTalkWindow::textFade, 17);
    // Same speaker, new expression: in again from 0.
    cTalkWindow::showLine(1, 4, nullptr);
    EXPECT_EQ(cTalkWindow::rightSlide, 1);
    for (int i = 0; i < 10; ++i) cTalkWindow::showLine(1, 4, nullptr);
    EXPECT_EQ(cTalkWindow::textFade, 20);
}

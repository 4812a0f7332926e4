// Sign posts: the near test, the panel opening and closing, the text by id and tool, the emblem,
// and which post stays in sight while the pause menu or the item window is open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/pack_fs.h"
#include "frame/font.h"
#include "frame/resources.h"
#include "kit/headless.h"
#include "stage/camera.h"
#include "stage/factories.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "story/event_base.h"
#include "story/signs.h"
#include "support/pack_test_files.h"
#include "support/stage_test_device.h"

namespace {

// Drives single sign posts without the main loop: a sign is created through the event factory, the
// player's position is written directly, and each frame draws the sign and then runs its trigger
// test. The drawn quads are sorted by sheet and source rectangle into a SignPicture, which the
// tests compare with the panel size, text and emblem they expect. The update decides whether the
// player is near, and the next draw moves the panel's counter, so effects show one picture late.
// Player, camera, font and event list are statics, so the fixture sets them up and clears them
// around each test.
constexpr float kSignX = 400.0f, kSignY = 300.0f;

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    return std::vector<uint8_t>(text.begin(), text.end());
}

// What one frame of a sign drew.
struct SignPicture {
    int posts = 0;           // the plain post, or the witch's figure
    int panels = 0;
    // Stays all zero when no panel was drawn, so a closed sign reads as width 0 either way.
    RectF panel{};
    int emblems = 0;
    std::vector<RectF> glyphSources;  // the text's glyphs in drawing order
    // -1 means no glyph seen yet; the first glyph of the picture sets it and later lines leave it
    // alone.
    float textY = -1.0f;
};

class SignTest : public ::testing::Test {
protected:
    // The change of directory comes first because the font is written to the test folder and then
    // opened by its bare name. Tool 20 stands for no tool, which matters because the text of id 96
    // depends on the tool.
    void SetUp() override {
        ASSERT_EQ(::getcwd(oldDir, sizeof oldDir), oldDir);
        ASSERT_EQ(::chdir(dir.path().c_str()), 0);
        initResourceTables();
        ASSERT_TRUE(device.start({6}));
        // The stand-in font, for its glyph table; the glyph sheets are not needed.
        dir.write("font.lfd", readBytes(std::string(MOSSCART_BINARY_DIR) + "/standin_font/font.lfd"));
        fontTable.assign(1, CFontSprite2D::Create("font.lfd", ".tga", 1, 4096, false, 14));
        ASSERT_NE(fontTable[0], nullptr);
        cCameraState::x = 0.0f;
        cCameraState::y = 0.0f;
        cKobbel::currentTool = 20;
    }
    // Signs go before the font and the device they draw with. The font slot is nulled after its
    // release so that no stale pointer stays in the static table.
    void TearDown() override {
        cObjectManager::deleteAllAtExit();
        CFontSprite2D::Release(fontTable[0]);
        fontTable[0] = nullptr;
        device.stop();
        ASSERT_EQ(::chdir(oldDir), 0);
    }

    // Relies on createEvent appending to the list. The list keeps ownership, so the pointer is
    // dead after deleteAllAtExit.
    static cEventObjectBase* place(int code, int textId) {
        createEvent(code, kSignX, kSignY, 0, textId);
        return cObjectManager::events.back();
    }
    static void putPlayer(float dx, float dy) {
        cKobbel::x = kSignX + dx;
        cKobbel::y = kSignY + dy;
    }

    // One frame as the scene runs it: the picture, then the stage step's trigger test.
    static SignPicture frame(cEventObjectBase* sign) {
        // Old records and the sheet's pending batch are both emptied, so that the picture holds
        // this sign's quads alone, even when two signs are drawn in turn.
        KitTest::ClearQuadRecords();
        CSprite2D::ClearBatch(spriteSlotTable[6].sprite);
        fontTable[0]->BeginText(0);
        sign->draw();
        SignPicture p;
        const CSprite2D* objects = spriteSlotTable[6].sprite;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads()) {
            // Sheet 6 holds post, panel and emblem; a quad from another batch is taken for a
            // glyph.
            if (q.batch != objects) {
                p.glyphSources.push_back(q.src);
                if (p.textY < 0) p.textY = q.dst.y;
            } else if (q.src.x == 0 && q.src.y == 160) {
                ++p.panels;
                p.panel = q.dst;
            } else if (q.src.x == 481 && q.src.y == 161) {
                ++p.emblems;
                EXPECT_TRUE(q.rotated);
                EXPECT_EQ(q.argb, 0xF0FFFFFFu);
            } else if ((q.src.x == 120 && q.src.y == 0) || (q.src.x == 40 && q.src.y == 0)) {
                ++p.posts;
            }
        }
        fontTable[0]->EndText();
        // When the scene forbids the stage step, param keeps its last value while draw still moves
        // the counter towards it.
        if (cGameScene::stageStepAllowed()) sign->update();
        return p;
    }

    // The glyphs the font lays out for a CP932 text, in order.
    static std::vector<RectF> glyphsOf(const char* text) {
        std::vector<RectF> out;
        for (const char* p = text; *p;) {
            uint32_t code = 0;
            p += ShiftJis::ReadChar(p, &code);
            // Spaces, line breaks and other codes up to 32 draw no quad, nor do characters the
            // font lacks, so they are left out here to keep the counts equal.
            if (const CFontSpriteBase::Glyph* g = code > 32 ? fontTable[0]->FindGlyph(code) : nullptr)
                out.push_back(RectF{float(g->left), float(g->top), float(g->right - g->left), float(g->bottom - g->top)});
        }
        return out;
    }
    // A failed ASSERT leaves this helper only; the calling test goes on. The text must yield at
    // least one glyph, or an empty picture would match it.
    static void expectText(const SignPicture& p, const char* text, float y) {
        ASSERT_NE(text, nullptr);
        const std::vector<RectF> want = glyphsOf(text);
        ASSERT_FALSE(want.empty());
        ASSERT_EQ(p.glyphSources.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(p.glyphSources[i].x, want[i].x) << "glyph " << i;
            EXPECT_EQ(p.glyphSources[i].y, want[i].y) << "glyph " << i;
        }
        EXPECT_EQ(p.textY, y);
    }

    PackTestDir dir;
    StageTestDevice device;
    char oldDir[4096] = {};
};

TEST(SignTexts, EveryIdHasATextOfItsOwnAndOnlyThoseIds) {
    std::set<std::string> seen;
    for (int id = 0; id < kSignTextCount; ++id) {
        SCOPED_TRACE(id);
        const char* text = signText(id, 0);
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(seen.insert(text).second) << "the same text as another id";
    }
    // The loop has already stored the text of id 96 for tool 0, so this insert succeeds only if
    // tool 7 gives different words.
    EXPECT_TRUE(seen.insert(signText(96, 7)).second) << "id 96 with the jet has a second text";
    EXPECT_TRUE(seen.insert(portraitSignText()).second);
    // The last value is the smallest int, written as a subtraction because 2147483648 does not fit
    // an int literal.
    for (int id : {-1, 138, 200, -2147483647 - 1})
        EXPECT_EQ(signText(id, 0), nullptr) << id;
}

TEST_F(SignTest, NearMeansTheCentresAtMostFiftyPixelsApart) {
    struct Case {
        float dx, dy;
        int near;
    };
    // The distance is a circle, not a box: (30, 40) is exactly 50 away and counts, while (36, 36)
    // is about 50.9 away and does not, though each axis is under 50.
    const Case cases[] = {{0, 0, 1}, {50, 0, 1}, {0, -50, 1}, {30, 40, 1}, {-30, -40, 1},
                          {50.5f, 0, 0}, {36, 36, 0}, {0, 51, 0}, {-400, 0, 0}};
    for (int code : {600, 601}) {
        cEventObjectBase* sign = place(code, 0);
        // One sign goes through all the cases, near ones first, so the far ones also show that
        // param falls back to 0.
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << code << " at " << c.dx << "," << c.dy);
            putPlayer(c.dx, c.dy);
            sign->update();
            EXPECT_EQ(sign->param, c.near);
        }
    }
}

TEST_F(SignTest, PanelOpensOverThirtyOneFramesTextFromThirtyAndClosesWhenThePlayerLeaves) {
    cEventObjectBase* sign = place(600, 5);
    putPlayer(20, 10);
    frame(sign);  // the trigger test runs after the first picture
    // 31 opening steps, then nine more frames in which the counter must stay at its limit.
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(testing::Message() << "open frame " << n);
        const SignPicture p = frame(sign);
        const int step = n < 31 ? n : 31;
        EXPECT_EQ(sign->counter, step);
        EXPECT_EQ(p.posts, 1);
        ASSERT_EQ(p.panels, 1);
        // The panel spreads evenly to both sides of x 320 but further up than down: at step 31 it
        // covers x 103 to 537 and y 85 to 364.
        EXPECT_EQ(p.panel.x, 320.0f - 7.0f * step);
        EXPECT_EQ(p.panel.y, 240.0f - 5.0f * step);
        EXPECT_EQ(p.panel.w, 14.0f * step);
        EXPECT_EQ(p.panel.h, 9.0f * step);
        if (step >= 30) {
            expectText(p, signText(5, 20), 140.0f);
            EXPECT_EQ(p.emblems, 1);
        } else {
            EXPECT_TRUE(p.glyphSources.empty());
            EXPECT_EQ(p.emblems, 0);
        }
    }

    // Walking away: the step falls below 30 on the second picture, and the panel is gone after 31.
    putPlayer(120, 0);
    frame(sign);  // still near when this picture is drawn; the trigger test then finds it left
    // Step 30 at n = 1 still shows the text, 29 at n = 2 does not, n = 31 reaches 0, and the last
    // two frames show that the counter does not go below it.
    for (int n = 1; n <= 33; ++n) {
        SCOPED_TRACE(testing::Message() << "closing frame " << n);
        const SignPicture p = frame(sign);
        const int step = n <= 31 ? 31 - n : 0;
        EXPECT_EQ(sign->counter, step);
        EXPECT_EQ(p.panel.w, 14.0f * step);
        EXPECT_EQ(p.glyphSources.empty(), step < 30);
        EXPECT_EQ(p.emblems, step < 30 ? 0 : 1);
    }
}

TEST_F(SignTest, TextByIdAndTool) {
    struct Case {
        const char* name;
        int code, id, tool;
        const char* text;  // nullptr: the panel and the emblem without text
        float y;
    };
    const Case cases[] = {
        {"id 0 stands higher", 600, 0, 20, signText(0, 0), 120},
        {"a table text", 600, 42, 3, signText(42, 3), 140},
        {"the last id", 600, 137, 20, signText(137, 20), 140},
        {"id 96 with the jet", 600, 96, 7, "そう。あなたはもう飛べるのね。\n進みなさい。\n…楽しくなるわ。", 140},
        {"id 96 with the drill", 600, 96, 0, "上に戻る扉。\nまだ行くべき場所も\nあるかもしれないわね", 140},
        {"id 96 with no tool", 600, 96, 20, "上に戻る扉。\nまだ行くべき場所も\nあるかもしれないわね", 140},
        {"id 200 has no text", 600, 200, 20, nullptr, 0},
        {"id -1 has no text", 600, -1, 20, nullptr, 0},
        {"the portrait sign", 601, 0, 20, "よくここまできたな。\nこれがあればもうちょっと自由に\n動けるんじゃないか？\n応援してるぜ～。", 140},
        {"the portrait sign with another value", 601, 3, 20, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cObjectManager::deleteAllAtExit();
        cEventObjectBase* sign = place(c.code, c.id);
        cKobbel::currentTool = c.tool;
        putPlayer(0, 0);
        // The first frame only sets param, so 31 frames leave the counter at 30 and the picture
        // taken next is the first at 31.
        for (int i = 0; i < 31; ++i) frame(sign);
        const SignPicture p = frame(sign);
        EXPECT_EQ(sign->counter, 31);
        EXPECT_EQ(p.panels, 1);
        EXPECT_EQ(p.emblems, 1) << "the emblem turns with or without a text";
        if (c.text) {
            expectText(p, c.text, c.y);
        } else {
            EXPECT_TRUE(p.glyphSources.empty());
        }
    }
}

TEST_F(SignTest, PauseMenuAndItemWindowHideThePlainPostButNotTheWitchs) {
    struct Case {
        const char* name;
        uint8_t* flag;
    };
    const Case cases[] = {{"pause menu", &cGameScene::pauseOpen}, {"item window", &cGameScene::itemWindowOpen}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cObjectManager::deleteAllAtExit();
        cEventObjectBase* plain = place(600, 12);
        cEventObjectBase* witch = place(601, 0);
        putPlayer(0, 0);
        // One frame to notice the player and 31 to open, for each of the two signs.
        for (int i = 0; i < 32; ++i) {
            frame(plain);
            frame(witch);
        }
        *c.flag = 1;
        const SignPicture hidden = frame(plain);
        EXPECT_EQ(hidden.posts + hidden.panels + hidden.emblems, 0);
        EXPECT_TRUE(hidden.glyphSources.empty());
        const SignPicture shown = frame(witch);
        EXPECT_EQ(shown.posts, 1);
        EXPECT_EQ(shown.panels, 1);
        EXPECT_EQ(shown.emblems, 1);
        expectText(shown, portraitSignText(), 140);

        // While hidden the panel still closes once the player has gone.
        *c.flag = 0;
        putPlayer(300, 0);
        // The flag is lifted for one frame so that the trigger test can run and find the player
        // gone; the picture itself is still at 31.
        frame(plain);
        *c.flag = 1;
        for (int i = 0; i < 5; ++i) frame(plain);
        // Five hidden draws take the counter from 31 to 26, so closing does not wait for the post
        // to be visible again.
        EXPECT_EQ(plain->counter, 26);
        *c.flag = 0;
    }
}

}  // namespace

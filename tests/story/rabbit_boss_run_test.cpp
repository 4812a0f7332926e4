// The rabbit boss in the real main loop on the stand-in set, headless: her room (2_12) entered
// from the right, the player walks up to her, her walk-in and intro talk (skipped with CHANGEF),
// the bargain menu, and each way it ends: paid in full (the suit homes on the player and the
// stage clears without a fight), refused (cut-in, fight, she chases the player into the pit
// where her spike knocks her down, the dropped suit, the defeat talk) and offered what the
// player does not have (the same, the test placing her above her spike, with her achievement).
// The mushrooms of world 2's first map are collected on the way in.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/pack_fs.h"
#include "frame/font.h"
#include "kit/headless.h"

#include "frame/key_config.h"
#include "frame/resources.h"
#include "objects/enemy_base.h"
#include "screens/world_select_screen.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "stage/world_sheets.h"
#include "story/rabbit_boss.h"
#include "support/game_run.h"

namespace {

constexpr float kFloorTop = 1560.0f;  // her room's floor
constexpr float kSuitLedgeTop = 1400.0f;  // the ledge under the point her dropped suit flies to
constexpr float kPitLeft = 3240.0f;  // her pit right of x 2320, a spike block at its bottom
constexpr float kPitRight = 3320.0f;
constexpr float kStopX = 3100.0f;  // where the player waits for her beyond it

class RabbitBossRun : public GameRun {
protected:
    void SetUp() override {
        GameRun::SetUp();
        cWorldSelectScreen::transitionActive = false;  // a run before this one may have left it set
    }
    void TearDown() override {
        cWorldSelectScreen::transitionActive = false;
        GameRun::TearDown();
    }
    // Play moves to another world's map as a warp would leave it.
    void enter(int world, int map, float x, float y) {
        releaseWorldSheets(cStageState::world);
        cStageState::world = world;
        cStageState::map = map;
        cStageState::startX = x;
        cStageState::startY = y;
        loadWorldSheets();
        cGameScene::restartMap();
    }
    // The game font as the set renders it (the set written for a run has none of its own).
    void useStandinFont() {
        namespace fs = std::filesystem;
        for (const auto& f : fs::directory_iterator(fs::path(MOSSCART_BINARY_DIR) / "standin_font"))
            fs::copy_file(f.path(), gameFolder() / "data" / f.path().filename(), fs::copy_options::overwrite_existing);
        CFontSprite2D::Release(fontTable[0]);
        fontTable[0] = CFontSprite2D::Create("font.lfd", ".tga", 1, 1024, false, 14);
    }
    // Glyphs of a text the font has, and glyphs the font queued from y to y + 50 this frame.
    static int glyphsOf(const char* text) {
        int n = 0;
        for (const char* p = text; *p;) {
            uint32_t code = 0;
            p += ShiftJis::ReadChar(p, &code);
            n += code != '\n' && fontTable[0]->FindGlyph(code) ? 1 : 0;
        }
        return n;
    }
    static int glyphsInRow(float y) {
        CFontSprite2D* font = fontTable[0];
        int n = 0;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads()) {
            bool fontBatch = false;
            for (int s = 0; s < font->SheetCount(); ++s) fontBatch = fontBatch || q.batch == font->SheetBatch(s);
            n += fontBatch && q.dst.y >= y && q.dst.y < y + 50.0f ? 1 : 0;
        }
        return n;
    }
    static const cEnemyObjectBase* suit() {
        for (const cEnemyObjectBase* o : cObjectManager::stageObjects)
            if (o->kind == 85) return o;
        return nullptr;
    }
    // Her room entered from the right with `mushrooms` in the purse (a new game started first
    // unless one runs); the player walks up to her and her talk is skipped to the bargain menu.
    Boss02* toTheMenu(int mushrooms, bool playing = false) {
        if (!playing) startGame(0);
        enter(2, 12, 3640.0f, 1440.0f);
        frames(30);
        EXPECT_EQ(cGameScene::bossActive, 1);
        auto* boss = dynamic_cast<Boss02*>(currentBoss);
        if (!boss) return nullptr;
        EXPECT_EQ(boss->x, 4200.0f);
        EXPECT_EQ(boss->y, kFloorTop - 30.0f);
        cKobbel::mushrooms = mushrooms;  // what the purse holds is the test's
        int walked = 0;
        while (cGameScene::eventMode == 0 && walked++ < 200) frame(Button::RIGHT);
        EXPECT_EQ(cGameScene::eventMode, 1);
        EXPECT_GE(cKobbel::x, 4200.0f - 440.0f);
        EXPECT_EQ(cKobbel::vx, 0.0f);
        frames(2);
        EXPECT_EQ(boss->pose, Boss02::kWalkIn);
        EXPECT_EQ(cGameScene::talkActive, 1);
        int talking = 0;
        while (boss->pose == Boss02::kWalkIn && talking++ < 300) frame(Button::CHANGEF);
        EXPECT_EQ(boss->pose, Boss02::kMenu);
        frames(2);
        return boss;
    }
    // From the answer: its talk skipped, the cut-in, the fight.
    void toTheFight(Boss02* boss) {
        int talking = 0;
        while (boss->pose == Boss02::kAnswer && talking++ < 100) frame(Button::CHANGEF);
        ASSERT_EQ(boss->pose, Boss02::kCutIn);
        ASSERT_EQ(boss->state, Boss02::kCutIn);
        EXPECT_EQ(currentBgmId, 10);
        frame(0);
        EXPECT_EQ(cGameScene::eventMode, 1) << "the cut-in holds play";
        int frames = 0;
        while (boss->state == Boss02::kCutIn && frames++ < 300) frame(0);
        ASSERT_EQ(boss->state, Boss02::kChase);
        EXPECT_GT(boss->cutInTimer, 90) << "play went on from the cut-in's 90th frame";
        EXPECT_LT(boss->cutInTimer, 160);
        EXPECT_EQ(cGameScene::eventMode, 0);
    }
    // The player runs from her to the left, jumps over the pit right of x 2320 and waits
    // beyond it; chasing the player she falls in, onto her spike.
    void chasedIntoThePit(Boss02* boss) {
        int frames = 0;
        while (boss->state != Boss02::kDown && frames++ < 1200) {
            uint16_t keys = cKobbel::x > kStopX ? Button::LEFT : 0;
            if (cKobbel::x > kPitRight + 10.0f && cKobbel::x < kPitRight + 60.0f) keys |= Button::JUMP;
            frame(keys);
        }
        ASSERT_EQ(boss->state, Boss02::kDown) << "on her spike";
        EXPECT_GT(boss->x, kPitLeft);
        EXPECT_LT(boss->x, kPitRight);
        EXPECT_GT(cKobbel::life, 0);
    }
    // The test places her above her spike in that pit.
    void droppedOnHerSpike(Boss02* boss) {
        boss->x = (kPitLeft + kPitRight) / 2.0f;
        boss->y = 1600.0f - 30.0f - 20.0f;
        boss->vy = 0.0f;
        int falling = 0;
        while (boss->state != Boss02::kDown && falling++ < 60) frame(0);
        ASSERT_EQ(boss->state, Boss02::kDown) << "on her spike";
    }
    // Down, she drops the suit; the test puts the player on the ledge under the point the suit
    // flies to, where it comes into the player's hands; its window is closed, then the defeat
    // talk (skipped) and the stage clear.
    void suitTakenAndCleared(Boss02* boss) {
        EXPECT_EQ(boss->pose, Boss02::kDown);
        putPlayer(3860.0f, kSuitLedgeTop);
        int flying = 0;
        while (cGameScene::eventMode != 2 && flying++ < 400) frame(0);
        ASSERT_EQ(cGameScene::eventMode, 2) << "the suit reached the player";
        ASSERT_NE(suit(), nullptr);
        EXPECT_EQ(suit()->state, 0) << "the dropped suit";
        EXPECT_EQ(cSaveData::toolOwned[4], 1);
        EXPECT_EQ(cKobbel::currentTool, 4);
        frames(10);
        tap(Button::ITEM);
        EXPECT_EQ(boss->pose, Boss02::kRabbits) << "the defeat talk";
        int talking = 0;
        while (boss->pose == Boss02::kRabbits && talking++ < 100) frame(Button::CHANGEF);
        ASSERT_EQ(boss->pose, Boss02::kStageClear);
        EXPECT_EQ(cGameScene::eventMode, 0);
        int clearing = 0;
        while (!cWorldSelectScreen::transitionActive && clearing++ < 100) frame(0);
        EXPECT_TRUE(cWorldSelectScreen::transitionActive);
        EXPECT_EQ(cGameScene::bossActive, 0);
        EXPECT_EQ(cSaveData::storyProgress, 2);
    }
};

}  // namespace

TEST_F(RabbitBossRun, PaidInFullTheSuitComesAndTheStageClearsWithoutAFight) {
    // The mushrooms of world 2's first map: four stacks on its floor.
    startGame(0);
    enter(2, 1, 120.0f, 1320.0f);
    frames(20);
    cKobbel::mushrooms = 0;
    putPlayer(340.0f, 1440.0f);
    for (int f = 0; f < 220; ++f) frame(Button::RIGHT);
    EXPECT_EQ(cKobbel::mushrooms, 100);

    useStandinFont();
    ASSERT_NE(fontTable[0], nullptr);
    Boss02* boss = toTheMenu(300, true);
    ASSERT_NE(boss, nullptr);
    // The menu's three rows, in the game's words.
    KitTest::RecordQuads(true);
    KitTest::ClearQuadRecords();
    frame(0);
    const char* const rows[] = {"３００キノコあげる！", "…たかい！１００キノコあげる！", "あーげない！"};
    for (int r = 0; r < 3; ++r) {
        EXPECT_GT(glyphsOf(rows[r]), 4);
        EXPECT_EQ(glyphsInRow(100.0f + 50.0f * static_cast<float>(r)), glyphsOf(rows[r])) << "row " << r;
    }
    KitTest::RecordQuads(false);
    tap(Button::ITEM);  // row 0: three hundred
    EXPECT_EQ(boss->bargain, Boss02::kPaidInFull);
    EXPECT_EQ(cKobbel::mushrooms, 0);
    int talking = 0;
    while (boss->pose == Boss02::kAnswer && talking++ < 100) frame(Button::CHANGEF);
    ASSERT_EQ(boss->state, Boss02::kHandOver);
    EXPECT_EQ(cGameScene::eventMode, 0);

    // The suit homes on the player, who walks away from it.
    int homing = 0;
    while (cGameScene::eventMode != 2 && homing++ < 600) frame(Button::LEFT);
    ASSERT_EQ(cGameScene::eventMode, 2) << "the suit caught up";
    ASSERT_NE(suit(), nullptr);
    EXPECT_EQ(suit()->state, 10);
    EXPECT_EQ(cSaveData::toolOwned[4], 1);
    frames(5);
    tap(Button::DASH);
    EXPECT_EQ(boss->pose, Boss02::kStageClear) << "no defeat talk";
    int clearing = 0;
    while (!cWorldSelectScreen::transitionActive && clearing++ < 100) frame(0);
    EXPECT_TRUE(cWorldSelectScreen::transitionActive);
    EXPECT_EQ(boss->timer, 50) << "50 frames after the window closed";
    EXPECT_EQ(cGameScene::bossActive, 0);
    EXPECT_EQ(cGameScene::eventMode, 0);
    EXPECT_EQ(cSaveData::storyProgress, 2);
    EXPECT_EQ(cSaveData::achievements[2], 0);
    EXPECT_EQ(boss->cutInTimer, 0) << "never fought";
}

TEST_F(RabbitBossRun, RefusedSheFightsFallsOnHerSpikeAndDropsTheSuit) {
    Boss02* boss = toTheMenu(500);
    ASSERT_NE(boss, nullptr);
    tap(Button::UP);  // row 0 wraps to row 2
    EXPECT_EQ(boss->menuCursor, 2);
    tap(Button::ITEM);
    EXPECT_EQ(boss->bargain, Boss02::kRefused);
    EXPECT_EQ(cKobbel::mushrooms, 500);
    toTheFight(boss);
    chasedIntoThePit(boss);
    suitTakenAndCleared(boss);
    EXPECT_EQ(cSaveData::achievements[2], 0);
}

TEST_F(RabbitBossRun, OfferedWhatIsNotThereSheFightsAngryAndTheAchievementIsSet) {
    Boss02* boss = toTheMenu(99);
    ASSERT_NE(boss, nullptr);
    tap(Button::DOWN);  // row 1: one hundred
    tap(Button::ITEM);
    EXPECT_EQ(boss->bargain, Boss02::kCannotPay);
    EXPECT_EQ(boss->bonusKept, 1);
    EXPECT_EQ(cKobbel::mushrooms, 99);
    toTheFight(boss);
    droppedOnHerSpike(boss);  // angry she runs faster than the player
    suitTakenAndCleared(boss);
    EXPECT_EQ(cSaveData::achievements[2], 1);
}


// The shop's menu and purchases, and the UFO collector's rewards and lines, talked to frame by
// frame with scripted buttons.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "frame/key_config.h"
#include "stage/game_scene.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "story/vexa.h"
#include "story/vimmel.h"

namespace fs = std::filesystem;

namespace {

using namespace Button;

// Drives the shop and the collector through their static update and draw functions with scripted
// button masks, then checks the shared game state they change: mushrooms, life, energy, save
// counts, reward stage and the event hold. A talk needs the player beside the trader on the floor
// line, which the setup arranges, and no event hold already active. Each test runs in its own
// temporary working folder because saves go to a relative path. A second fixture at the end
// repeats a purchase and a rest inside the running game and reads the save file back.
class Traders : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string, and it holds the real folder name only after the call.
        std::string pattern = (fs::temp_directory_path() / "mosscart_traders_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        fs::current_path(folder_);
        cStageState::world = 1;
        cVimmel::setPosition(400, 300);
        cVimmel::shown = 1;
        cVexa::setPosition(400, 300);
        cVexa::shown = 1;
        cKobbel::x = 405.0f;
        cKobbel::hitBottom = 340.0f;  // on their floor line
    }
    void TearDown() override {
        // Leave the folder before deleting it, so the process never stands in a removed directory.
        // The error_code overload keeps a failed cleanup from throwing.
        fs::current_path(previous_);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    // One frame of the shop: the mask counts as newly pressed for a single update and is then
    // cleared, so the next call starts with no button down.
    static void shop(uint16_t buttons) {
        cInputState::pressed = buttons;
        cVimmel::update();
        cInputState::pressed = 0;
    }
    // The collector needs draw as well as update: UP opens the talk in update, while ITEM moves
    // its lines on in draw.
    static void collector(uint16_t buttons) {
        cInputState::pressed = buttons;
        cVexa::update();
        cVexa::draw();
        cInputState::pressed = 0;
    }
    // The talk opened on the shop list, past its key delay.
    static void openShop() {
        // UP opens the talk and six idle frames outlast the five-frame move delay. DOWN then
        // leaves the first entry, the hint, for the shop list, which ITEM opens. The last idle
        // frames let the delay run out again before the cursor is moved.
        shop(UP);
        ASSERT_EQ(cVimmel::talking, 1);
        for (int i = 0; i < 6; ++i) shop(0);
        shop(DOWN);
        shop(ITEM);
        ASSERT_EQ(cVimmel::shopOpen, 1);
        for (int i = 0; i < 6; ++i) shop(0);
    }
    // Repeats DOWN until the cursor arrives, so a press swallowed by the move delay is simply
    // tried again. The item must be one that DOWN can reach, or the loop does not end.
    static void cursorTo(int item) {
        while (cVimmel::shopCursor != item) shop(DOWN);
    }

    fs::path previous_, folder_;
};

TEST_F(Traders, ShopPurchasesAndRefusals) {
    struct Case {
        int item, mushrooms, maxLife, life;
        int mushroomsAfter, maxLifeAfter, lifeAfter, text;
    };
    const Case cases[] = {
        {0, 100, 5, 5, 0, 5, 5, 10},        // exactly the price: bought, 0 left
        {1, 99, 5, 5, 99, 5, 5, 13},        // short
        {2, 999, 5, 3, 0, 6, 6, 11},        // the upgrade fills life to the new maximum
        {2, 5000, 10, 10, 5000, 10, 10, 15},  // at 10 refused whatever the mushrooms
        {3, 10, 5, 4, 0, 5, 5, 12},         // the rest: 4 of 5 gives 5, costs 10, saves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << " with " << c.mushrooms);
        // The previous case leaves its talk and shop list open, so the talk, the list and the
        // event hold are all cleared before openShop can start again from UP.
        cVimmel::talking = 0;
        cVimmel::shopOpen = 0;
        cGameScene::eventMode = 0;
        cKobbel::mushrooms = c.mushrooms;
        cKobbel::maxLife = c.maxLife;
        cKobbel::life = c.life;
        // The counters carry over from case to case, so the checks compare against the values from
        // just before the purchase.
        const int heal = cSaveData::healItemCount, saves = cSaveData::saveCount;
        openShop();
        cursorTo(c.item);
        shop(ITEM);
        EXPECT_EQ(cKobbel::mushrooms, c.mushroomsAfter);
        EXPECT_EQ(cKobbel::maxLife, c.maxLifeAfter);
        EXPECT_EQ(cKobbel::life, c.lifeAfter);
        EXPECT_EQ(cVimmel::textId, c.text);
        EXPECT_EQ(cSaveData::healItemCount, heal + (c.item == 0 ? 1 : 0));
        EXPECT_EQ(cSaveData::saveCount, saves + (c.item == 3 ? 1 : 0));
    }
    EXPECT_TRUE(fs::exists("save/save00.dat")) << "the rest saved the slot";
}

TEST_F(Traders, MenuMovesWaitFiveFramesButItemDoesNot) {
    shop(UP);
    ASSERT_EQ(cGameScene::eventMode, 1);
    shop(DOWN);
    EXPECT_EQ(cVimmel::menuCursor, 0) << "too soon after opening";
    // The ignored DOWN left the cursor on entry 0, so ITEM opens the hint and not the shop.
    shop(ITEM);
    EXPECT_EQ(cVimmel::hintOpen, 1) << "ITEM is not delayed";

    // A second talk starts with its delay counted afresh.
    cVimmel::hintOpen = 0;
    cVimmel::talking = 0;
    cGameScene::eventMode = 0;
    for (int i = 0; i < 20; ++i) shop(0);
    // A leftover count of 10 is already past the five-frame wait. If opening a talk did not
    // restart the count, the DOWN right after UP would move the cursor to 1.
    cVimmel::keyDelay = 10;
    shop(UP);
    shop(DOWN);
    EXPECT_EQ(cVimmel::menuCursor, 0) << "the new talk's first move is ignored";
    // JUMP ends the talk and releases only its own hold.
    shop(JUMP);
    EXPECT_EQ(cVimmel::talking, 0);
    EXPECT_EQ(cGameScene::eventMode, 0);
}

TEST_F(Traders, NoTradingTalkWhileAnotherHoldIsActive) {
    cGameScene::eventMode = 2;  // an item window
    shop(UP);
    collector(UP);
    EXPECT_EQ(cVimmel::talking, 0);
    EXPECT_EQ(cVexa::talking, 0);
    EXPECT_EQ(cGameScene::eventMode, 2) << "left to its owner";
}

// Talks to the collector from UP to its end with ITEM; the lines drawn are not recorded here,
// only where the talk went.
int talkToCollector() {
    cInputState::pressed = UP;
    cVexa::update();
    cInputState::pressed = 0;
    int lastLine = 0;
    for (int i = 0; i < 40 && cVexa::talking; ++i) {
        cInputState::pressed = ITEM;
        cVexa::draw();
        cInputState::pressed = 0;
        if (cVexa::talking) lastLine = cVexa::lineCounter;
    }
    return lastLine;
}

TEST_F(Traders, CollectorPaysOneRewardPerTalk) {
    // 30 UFOs are enough for the first two rewards at once, so a stage of 1 after the first talk
    // shows that a talk stops at one reward. The second talk pays the next, raising the maximum
    // energy from 100 to 110.
    cKobbel::ufoCount = 30;
    cVexa::rewardStage = 0;
    cSaveData::returnItemCount = 0;
    cKobbel::maxEnergy = 100.0f;
    EXPECT_EQ(talkToCollector(), 13) << "the reward lines end the talk at 13";
    EXPECT_EQ(cVexa::rewardStage, 1) << "only the first reward";
    EXPECT_EQ(cSaveData::returnItemCount, 1);
    EXPECT_EQ(cKobbel::maxEnergy, 100.0f);
    talkToCollector();
    EXPECT_EQ(cVexa::rewardStage, 2);
    EXPECT_EQ(cKobbel::maxEnergy, 110.0f);
    EXPECT_EQ(cGameScene::eventMode, 0);

    // At stage 1 with 4 UFOs: the come-back lines name five.
    cVexa::rewardStage = 1;
    cKobbel::ufoCount = 4;
    EXPECT_EQ(talkToCollector(), 22);
    EXPECT_EQ(cVexa::rewardStage, 1);
    EXPECT_NE(std::string(cVexa::line(20)).find("５個"), std::string::npos);

    // After stage 5, always the stage-5 come-back lines.
    cVexa::rewardStage = 5;
    cKobbel::ufoCount = 99;
    EXPECT_EQ(talkToCollector(), 22);
    EXPECT_EQ(cVexa::rewardStage, 5);
    for (int stage = 0; stage <= 5; ++stage) {
        cVexa::rewardStage = stage;
        for (int n : {0, 1, 20, 21}) EXPECT_NE(cVexa::line(n), nullptr) << stage << "." << n;
        if (stage >= 1) {
            for (int n = 10; n < (stage >= 4 ? 14 : 13); ++n) EXPECT_NE(cVexa::line(n), nullptr) << stage << "." << n;
        }
    }
}

// The collector's later rewards: at stage 2 with 10 UFOs a life of capacity, at stage 3 with 15
// the slot shows world 5 on the file select, at stage 4 with 26 only the stage; one UFO short,
// nothing is given and the talk goes to the come-back lines.
TEST_F(Traders, CollectorRewardsOfTheLaterStages) {
    struct Case {
        int stage, ufos;
        bool paid;
        int maxLifeAfter;
        int slotWorldAfter;
    };
    const Case cases[] = {
        {2, 10, true, 7, 2}, {2, 9, false, 6, 2},  {3, 15, true, 6, 5},
        {3, 14, false, 6, 2}, {4, 26, true, 6, 2}, {4, 25, false, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << " with " << c.ufos << " UFOs");
        cVexa::rewardStage = c.stage;
        cKobbel::ufoCount = c.ufos;
        cKobbel::maxLife = 6;
        cKobbel::maxEnergy = 120.0f;
        cSaveData::returnItemCount = 0;
        cSaveData::slot = 0;
        const int summary = cSaveData::slotSummaryIndex(0);
        ASSERT_GE(summary, 0);
        cSaveData::slotWorld[summary] = 2;
        const int last = talkToCollector();
        EXPECT_EQ(cVexa::rewardStage, c.paid ? c.stage + 1 : c.stage);
        EXPECT_EQ(cKobbel::maxLife, c.maxLifeAfter);
        EXPECT_EQ(cSaveData::slotWorld[summary], c.slotWorldAfter);
        EXPECT_EQ(cKobbel::maxEnergy, 120.0f);
        EXPECT_EQ(cSaveData::returnItemCount, 0);
        if (c.paid) {
            EXPECT_LT(last, 20) << "the reward lines";
        } else {
            EXPECT_GE(last, 20) << "the come-back lines";
        }
        EXPECT_EQ(cGameScene::eventMode, 0);
    }
}

// The shop's hint follows the story: progress 0 to 4 picks text 0 to 4, anything past 4 the
// last text, a broken negative value the first. Outside world 0 the greeting, the last hint and
// the rest's offer have their own wording; the other texts are the same everywhere.
TEST_F(Traders, ShopHintsFollowTheStoryAndItsWordsTheWorld) {
    struct Case {
        int progress, text;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 16}, {99, 16}, {-2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        cSaveData::storyProgress = c.progress;
        shop(UP);
        ASSERT_EQ(cVimmel::talking, 1);
        for (int i = 0; i < 6; ++i) shop(0);
        ASSERT_EQ(cVimmel::menuCursor, 0);
        shop(ITEM);
        ASSERT_EQ(cVimmel::hintOpen, 1);
        shop(0);
        EXPECT_EQ(cVimmel::textId, c.text);
        for (int i = 0; i < 6; ++i) shop(0);
        shop(ITEM);
        EXPECT_EQ(cVimmel::hintOpen, 0);
        shop(JUMP);
        ASSERT_EQ(cVimmel::talking, 0);
    }
    cSaveData::storyProgress = 0;

    for (int id = 0; id <= 16; ++id) {
        SCOPED_TRACE(id);
        cStageState::world = 0;
        const std::string home = cVimmel::text(id);
        for (int world = 1; world <= 5; ++world) {
            cStageState::world = world;
            ASSERT_NE(cVimmel::text(id), nullptr);
            const bool own = id == 0 || id == 4 || id == 8;
            EXPECT_EQ(home != cVimmel::text(id), own) << "world " << world;
        }
    }
    EXPECT_EQ(cVimmel::text(17), nullptr);
    EXPECT_EQ(cVimmel::text(-1), nullptr);
    cStageState::world = 1;
}

TEST_F(Traders, RewardStageDoesNotLeakIntoANewGame) {
    cVexa::rewardStage = 3;
    cSaveData::slot = 0;
    cSaveData::saveSlot();
    // Reading the slot headers must leave the stage of the running game at 3, even though a saved
    // slot is read.
    cSaveData::readSlotHeaders();
    ASSERT_EQ(cVexa::rewardStage, 3);
    cSaveData::resetToNewGame();
    EXPECT_EQ(cVexa::rewardStage, 0);
    cVexa::rewardStage = 3;
    cSaveData::eraseSlot(1);
    EXPECT_EQ(cVexa::rewardStage, 0) << "an erased slot starts at stage 0";
}

}  // namespace

// ---- the real game ----------------------------------------------------------------------

#include <fstream>
#include <vector>

#include "support/game_run.h"

namespace {

// A file that can't be opened gives an empty list, so callers check the size before they index a
// line.
std::vector<std::string> slotLines(const char* path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class TradersRun : public GameRun {};

TEST_F(TradersRun, BuyFromTheShopThenRestAndSave) {
    startGame();
    frames(30);
    // Over to 1_2, beside the shop.
    cStageState::world = 1;
    cStageState::map = 2;
    cStageState::startX = 2450.0f;
    cStageState::startY = 1100.0f;
    // The world, map and start position are set before the flag that asks for the change, and the
    // 120 frames leave time for the new map to load.
    cStageState::changeRequested = 1;
    frames(120);
    ASSERT_EQ(cStageState::map, 2);
    ASSERT_EQ(cVimmel::shown, 1);
    // Only x is taken from the shop. The player keeps her own height and the next 40 frames let
    // her settle on the floor, since the talk needs the exact floor line.
    cKobbel::setPosition(cVimmel::x, cKobbel::y);
    frames(40);
    ASSERT_EQ(cKobbel::hitBottom, cVimmel::y + 40.0f) << "standing on her floor line";

    cKobbel::mushrooms = 150;
    tap(Button::UP);
    ASSERT_EQ(cVimmel::talking, 1);
    frames(8);
    tap(Button::DOWN);
    tap(Button::ITEM);
    ASSERT_EQ(cVimmel::shopOpen, 1);
    frames(8);
    tap(Button::ITEM);  // the healing item
    EXPECT_EQ(cSaveData::healItemCount, 1);
    EXPECT_EQ(cKobbel::mushrooms, 50);
    // Three moves down from the healing item, entry 0, reach entry 3, the rest. It costs 10, so
    // the 50 mushrooms left become 40.
    for (int i = 0; i < 3; ++i) tap(Button::DOWN);
    frames(8);
    tap(Button::ITEM);  // rest and save
    EXPECT_EQ(cKobbel::mushrooms, 40);
    // One JUMP ends a talk from its first menu; here the shop list is open on top of it, so two
    // are pressed.
    tap(Button::JUMP);
    tap(Button::JUMP);
    EXPECT_EQ(cVimmel::talking, 0);
    EXPECT_EQ(cGameScene::eventMode, 0);

    const std::vector<std::string> lines = slotLines("save/save00.dat");
    ASSERT_GE(lines.size(), 194u);
    EXPECT_EQ(lines[192], "1") << "the healing item's count";
    EXPECT_EQ(lines[5], "1 2") << "saved on 1_2";
}

}  // namespace

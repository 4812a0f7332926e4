// The story events stepped directly: their starts, the phases their draws run with the scenes
// they call (skipped with ITEM or CHANGEF), what they write into the progress record, the extra
// start's hand-offs with its scene and the flight of its icons.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "frame/key_config.h"
#include "kit/angle.h"
#include "screens/world_select_screen.h"
#include "stage/camera.h"
#include "stage/factory_makers.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "story/boss_base.h"
#include "story/doll_boss.h"
#include "story/raven_boss.h"
#include "story/story_events.h"
#include "story/talk_window.h"
#include "support/player_test_stage.h"

namespace fs = std::filesystem;

namespace {

using namespace Button;

// Steps one story event at a time: update() is called until the event's start condition holds,
// then draw() with chosen buttons carries it from phase to phase, counted in param. The tests
// check what each phase leaves behind in the player, camera, talk window, save data and stage
// state, all of them statics shared by the whole program. Every test therefore starts from a fresh
// stage in a temporary working directory, where the ending can write its save. Events belong to
// the fixture, while the game's event list holds plain pointers to them.
class StoryEvents : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "mosscart_story_XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in the string's own buffer, so pattern holds the real
        // folder name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        fs::current_path(folder_);
        PlayerStage::begin(4000.0f, 2400.0f);
        cStageState::world = 1;
        cStageState::map = 1;
        cKobbel::setPosition(400.0f, 300.0f);
        // Several events wait for the player to stand on the ground; tests of that wait set this
        // to 0 themselves.
        cKobbel::onGround = 1;
        cWorldSelectScreen::transitionActive = false;
        cGameScene::eventMode = 0;
        cCameraState::x = 100.0f;
        cCameraState::y = 60.0f;
    }
    void TearDown() override {
        // The events are owned by the tests; the list only lends them to the scenes.
        cObjectManager::events.clear();
        retireCurrentBoss();
        freeRetiredBosses();
        PlayerStage::end();
        // The working directory moves back before the folder is deleted, so the process is not
        // left standing in a removed one.
        fs::current_path(previous_);
        // With an error code remove_all reports trouble without throwing, so a failed cleanup does
        // not fail the test.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    // An event of a class centred at (x, y), in the event list where the scenes look for it.
    template <class T>
    T* place(cEventObjectBase* (*make)(), float x, float y) {
        // Ownership is taken before the cast, so the event is freed with the fixture whatever the
        // test does with the typed pointer.
        owned_.emplace_back(make());
        T* e = dynamic_cast<T*>(owned_.back().get());
        // setPosition takes pointers to int, so fractions of x and y are cut off here.
        int ix = static_cast<int>(x), iy = static_cast<int>(y);
        e->setPosition(&ix, &iy);
        e->active = 1;
        cObjectManager::events.push_back(e);
        return e;
    }
    // One draw step with `pressed` new this frame and `held` down since before.
    static void drawWith(cEventObjectBase& e, uint16_t pressed, uint16_t held = 0) {
        cInputState::pressed = pressed;
        cInputState::held = held;
        e.draw();
        // Buttons last for this one step; otherwise a later draw or update would still see them.
        cInputState::pressed = 0;
        cInputState::held = 0;
    }

    // Destroyed with the fixture, after TearDown has emptied the list that points to these events.
    std::vector<std::unique_ptr<cEventObjectBase>> owned_;
    fs::path previous_, folder_;
};

}  // namespace

TEST_F(StoryEvents, OpeningGreetsOnceFlashesAtOneAndTalksAgainAtTwenty) {
    // The player stays at (400, 300), far from this event, so landing alone is what starts it.
    auto* e = place<cVimmel_Opening>(create_cVimmel_Opening, 520, 1260);
    cKobbel::onGround = 0;
    e->update();
    EXPECT_EQ(e->param, 0) << "waits for the player to land";
    cKobbel::onGround = 1;
    cKobbel::pose = 7;
    e->update();
    EXPECT_EQ(e->param, 1);
    EXPECT_EQ(cGameScene::eventMode, 1);
    EXPECT_EQ(cKobbel::pose, 0);

    // The limit keeps a phase that never ends from hanging the test; the assertion after the loop
    // then fails. The other loops on param are bounded in the same way.
    int frames = 0;
    while (e->param == 1 && frames++ < 40) drawWith(*e, 0, CHANGEF);
    ASSERT_EQ(e->param, 2) << "the first talk hands over to the flash";
    EXPECT_EQ(cGameScene::talkActive, 0);
    // The effect count stays at 1 for all twenty draws, which shows that the flash is made at
    // counter 1 and not again. Draw 20 opens the second talk.
    for (int n = 1; n <= 20; ++n) {
        drawWith(*e, 0);
        EXPECT_EQ(e->counter, n);
        EXPECT_EQ(PlayerStage::countEffects(12), 1) << "one flash, from counter 1; " << n;
        EXPECT_EQ(e->param, n < 20 ? 2 : 3) << n;
    }
    frames = 0;
    while (e->param == 3 && frames++ < 40) drawWith(*e, 0, CHANGEF);
    ASSERT_EQ(e->param, 4);
    EXPECT_EQ(cGameScene::eventMode, 1);
    // Phase 4 needs a draw of its own: until then play is still held, and this step releases it
    // and sets the flag.
    drawWith(*e, 0);
    EXPECT_EQ(cGameScene::eventMode, 0);
    EXPECT_EQ(cSaveData::eventFlags[3], 1);

    // Done for this save: a fresh event on the map starts nothing.
    auto* again = place<cVimmel_Opening>(create_cVimmel_Opening, 520, 1260);
    // The player is on the ground, so flag 3 is what keeps this second event from starting.
    again->update();
    drawWith(*again, ITEM);
    EXPECT_EQ(again->param, 0);
    EXPECT_EQ(cGameScene::eventMode, 0);
}

TEST_F(StoryEvents, WorldThreeEndTalksAfterASecondThenWalksOffToTheWorldSelect) {
    auto* e = place<cZefaQuillaEvent>(create_cZefaQuillaEvent, 400, 300);
    for (int i = 0; i < 59; ++i) e->update();
    EXPECT_EQ(e->param, 0) << "59 frames";
    e->update();
    ASSERT_EQ(e->param, 1);
    EXPECT_EQ(cGameScene::eventMode, 1);
    // One below the value the event writes, so that the rise to 3 can be seen.
    cSaveData::storyProgress = 2;
    int frames = 0;
    while (e->param == 1 && frames++ < 20) drawWith(*e, ITEM);
    ASSERT_EQ(e->param, 2);
    // The loop condition tests param before it adds to frames, so once the phase has changed
    // nothing more is added and frames equals the number of draws.
    EXPECT_EQ(frames, 4) << "three lines of one step each, then the end step";
    const float x = cKobbel::x;
    drawWith(*e, 0);
    drawWith(*e, 0);
    EXPECT_EQ(cGameScene::eventMode, 0);
    EXPECT_TRUE(cWorldSelectScreen::transitionActive);
    EXPECT_EQ(cSaveData::storyProgress, 3);
    EXPECT_EQ(cKobbel::x, x + 8.0f);
    // x and nextX must move together: 8 px over these two draws.
    EXPECT_EQ(cKobbel::nextX, x + 8.0f);
    EXPECT_EQ(cKobbel::pose, 4);

    // A save that is already further on keeps its value when the event runs again.
    cSaveData::storyProgress = 4;
    drawWith(*e, 0);
    EXPECT_EQ(cSaveData::storyProgress, 4) << "never lowered";
}

TEST_F(StoryEvents, LastBattleEarnsTheRavenBonusOnlyFromTheRavenUnhit) {
    struct Case {
        const char* what;
        int boss;  // 0 none, 1 the doll boss, 4 the raven
        uint8_t bonusKept;
        int earned;
    };
    const Case cases[] = {
        {"no boss in this run (a slot loaded on this map)", 0, 0, 0},
        {"the raven, hit during her fight", 4, 0, 0},
        {"the raven, never hit", 4, 1, 1},
        {"another boss with its bonus kept", 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The achievement and the event mode are statics and would carry over from the case
        // before.
        cSaveData::achievements[4] = 0;
        cGameScene::eventMode = 0;
        // Retiring the last case's boss leaves none in place, which is what the case with boss 0
        // needs.
        retireCurrentBoss();
        if (c.boss == 4) replaceCurrentBoss(new Boss04());
        if (c.boss == 1) replaceCurrentBoss(new Boss01());
        withCurrentBoss([&](cBossBase& b) { b.bonusKept = c.bonusKept; });
        cKobbel::setPosition(451.0f, 300.0f);
        auto* e = place<cVimmel_LastBattle>(create_cVimmel_LastBattle, 400, 300);
        // Any value but 0 will do; the update must clear it even while the player is still too far
        // away.
        cStageState::fadeStep = 9;
        e->update();
        EXPECT_EQ(cStageState::fadeStep, 0) << "the arrival's fade is held";
        EXPECT_EQ(e->param, 0) << "51 px away";
        // Straight above the event, so the distance covers height as well as width, and exactly 50
        // still counts.
        cKobbel::setPosition(400.0f, 250.0f);  // 50 px: near enough
        cKobbel::onGround = 1;
        e->update();
        ASSERT_EQ(e->param, 1);
        // Player and event are both put at x 430, 30 to the right of where the event was placed.
        EXPECT_EQ(cKobbel::x, 430.0f);
        EXPECT_EQ(e->x, 430.0f);
        EXPECT_EQ(cGameScene::eventMode, 1);
        EXPECT_EQ(cGameScene::talkActive, 1);
        // The bonus is settled at the moment the event starts, before any line of the talk is
        // drawn.
        EXPECT_EQ(cSaveData::achievements[4], c.earned);
    }
}

TEST_F(StoryEvents, LastBattleWitchFliesInThenCarriesThePlayerUpToTheShootingStage) {
    cKobbel::setPosition(400.0f, 300.0f);
    auto* e = place<cVimmel_LastBattle>(create_cVimmel_LastBattle, 400, 300);
    e->update();
    ASSERT_EQ(e->param, 1);
    int frames = 0;
    while (e->param == 1 && frames++ < 20) drawWith(*e, ITEM);
    ASSERT_EQ(e->param, 2) << "the first talk's last line hands over";
    // She flies in 7 px a frame from -600; the second talk starts once she is at -19.
    for (int n = 1; n <= 83; ++n) {
        drawWith(*e, ITEM);
        // -600 + 7 * 83 = -19, the height at which the second talk takes over. ITEM is pressed
        // throughout and must not advance a line before that.
        EXPECT_EQ(e->riseOffset, -600 + 7 * n);
        EXPECT_EQ(cTalkWindow::lineIndex, 0) << "the window is reset while she flies in";
    }
    frames = 0;
    while (e->param == 2 && frames++ < 20) drawWith(*e, ITEM);
    ASSERT_EQ(e->param, 3);
    EXPECT_EQ(frames, 6) << "five lines, then the end step";
    // Up 6 px a frame until the player is 60 above the map's top.
    frames = 0;
    while (e->param == 3 && frames++ < 200) drawWith(*e, 0);
    ASSERT_EQ(e->param, 4);
    EXPECT_LE(cKobbel::y, -60.0f);
    EXPECT_EQ(cKobbel::pose, 30);
    // Here frames is the number of draws spent rising; 60 of them, for example, would give -19 -
    // 360 = -379.
    EXPECT_EQ(e->riseOffset, -19 - 6 * frames);
    // Set to 1 so that the reset to 0 in the next draw shows.
    cCameraState::panMode = 1;
    const float y = cKobbel::y;
    drawWith(*e, 0);
    EXPECT_EQ(cStageState::world, 4);
    EXPECT_EQ(cStageState::map, 19);
    EXPECT_EQ(cStageState::startX, 120.0f);
    EXPECT_EQ(cStageState::startY, 240.0f);
    // The draw only asks for the map change; the new world, map and start position are already
    // written when it does.
    EXPECT_EQ(cStageState::changeRequested, 1);
    EXPECT_EQ(cCameraState::panMode, 0);
    EXPECT_EQ(cGameScene::eventMode, 0);
    // This last draw lifts the player by 7 px, not by the 6 of the rise.
    EXPECT_EQ(cKobbel::y, y - 7.0f);
}

TEST_F(StoryEvents, EndingStartsOnTheGroundWithTheClearAndTheEndingSave) {
    auto* e = place<cEndingEvent>(create_cEndingEvent, 300, 1080);
    // While the player is in the air the event stops the sideways speed and sets the pose, but
    // neither starts nor saves.
    cKobbel::onGround = 0;
    cKobbel::vx = 3.0f;
    e->update();
    EXPECT_EQ(cKobbel::vx, 0.0f);
    EXPECT_EQ(cKobbel::pose, 6);
    EXPECT_EQ(e->param, 0);
    cSaveData::storyProgress = 3;
    cSaveData::returnItemCount = 2;
    cKobbel::onGround = 1;
    e->update();
    EXPECT_EQ(e->param, 1);
    EXPECT_EQ(cGameScene::eventMode, 1);
    EXPECT_EQ(cSaveData::achievements[0], 1);
    EXPECT_EQ(cSaveData::storyProgress, 4);
    EXPECT_EQ(cSaveData::returnItemCount, 3) << "the ending's save gives one return item";
    // The path is relative, so the file lands in this test's temporary folder.
    EXPECT_TRUE(fs::exists("save/save00.dat"));
}

TEST_F(StoryEvents, EndingPhasesRunTheirLengthsAndWaitForDashAfterThePicture) {
    auto* e = place<cEndingEvent>(create_cEndingEvent, 300, 1080);
    // Drawn once before the start: the figures get their opening places while param is still 0.
    drawWith(*e, 0);
    EXPECT_EQ(e->chars[0].x, 850.0f);
    EXPECT_EQ(e->chars[0].y, 680.0f);
    EXPECT_EQ(e->chars[3].x, -100.0f);
    e->update();
    ASSERT_EQ(e->param, 1);
    // Taken after the start, so the distances below cover phase 1 alone.
    const float x0 = cKobbel::x, cam0 = cCameraState::x;
    // Draws spent in phases 1 to 5, 1241 in all before the picture of phase 6.
    const int lengths[5] = {360, 150, 281, 400, 50};
    for (int phase = 1; phase <= 5; ++phase) {
        int frames = 0;
        while (e->param == phase && frames < 1000) {
            drawWith(*e, 0);
            ++frames;
        }
        EXPECT_EQ(frames, lengths[phase - 1]) << "phase " << phase;
        if (phase == 1) {
            // The player walks for 240 of the phase's 360 draws and stands for the rest.
            EXPECT_EQ(cKobbel::x, x0 + 480.0f) << "240 frames of 2 px";
            EXPECT_EQ(cCameraState::x, cam0 + 360.0f);
        }
        if (phase == 2) {
            // By now this figure is 300 px left of and 300 px below its opening place of (850,
            // 680).
            EXPECT_EQ(e->chars[0].x, 550.0f);
            EXPECT_EQ(e->chars[0].y, 980.0f);
        }
    }
    ASSERT_EQ(e->param, 6);
    EXPECT_EQ(cKobbel::pose, 12);
    // A marker no real start position uses; the return to the title writes startY, so an unchanged
    // -1 proves it did not happen.
    cStageState::startY = -1.0f;
    // DASH does nothing before the picture has been shown for 120 frames.
    for (int n = 1; n < 120; ++n) {
        drawWith(*e, DASH);
        // The fade grows by 5 a draw and reaches 255 exactly at draw 51; from draw 52 on it is
        // held there.
        EXPECT_EQ(e->fade, n * 5 > 255 ? 255 : n * 5);
        EXPECT_EQ(e->param, 6);
    }
    EXPECT_EQ(cStageState::startY, -1.0f) << "no return to the title started";
}

TEST_F(StoryEvents, ExtraStartHandsOffAtItsIndicesRaisesAndScattersTheIconsAndLeavesToolFour) {
    cStageState::world = 5;
    // All tools are owned at first, so that their removal in the middle of the event can be seen.
    for (uint8_t& f : cSaveData::extraToolOwned) f = 1;
    cKobbel::setPosition(2440.0f, 1850.0f);
    cKobbel::currentTool = 4;
    auto* e = place<cExtraStartEvent>(create_cExtraStartEvent, 2480, 1840);
    EXPECT_EQ(e->code, 0);
    cKobbel::vx = 2.0f;
    e->update();
    EXPECT_EQ(e->param, 1);
    EXPECT_EQ(cKobbel::vx, 0.0f);
    EXPECT_EQ(cGameScene::eventMode, 1);

    // Each hand-off comes in the frame the scene's advance reaches the index; the scene's own
    // step of that index (which would drop the talk flag) never runs.
    const auto talkTo = [&](int phase, int index) {
        int frames = 0;
        while (e->param == phase && frames++ < 40) drawWith(*e, ITEM);
        // At 26 the event has already ended the talk, so the window's index and the talk flag no
        // longer tell where it stopped.
        if (index == 26) return;  // the event closes the talk itself
        EXPECT_EQ(cTalkWindow::lineIndex, index);
        EXPECT_EQ(cGameScene::talkActive, 1) << "step " << index << " did not run";
    };
    talkTo(1, 4);
    ASSERT_EQ(e->param, 2);
    EXPECT_EQ(e->mistX, cCameraState::x + 270.0f);
    EXPECT_EQ(e->mistY, cCameraState::y - 20.0f);
    const float mistX = e->mistX, mistY = e->mistY;
    // The mist moves 1 px right and 2 px down in each of the 190 draws of this phase.
    for (int n = 0; n < 190; ++n) drawWith(*e, ITEM);
    EXPECT_EQ(e->param, 3);
    EXPECT_EQ(cTalkWindow::lineIndex, 6) << "ITEM does nothing while the scene is not called";
    EXPECT_EQ(e->mistX, mistX + 190.0f);
    EXPECT_EQ(e->mistY, mistY + 380.0f);
    // Puffs come at draws 20, 40 and so on up to 180, which makes nine.
    EXPECT_EQ(PlayerStage::countEffects(44), 9) << "a puff at every 20th frame";

    talkTo(3, 10);
    ASSERT_EQ(e->param, 4);
    // All eight icons start from the player's own position.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(e->iconX[i], 2440.0f);
        EXPECT_EQ(e->iconY[i], 1850.0f);
    }
    // Icon i rises 2 px a frame during frames 60 i to 60 i + 59.
    for (int f = 0; f < 500; ++f) {
        drawWith(*e, 0);
        for (int i = 0; i < 8; ++i) {
            // Icon 2 at f = 150 has risen for 151 - 120 = 31 frames, so it stands at 1850 - 62 =
            // 1788. Icon 7 stops after f = 479, and the last 20 frames move nothing.
            const int risen = std::clamp(f + 1 - 60 * i, 0, 60);
            ASSERT_EQ(e->iconY[i], 1850.0f - 2.0f * static_cast<float>(risen)) << "icon " << i << " frame " << f;
        }
        if (f < 499) {
            ASSERT_EQ(e->param, 4) << f;
        }
    }
    EXPECT_EQ(e->param, 5);
    EXPECT_EQ(cTalkWindow::lineIndex, 15);

    talkTo(5, 17);
    ASSERT_EQ(e->param, 6);
    for (uint8_t f : cSaveData::extraToolOwned) EXPECT_EQ(f, 0);
    EXPECT_EQ(cKobbel::currentTool, 20);

    // The fan: icons 0 to 3 and 5 to 7 at 11 px a frame; icon 4 glides to (2400, 1680).
    float before[8][2];
    // Every icon is now 120 px above its start, at y 1730; the fan is measured from here.
    for (int i = 0; i < 8; ++i) {
        before[i][0] = e->iconX[i];
        before[i][1] = e->iconY[i];
    }
    drawWith(*e, 0);
    // Directions are 6000 apart in a circle of 65536. Icon 4 takes no place in the fan, so icon 5
    // follows straight on from icon 3, and 66600 is brought back by one full turn to 1064. The -1
    // is never used.
    const int angles[8] = {30600, 36600, 42600, 48600, -1, 54600, 60600, 66600 - 65536};
    for (int i = 0; i < 8; ++i) {
        if (i == 4) continue;
        EXPECT_EQ(e->iconX[i], before[i][0] + LunaAngle::Cos(angles[i]) * 11.0f) << i;
        EXPECT_EQ(e->iconY[i], before[i][1] + LunaAngle::Sin(angles[i]) * 11.0f) << i;
    }
    // Icon 4 moves 1 px on each axis from (2440, 1730). It needs 40 draws to reach x 2400 and 50
    // to reach y 1680, then must stay there for the rest of the phase.
    EXPECT_EQ(e->iconX[4], 2439.0f);
    EXPECT_EQ(e->iconY[4], 1729.0f);
    // With the single draw above this makes 120, the length of the phase.
    for (int n = 1; n < 120; ++n) drawWith(*e, ITEM);
    EXPECT_EQ(e->param, 7);
    EXPECT_EQ(cTalkWindow::lineIndex, 20);
    EXPECT_EQ(e->iconX[4], 2400.0f);
    EXPECT_EQ(e->iconY[4], 1680.0f);

    const float mistBefore = e->mistY;
    talkTo(7, 26);
    EXPECT_EQ(e->param, 8);
    // The mist goes back up by 3 px in each of the six steps from index 20 to 26.
    EXPECT_EQ(e->mistY, mistBefore - 3.0f * 6.0f);
    EXPECT_EQ(e->done, 1);
    EXPECT_EQ(cSaveData::eventFlags[5], 1);
    EXPECT_EQ(cGameScene::eventMode, 0);
    EXPECT_EQ(cGameScene::talkActive, 0);
    // Tool 4 is left where its icon came down.
    cEventObjectBase* item = nullptr;
    for (cEventObjectBase* ev : cObjectManager::events)
        if (ev->code == 705) item = ev;
    ASSERT_NE(item, nullptr);
    // The event made this item itself and TearDown merely clears the list, so the fixture takes it
    // over to free it.
    owned_.emplace_back(item);
    EXPECT_EQ(item->x, 2400.0f);
    EXPECT_EQ(item->y, 1680.0f);
    EXPECT_EQ(item->param, 4);

    // Once started, the world's start holds the player no more.
    auto* again = place<cExtraStartEvent>(create_cExtraStartEvent, 2480, 1840);
    // A speed the first event would have set to 0; with flag 5 set it must come through untouched.
    cKobbel::vx = 2.0f;
    again->update();
    EXPECT_EQ(again->param, 0);
    EXPECT_EQ(cKobbel::vx, 2.0f);
}

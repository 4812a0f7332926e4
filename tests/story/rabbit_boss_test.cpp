// The rabbit boss: the talk trigger and her walk-in, the bargain and its menu, the cut-in that
// starts the fight, the fight's three levels (chase, balls, mallets, jump, rabbit waves), her
// contact damage, the knock-down on her own spike, the suit she hands over or drops, the
// defeat talk and the stage clear, and her pictures.
// What she throws and calls is not built here: plain objects of each code's kind stand in, so a
// test counts what she asked for; her spike blocks are the real ones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "base/pack_fs.h"
#include "frame/key_config.h"
#include "frame/resources.h"
#include "kit/headless.h"
#include "kit/sound.h"
#include "objects/enemy_base.h"
#include "screens/world_select_screen.h"
#include "stage/camera.h"
#include "stage/factories.h"
#include "stage/factory_makers.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "story/doll_boss.h"
#include "story/rabbit_boss.h"
#include "story/talk_window.h"
#include "support/pack_test_files.h"
#include "support/player_test_stage.h"
#include "support/sound_test_files.h"
#include "support/stage_test_device.h"

using namespace PlayerStage;

namespace {

// The code is a template argument because a registered maker takes no arguments: each code gets a
// function of its own, and the kind it stamps is what made() and last() search for.
template <int Code>
cEnemyObjectBase* standIn() {
    auto* o = new cEnemyObjectBase();
    o->kind = Code;
    return o;
}

constexpr float kFloorTop = 1560.0f;
// 1560 - 30 = 1530. Her pictures reach 30 px below her centre, so at this height her feet are on
// the floor line.
constexpr float kStandY = kFloorTop - 30.0f;  // her centre standing on the floor

// Most tests skip the way into a state and write her public fields directly, then run her
// interact, update or draw by hand. No map is loaded, so the ground is missing unless a test lays
// tiles, and without them she falls freely.
class RabbitBoss : public ::testing::Test {
protected:
    void SetUp() override {
        begin(4800.0f, 1640.0f);
        cCameraState::x = cCameraState::y = 0.0f;
        initResourceTables();
        // The makers must be replaced before she asks for anything. Code 83, her spike, is left
        // alone, so createEnemy(83) still builds the real block.
        registerEnemyClass(81, standIn<81>);
        registerEnemyClass(82, standIn<82>);
        registerEnemyClass(84, standIn<84>);
        registerEnemyClass(85, standIn<85>);
        // These fields are static and outlive a test. Left as the last test had them, a running
        // talk or a pressed button would reach her first frame.
        cGameScene::eventMode = 0;
        cGameScene::talkActive = 0;
        cSaveData::storyProgress = 0;
        cSaveData::achievements[2] = 0;
        cWorldSelectScreen::transitionActive = false;
        cKobbel::mushrooms = 0;
        cInputState::pressed = cInputState::held = 0;
        createEnemy(451, 4200.0f, kStandY - 30.0f, 0, 0.0f, 0);
        // Creating code 451 sets currentBoss. The cast gives null for another class, and the fatal
        // check in SetUp then keeps the test body from running with a null boss.
        boss = dynamic_cast<Boss02*>(currentBoss);
        ASSERT_NE(boss, nullptr);
        // 1200 px left of her, well outside the 440 px at which she starts talking.
        cKobbel::setPosition(3000.0f, kStandY);
    }
    void TearDown() override {
        // The registry is shared by the whole process, so the real makers go back in for the tests
        // that follow.
        registerEnemyClass(81, create_MoppaBullet);
        registerEnemyClass(82, create_MoppaKine);
        registerEnemyClass(84, create_MoppaCallUsagi);
        registerEnemyClass(85, create_JizouItem);
        cInputState::pressed = cInputState::held = 0;
        cGameScene::eventMode = 0;
        cGameScene::bossActive = 0;
        // She is retired first and the retired ones freed after it. From here on the boss pointer
        // must not be used.
        retireCurrentBoss();
        freeRetiredBosses();
        device.stop();
        end();
    }
    // Counts what is in the list now, including objects made earlier in the same test. Tests that
    // need the number of one attack clear the list first.
    static int made(int code) {
        int n = 0;
        for (const cEnemyObjectBase* o : cObjectManager::stageObjects) n += o->kind == code ? 1 : 0;
        return n;
    }
    // New objects go to the back of the list, so the last match is the newest one. Null when there
    // is none of that kind.
    static const cEnemyObjectBase* last(int code) {
        const cEnemyObjectBase* found = nullptr;
        for (const cEnemyObjectBase* o : cObjectManager::stageObjects)
            if (o->kind == code) found = o;
        return found;
    }
    // The fight at level L in a state, its timer at 0 as her own state change leaves it.
    void fighting(int level, int state, float x = 3000.0f) {
        // The bargain's outcome doubles as the level of the fight, so a plain 1, 2 or 3 goes in
        // here.
        boss->bargain = level;
        // Both get the same value, so the next update sees a state already running and not one
        // just entered.
        boss->state = boss->prevState = state;
        boss->pose = state;
        // Counting from 0 makes the timer equal to the number of updates played, which is why the
        // tests can compare frame numbers with her periods.
        boss->timer = 0;
        boss->x = x;
        boss->y = kStandY;
        boss->vx = boss->vy = 0.0f;
    }
    // One frame of play for her: interact (the distances), then update.
    void play() {
        // Interact must come first: it measures the distance to the player and runs her collision,
        // and the update chooses her next move from both. The other order would act on the frame
        // before.
        boss->interact();
        boss->update();
    }
    // Her draw with these buttons pressed this frame.
    void drawWith(uint16_t pressed) {
        // The menu reads its buttons in the draw, not in the update. The press is taken back
        // afterwards, so a later draw does not count it a second time.
        cInputState::pressed = pressed;
        boss->draw();
        cInputState::pressed = 0;
    }
    static void clearObjects() {
        // Objects are only marked here; the cull takes them out of the list and the flush deletes
        // them. The boss is not in this list, so she survives, and the next object made is at
        // index 0.
        for (cEnemyObjectBase* o : cObjectManager::stageObjects) o->removed = 1;
        cullObjects();
        cObjectManager::flushDeferredDeletes();
    }
    // A floor of solid tiles whose top is at kFloorTop, from column first to last.
    static void floorTiles(int first, int last) { addRow(Tile::Block, first, last, 39); }

    // Not owned by the fixture: TearDown retires and frees her through the game's own functions.
    Boss02* boss = nullptr;
    // Started only by the tests that look at pictures; the others run without loaded sheets.
    StageTestDevice device;
};

}  // namespace

TEST_F(RabbitBoss, SheStartsTalkingWithin440AndWalksInWhileTheViewDrifts) {
    EXPECT_EQ(boss->y, kStandY) << "created 30 px below the map line";
    EXPECT_EQ(boss->bargain, Boss02::kNoBargain);
    EXPECT_EQ(boss->contactRadius, 30);
    EXPECT_EQ(boss->bonusKept, 0);
    cCameraState::x = 3500.0f;
    // One pixel outside the trigger, where neither the event mode nor her pose may change.
    cKobbel::setPosition(4200.0f - 441.0f, kStandY);
    // A speed that is not 0, so the check after the trigger shows that the talk really stops the
    // player.
    cKobbel::vx = 4.0f;
    boss->interact();
    EXPECT_EQ(cGameScene::eventMode, 0);
    boss->draw();
    EXPECT_EQ(boss->pose, Boss02::kWaiting) << "nothing without the trigger";

    cKobbel::setPosition(4200.0f + 440.0f, kStandY);  // on either side
    cKobbel::vx = 4.0f;
    cKobbel::pose = 7;
    boss->interact();
    EXPECT_EQ(cGameScene::eventMode, 1);
    // The view is remembered at the moment of the trigger, because the walk-in moves it and the
    // cut-in later scrolls back to this place.
    EXPECT_EQ(boss->savedViewX, 3500.0f);
    EXPECT_EQ(cKobbel::vx, 0.0f);
    EXPECT_EQ(cKobbel::pose, 0);
    EXPECT_EQ(boss->state, 0) << "the state stays 0 until the answer";

    // This draw only changes the pose. The walk begins with the next one, so t = 1 below is her
    // first step.
    boss->draw();
    EXPECT_EQ(boss->pose, Boss02::kWalkIn);
    // The expected places are summed in the same single float steps as hers. A product such as 1.4
    // * t would round differently and fail the exact comparison. After 200 steps she is near 3920
    // and the view near 3580.
    float x = 4200.0f, view = 3500.0f;
    cInputState::held = 0;
    // 30 frames more than the walk lasts, to show that she and the view stop at 200 while the talk
    // goes on.
    for (int t = 1; t <= 230; ++t) {
        boss->draw();
        if (t <= 200) {
            x -= 1.4f;
            view += 0.4f;
        }
        ASSERT_EQ(boss->x, x) << t;
        ASSERT_EQ(cCameraState::x, view) << t;
        ASSERT_EQ(cGameScene::talkActive, 1);
    }
    // The intro talk, skipped with CHANGEF held, leaves her at the menu.
    cInputState::held = Button::CHANGEF;
    // The bound of 200 ends the loop if the talk never closes; the check of the pose then fails
    // instead of the test hanging.
    for (int f = 0; f < 200 && boss->pose == Boss02::kWalkIn; ++f) boss->draw();
    cInputState::held = 0;
    EXPECT_EQ(boss->pose, Boss02::kMenu);
}

// The bargain's sound comes from a folder of the test's own.
class RabbitBargain : public RabbitBoss {
protected:
    // Index into seHandleTable, and the number from which seFileName gives the path the test file
    // is written under.
    static constexpr int kBuy = 21;  // "SE/itembuy.wav"
    void SetUp() override {
        RabbitBoss::SetUp();
        // The old folder is stored before the change. The buffer starts zeroed, so TearDown can
        // tell from its first byte whether there is a folder to go back to.
        ASSERT_NE(getcwd(oldDir_, sizeof oldDir_), nullptr);
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
        ASSERT_TRUE(PackFileSystem::Initialize());
        // Written under the game's own name for this sound, so that loadSoundEffect below finds it
        // through the registered data folder.
        dir_.write(std::string("data/") + seFileName(kBuy), soundTestWav(22050, 1, 22050, 1000, 50));
        PackFileSystem::RegisterPack(0, dir_.at("data").c_str(), dir_.at("data.bin").c_str());
        LunaSound::SetSlotCount(8);
        ASSERT_TRUE(LunaSound::Start());
        // With the table emptied, the one handle that is loaded next is the only one a played
        // sound can come from.
        for (uint32_t& h : seHandleTable) h = LunaSound::kNone;
        loadSoundEffect(kBuy, seFileName(kBuy));
    }
    void TearDown() override {
        // The handles would mean nothing once the sound has stopped, so they are cleared for the
        // tests that follow.
        for (uint32_t& h : seHandleTable) h = LunaSound::kNone;
        LunaSound::Stop();
        PackFileSystem::Shutdown();
        // Back to the old folder before dir_ is destroyed with the fixture, so the process is not
        // left standing in a temporary folder.
        if (oldDir_[0]) {
            EXPECT_EQ(chdir(oldDir_), 0);
        }
        RabbitBoss::TearDown();
    }
    PackTestDir dir_;
    char oldDir_[4096] = {};
};

TEST_F(RabbitBargain, EachRowWithEachPurseGivesItsOutcome) {
    // The row and the purse go in; the rest is expected: the outcome, what is left in the purse,
    // whether the buying sound plays, the flag for the achievement and the mood of the answer.
    struct Case {
        int row, mushrooms;
        int bargain, left;
        bool sound;
        int bonusKept, mood;
    };
    // Row 0 costs 300 and row 1 costs 100, and the exact price is enough: 300 leaves 0, while 299
    // cannot pay and keeps 299. A purse that cannot pay also sets bonusKept, which a refusal does
    // not. The largest int checks the subtraction: 2147483647 - 100 = 2147483547.
    const Case cases[] = {
        {0, 300, Boss02::kPaidInFull, 0, true, 0, 0},   {0, 1000, Boss02::kPaidInFull, 700, true, 0, 0},
        {0, 299, Boss02::kCannotPay, 299, false, 1, 2}, {1, 100, Boss02::kPaidHalf, 0, true, 0, 1},
        {1, 300, Boss02::kPaidHalf, 200, true, 0, 1},   {1, 99, Boss02::kCannotPay, 99, false, 1, 2},
        {2, 0, Boss02::kRefused, 0, false, 0, 2},       {2, 5000, Boss02::kRefused, 5000, false, 0, 2},
        {0, 0, Boss02::kCannotPay, 0, false, 1, 2},     {1, -1, Boss02::kCannotPay, -1, false, 1, 2},
        {1, 2147483647, Boss02::kPaidHalf, 2147483547, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("row " + std::to_string(c.row) + " with " + std::to_string(c.mushrooms));
        // The sound of the case before may still be running and would be taken for this one's.
        LunaSound::Stop(seHandleTable[kBuy], 0);
        // Pose and prevPose agree, so the draw treats the menu as already open.
        boss->pose = boss->prevPose = Boss02::kMenu;
        boss->bargain = Boss02::kNoBargain;
        boss->bonusKept = 0;
        boss->menuCursor = c.row;
        cKobbel::mushrooms = c.mushrooms;
        drawWith(0);
        EXPECT_EQ(boss->pose, Boss02::kMenu) << "no choice without ITEM";
        drawWith(Button::ITEM);
        EXPECT_EQ(boss->pose, Boss02::kAnswer);
        EXPECT_EQ(boss->timer, -100);
        EXPECT_EQ(boss->bargain, c.bargain);
        EXPECT_EQ(cKobbel::mushrooms, c.left);
        EXPECT_EQ(boss->bonusKept, c.bonusKept);
        // Without an audio device whether the sound plays tells nothing, so only the other results
        // are checked then.
        if (LunaSound::HasDevice()) {
            EXPECT_EQ(LunaSound::IsPlaying(seHandleTable[kBuy]), c.sound);
        }
        boss->draw();  // the answer talk's first frame sets the mood
        EXPECT_EQ(boss->phase, c.mood);
        // The answer's first frame opened the window. It is closed here so that the next case
        // begins with no talk open.
        cTalkWindow::close();
    }
}

TEST_F(RabbitBoss, TheMenuCursorWrapsAtBothEndsAndTheBarFollowsIt) {
    ASSERT_TRUE(device.start({16, 25}));
    boss->pose = boss->prevPose = Boss02::kMenu;
    struct Step {
        uint16_t button;
        int row;
    };
    // Starts from the cursor's 0 on a new boss. DOWN from row 2 gives 0 and UP from row 0 gives 2;
    // the last step presses nothing and must leave the row alone.
    const Step steps[] = {{Button::DOWN, 1}, {Button::DOWN, 2}, {Button::DOWN, 0}, {Button::UP, 2},
                          {Button::UP, 1},   {Button::UP, 0},   {Button::UP, 2},   {0, 2}};
    for (const Step& s : steps) {
        KitTest::ClearQuadRecords();
        // Both the records and the sheet's batch are emptied, so the two quads counted below
        // belong to this one frame.
        CSprite2D::ClearBatch(spriteSlotTable[25].sprite);
        drawWith(s.button);
        EXPECT_EQ(boss->menuCursor, s.row);
        std::vector<KitTest::QuadRecord> frame;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads())
            if (q.batch == spriteSlotTable[25].sprite) frame.push_back(q);
        ASSERT_EQ(frame.size(), 2u);
        // The panel is drawn at twice its source height, 114 to 228. The bar's strip lies right
        // under it in the same sheet, from y = 114.
        EXPECT_EQ(frame[0].src, (RectF{0, 0, 550, 114}));
        EXPECT_EQ(frame[0].dst, (RectF{50, 50, 550, 228}));
        EXPECT_EQ(frame[1].src, (RectF{0, 114, 300, 26}));
        // The bar's y is (row + 2) * 50: row 0 at 100, row 1 at 150, row 2 at 200.
        EXPECT_EQ(frame[1].dst, (RectF{150, static_cast<float>((s.row + 2) * 50), 300, 26}));
    }
    // The frame of the decision still draws the menu.
    KitTest::ClearQuadRecords();
    drawWith(Button::ITEM);
    int menuQuads = 0;
    for (const KitTest::QuadRecord& q : KitTest::QueuedQuads()) menuQuads += q.batch == spriteSlotTable[25].sprite;
    EXPECT_EQ(menuQuads, 2);
}

TEST_F(RabbitBoss, TheFightStartsAt120EvenWhenAFrameIsDrawnWithPlayHeld) {
    // The refusal: the cut-in from timer -100. The draw counts every frame and the update, once
    // the cut-in lets play go, too; a frame with the pause menu open draws without updating.
    for (bool pausedFrame : {false, true}) {
        SCOPED_TRACE(pausedFrame ? "one frame paused" : "never paused");
        boss->bargain = Boss02::kRefused;
        boss->state = boss->prevState = Boss02::kCutIn;
        boss->pose = boss->prevPose = Boss02::kCutIn;
        boss->timer = -100;
        boss->cutInTimer = 0;
        boss->savedViewX = 3500.0f;
        // 60 px right of the remembered view, a distance the cut-in has to scroll back before the
        // fight.
        cCameraState::x = 3560.0f;
        cGameScene::eventMode = 1;
        int frames = 0;
        bool paused = false;
        while (boss->pose == Boss02::kCutIn && frames++ < 400) {
            boss->draw();
            // While the event mode is set, play is held and only the draw runs. After that the
            // update below counts the same timer, so it rises by 2 in a frame.
            if (cGameScene::eventMode != 0 || boss->pose != Boss02::kCutIn) continue;
            // One draw without its update shifts the timer by 1, so counting by twos it may step
            // over 120, from 119 to 121. A start that waited for exactly 120 would then never
            // come.
            if (pausedFrame && !paused && boss->cutInTimer == 101) {
                paused = true;  // the pause menu: the draw runs, play does not
                continue;
            }
            boss->update();
        }
        EXPECT_EQ(boss->pose, Boss02::kChase);
        EXPECT_EQ(boss->state, Boss02::kChase);
        EXPECT_EQ(boss->vy, -1.0f);
        EXPECT_EQ(cGameScene::eventMode, 0);
        // 120 or 121, depending on which side of even the count has come to.
        EXPECT_GE(boss->timer, 120);
        EXPECT_LE(boss->timer, 121);
        EXPECT_EQ(cCameraState::x, 3500.0f) << "the view scrolled back to where the talk began";
        // By draws alone the way from -100 to 120 would take 220 frames. Fewer than 160 shows that
        // the update counts too once play goes on.
        EXPECT_LT(frames, 160);
    }
}

TEST_F(RabbitBoss, EachLevelHasItsSpeedsPeriodsAndMallets) {
    // Columns 0 to 119 of 40 px cover the stage's whole 4800 px, so there is ground wherever a
    // case puts her.
    floorTiles(0, 119);
    struct Case {
        int level;
        float chase, gravity;
        int period;
        int malletEvery, strength, malletsEnd;
        float jumpVy, jumpGravity, jumpVx, rabbitSpeed;
    };
    // Levels 1 and 2 end their mallets on a multiple of the interval, 2 * 27 and 3 * 18, both 54.
    // Level 3 ends at 65, between two throws.
    const Case cases[] = {
        {1, 1.5f, 0.2f, 260, 27, 2, 54, -6.0f, 0.1f, 1.5f, -3.0f},
        {2, 2.0f, 0.2f, 200, 18, 3, 54, -6.0f, 0.1f, 2.0f, -3.0f},
        {3, 4.0f, 0.2f + 0.1f, 150, 10, 5, 65, -8.0f, 0.15f, 3.0f, -5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // The chase: toward the player, falling until the floor holds her.
        cKobbel::setPosition(2000.0f, kStandY - 500.0f);  // far: no mallets, no jump
        fighting(c.level, Boss02::kChase);
        // Lifted well above the floor, since standing on it her fall would be stopped and the
        // gravity could not be read from vy.
        boss->y = 1000.0f;
        play();
        EXPECT_EQ(boss->vx, -c.chase);
        // Added in two float steps as she does it, because the comparison is exact.
        float vy = 0.0f;
        vy += 0.2f;
        if (c.level == 3) vy += 0.1f;
        EXPECT_EQ(boss->vy, vy);
        EXPECT_EQ(boss->x, 3000.0f - c.chase);
        cKobbel::setPosition(3500.0f, kStandY - 500.0f);
        play();
        EXPECT_EQ(boss->vx, c.chase);
        cKobbel::setPosition(boss->x, kStandY - 500.0f);
        play();
        EXPECT_EQ(boss->vx, c.chase) << "at the same x the right wins";

        // The first throw comes when timer + 40 is a multiple of the period.
        fighting(c.level, Boss02::kChase, 2000.0f);
        cKobbel::setPosition(1000.0f, kStandY);
        // At level 1 the throw is due at 220, since 220 + 40 = 260. She has then walked from 2000
        // to about 1670, still left of 2320, so it must be balls and not a wave.
        int throwAt = 0;
        for (int f = 1; f <= 400 && !throwAt; ++f) {
            play();
            if (boss->state == Boss02::kBalls) throwAt = f;
        }
        EXPECT_EQ(throwAt, c.period - 40);
        EXPECT_EQ(boss->pose, Boss02::kBalls);
        EXPECT_EQ(boss->timer, 0);

        // Mallets: every K frames at (x, y + 30) with the strength, back to the chase at the end.
        const size_t before = cObjectManager::stageObjects.size();
        fighting(c.level, Boss02::kMallets);
        std::vector<int> at;
        int endAt = 0;
        for (int f = 1; f <= 80 && !endAt; ++f) {
            const size_t n = cObjectManager::stageObjects.size();
            play();
            // A longer list after a frame means that something was thrown in it, so the frame's
            // number is noted.
            if (cObjectManager::stageObjects.size() > n) at.push_back(f);
            if (boss->state == Boss02::kChase) endAt = f;
        }
        EXPECT_EQ(endAt, c.malletsEnd);
        std::vector<int> expected;
        // Level 1 gives 27 and 54, level 2 gives 18, 36 and 54, level 3 gives 10 to 60 in tens. At
        // levels 1 and 2 the last mallet comes in the very frame that returns her to the chase.
        for (int t = c.malletEvery; t <= c.malletsEnd; t += c.malletEvery) expected.push_back(t);
        EXPECT_EQ(at, expected);
        ASSERT_GT(cObjectManager::stageObjects.size(), before);
        const cEnemyObjectBase* mallet = cObjectManager::stageObjects[before];
        EXPECT_EQ(mallet->kind, 82);
        // The strength travels in the mallet's state field.
        EXPECT_EQ(mallet->state, c.strength);
        EXPECT_EQ(mallet->x, 3000.0f);
        EXPECT_EQ(mallet->y, kStandY + 30.0f);
        EXPECT_EQ(mallet->vx, 0.0f);

        // The jump from the floor, toward the player.
        cKobbel::setPosition(3100.0f, kStandY - 150.0f);
        fighting(c.level, Boss02::kJump);
        // Set by hand because only the update runs here, without the interact whose collision
        // would find the floor.
        boss->onGround = 1;
        boss->update();
        // Gravity already acts in the frame of the jump: at level 1, -6 + 0.1 = -5.9.
        EXPECT_EQ(boss->vy, c.jumpVy + c.jumpGravity);
        EXPECT_EQ(boss->vx, c.jumpVx);

        // A wave's rabbits come in at the gate at the level's speed.
        clearObjects();
        fighting(c.level, Boss02::kRabbits);
        for (int f = 0; f < 100; ++f) boss->update();
        EXPECT_EQ(boss->state, Boss02::kChase);
        EXPECT_EQ(made(84), c.level == 3 ? 5 : 3);
        const cEnemyObjectBase* rabbit = last(84);
        ASSERT_NE(rabbit, nullptr);
        // The gate is a fixed point of the room. She stands at 3000 here, and the rabbits still
        // come from 3960, moving left.
        EXPECT_EQ(rabbit->x, 3960.0f);
        EXPECT_EQ(rabbit->y, 200.0f);
        EXPECT_EQ(rabbit->vx, c.rabbitSpeed);
        clearObjects();
    }
}

TEST_F(RabbitBoss, OneBallAtLevelsOneAndTwoTwoAtLevelThree) {
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        clearObjects();
        const int puffs = countEffects(18);
        fighting(level, Boss02::kBalls);
        // The balls take their speed from hers, so it must not be 0: -2 gives -4 for the ball at
        // 40 and -3 for the one at 60.
        boss->vx = -2.0f;
        std::vector<int> at;
        for (int f = 1; f <= 80; ++f) {
            const size_t n = cObjectManager::stageObjects.size();
            boss->update();
            if (cObjectManager::stageObjects.size() > n) at.push_back(f);
        }
        EXPECT_EQ(boss->state, Boss02::kChase);
        EXPECT_EQ(at, level == 3 ? (std::vector<int>{40, 60}) : (std::vector<int>{60}));
        ASSERT_EQ(made(81), level == 3 ? 2 : 1);
        EXPECT_EQ(last(81)->vx, -3.0f) << "vx x 1.5";
        // The list was cleared, so index 0 is the ball of frame 40, and last() gives the one of
        // frame 60.
        if (level == 3) {
            EXPECT_EQ(cObjectManager::stageObjects[0]->vx, -4.0f) << "vx x 2";
        }
        EXPECT_EQ(last(81)->x, 3000.0f);
        EXPECT_EQ(countEffects(18), puffs + 1) << "her throwing puff at 20";
    }
}

TEST_F(RabbitBoss, WavesOnlyRightOfTheLineBallsAtOrLeftOfItAndNoRabbitWhile26Exist) {
    struct Case {
        float x;
        int state;
    };
    // 2320 itself still belongs to the balls. 2320.25 is exact in a float, so adding her step of
    // 1.5 and taking it off again loses nothing.
    for (const Case& c : {Case{2320.0f, Boss02::kBalls}, Case{2320.25f, Boss02::kRabbits}, Case{600.0f, Boss02::kBalls},
                          Case{4000.0f, Boss02::kRabbits}}) {
        SCOPED_TRACE(c.x);
        // She steps 1.5 px toward the player (far to the left) before the test of the line.
        fighting(1, Boss02::kChase, c.x + 1.5f);
        boss->timer = 219;  // 220 + 40 is the period
        cKobbel::setPosition(0.0f, kStandY - 600.0f);
        boss->vy = -0.2f;  // so she stays at her height in this frame
        play();
        // Makes sure that she stands exactly where the case wants her, since the state checked
        // next depends on it.
        ASSERT_EQ(boss->x, c.x);
        EXPECT_EQ(boss->state, c.state);
        EXPECT_EQ(boss->pose, Boss02::kBalls) << "the throwing pose for both";
    }

    // One below the limit of 26. A level 2 wave calls at 40, 60 and 80, so only its first rabbit
    // still finds room.
    for (int i = 0; i < 25; ++i) cObjectManager::stageObjects.push_back(standIn<84>());
    fighting(2, Boss02::kRabbits);
    for (int f = 1; f <= 100; ++f) boss->update();
    EXPECT_EQ(made(84), 26) << "the 26th came at 40, none at 60 and 80";
    // Now 30, above the limit and not just at it: a test for exactly 26 would let the wave of
    // level 3 add more.
    for (int i = 0; i < 4; ++i) cObjectManager::stageObjects.push_back(standIn<84>());
    fighting(3, Boss02::kRabbits);
    for (int f = 1; f <= 100; ++f) boss->update();
    EXPECT_EQ(made(84), 30);
}

TEST_F(RabbitBoss, SheJumpsOnlyFromTheGroundAndChasesAgainOnLandingAfterFrameFour) {
    // Columns 60 to 90 put ground from x = 2400 to 3640, around her 3000.
    floorTiles(60, 90);
    cKobbel::setPosition(3100.0f, kStandY - 150.0f);
    // The chase turns into the jump when the player is above her, near enough.
    fighting(2, Boss02::kChase);
    boss->timer = 40;
    play();
    EXPECT_EQ(boss->state, Boss02::kJump);
    EXPECT_EQ(boss->timer, 0);

    // In the air at its first frame: no jump, she falls with the jump's gravity.
    fighting(2, Boss02::kJump);
    boss->y = kStandY - 200.0f;
    boss->vx = -1.0f;
    play();
    EXPECT_EQ(boss->vy, 0.1f);
    EXPECT_EQ(boss->vx, -1.0f);
    // Starts at 1 because one frame has already been played.
    int frames = 1;
    while (boss->state == Boss02::kJump && frames++ < 300) play();
    EXPECT_EQ(boss->state, Boss02::kChase);
    EXPECT_NEAR(boss->y, kStandY, 0.5f) << "on the floor";
    // Falling 200 px from rest at 0.1 a frame takes about 63 frames, so far fewer would mean that
    // she left the jump in the air.
    EXPECT_GT(frames, 50);

    // From the ground she jumps toward the player.
    fighting(3, Boss02::kJump);
    boss->onGround = 1;  // as her collision left it in this frame
    boss->update();
    EXPECT_EQ(boss->vy, -8.0f + 0.15f);
    EXPECT_EQ(boss->vx, 3.0f);
    int inAir = 0;
    while (boss->state == Boss02::kJump && inAir++ < 400) play();
    EXPECT_EQ(boss->state, Boss02::kChase);
    // Up at 8 and back at 0.15 a frame takes about 2 * 8 / 0.15, or 107 frames. A count this high
    // also shows that the ground under her at take-off was not taken for her landing.
    EXPECT_GT(inAir, 100);
}

TEST_F(RabbitBoss, SheHurtsThePlayerWhileWithin20UnlessThePlayerIsInvincible) {
    struct Case {
        float dx, dy;
        bool invincible;
        int lifeLost;
    };
    // The reach is a circle and includes its edge: 12 and 16 give exactly 20 and hurt, while 15
    // and 15 give about 21.2 and do not, though both are under 20.
    const Case cases[] = {{20, 0, false, 1}, {12, 16, false, 1}, {0, 0, false, 1}, {20.5f, 0, false, 0},
                          {15, 15, false, 0}, {0, 0, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        cKobbel::life = 5;
        // Written for each case, so nothing the hit before left in this field decides the next
        // one.
        cKobbel::invincible = c.invincible ? 1 : 0;
        fighting(2, Boss02::kChase);  // no tiles here: her collision leaves her where she is
        cKobbel::setPosition(3000.0f + c.dx, kStandY + c.dy);
        boss->interact();
        EXPECT_EQ(cKobbel::life, 5 - c.lifeLost);
    }
    cKobbel::invincible = 0;
}

TEST_F(RabbitBoss, LandingOnHerSpikeDownsHerAndSheDropsTheSuit) {
    floorTiles(60, 90);
    // Its centre is 20 px above the floor, so the 40 px block reaches from 1520 to 1560 and she
    // comes to rest on it at 1490.
    createEnemy(83, 3000.0f, kFloorTop - 20.0f, 0, 0.0f, 0);
    ASSERT_EQ(made(83), 1);
    const cEnemyObjectBase* spike = last(83);
    EXPECT_EQ(spike->solid, 1);
    // Far to the side and at her floor height, so neither mallets nor a jump take her off the
    // spike.
    cKobbel::setPosition(3600.0f, kStandY);
    fighting(2, Boss02::kChase);
    boss->y = kFloorTop - 40.0f - 30.0f - 10.0f;  // a little above it
    int frames = 0;
    while (boss->state != Boss02::kDown && frames++ < 100) {
        boss->interact();
        // The knock-down happens in interact. Leaving before the update keeps her first frame down
        // for the separate call below, which is the one that drops the suit.
        if (boss->state == Boss02::kDown) break;
        boss->update();
    }
    ASSERT_EQ(boss->state, Boss02::kDown);
    EXPECT_EQ(boss->pose, Boss02::kDown);
    EXPECT_EQ(boss->y, kFloorTop - 40.0f - 30.0f) << "on the spike";
    EXPECT_EQ(countEffects(41), 1);
    boss->update();
    ASSERT_EQ(made(85), 1);
    const cEnemyObjectBase* suit = last(85);
    EXPECT_EQ(suit->state, 0) << "it flies to the foot of her room";
    EXPECT_EQ(suit->vx, 5.0f);
    // Many frames more, because a drop that did not remember being done would give a new suit
    // again and again.
    for (int f = 0; f < 300; ++f) play();
    EXPECT_EQ(made(85), 1) << "one suit; she stays down";
    EXPECT_EQ(boss->state, Boss02::kDown);
}

TEST_F(RabbitBoss, PaidInFullSheHandsTheSuitOverOnTheFirstFrame) {
    boss->bargain = Boss02::kPaidInFull;
    boss->state = boss->pose = Boss02::kHandOver;  // as the paid talk leaves her
    boss->timer = 0;
    boss->update();
    ASSERT_EQ(made(85), 1);
    EXPECT_EQ(last(85)->state, 10) << "it homes on the player";
    EXPECT_EQ(last(85)->vx, 5.0f);
    // Far beyond the 220 frames after which the first throw comes at level 1, so a fight starting
    // by mistake would show.
    for (int f = 0; f < 500; ++f) play();
    EXPECT_EQ(made(85), 1);
    EXPECT_EQ(boss->state, Boss02::kHandOver) << "no cut-in, no fight";
    EXPECT_EQ(boss->cutInTimer, 0);
}

TEST_F(RabbitBoss, TheDefeatTalkByHerMoodThenTheStageClearWithItsFade) {
    // The three outcomes that lead to a fight. After payment in full there is no defeat talk.
    for (int bargain : {Boss02::kPaidHalf, Boss02::kRefused, Boss02::kCannotPay}) {
        SCOPED_TRACE(bargain);
        boss->bargain = bargain;
        boss->state = Boss02::kDown;
        // In the fight a wave has this value as its state but shows the throwing pose. As a pose,
        // together with the state kDown, it means the defeat talk.
        boss->pose = Boss02::kRabbits;  // as the suit's window leaves her
        boss->timer = 0;
        cGameScene::eventMode = 2;
        cInputState::held = Button::CHANGEF;
        int talking = 0;
        while (boss->pose == Boss02::kRabbits && talking++ < 100) boss->draw();
        cInputState::held = 0;
        EXPECT_EQ(boss->pose, Boss02::kStageClear);
        // The state leaves kDown together with the pose. In this state the update counts the timer
        // as well, which the loop below relies on.
        EXPECT_EQ(boss->state, Boss02::kHandOver);
        EXPECT_EQ(boss->timer, 0);
        EXPECT_EQ(cGameScene::eventMode, 0);

        // Play goes on: the update counts the stage clear's frames too, and the draw first sees
        // the timer at 2; the fade over the player still comes, once.
        boss->clearFaded = false;
        cWorldSelectScreen::transitionActive = false;
        cGameScene::bossActive = 1;
        const int covers = countEffects(43);
        int frames = 0;
        while (cGameScene::bossActive == 1 && frames++ < 100) {
            // Update and draw each add 1, so the draw sees 2, 4, 6 and never 1. The clear at 50
            // comes in frame 25.
            boss->update();
            boss->draw();
        }
        EXPECT_EQ(countEffects(43), covers + 1);
        EXPECT_TRUE(cWorldSelectScreen::transitionActive);
        EXPECT_EQ(frames, 25) << "the timer passes 50 by twos";
    }
}

TEST_F(RabbitBoss, TheStageClearAfter50FramesWithTheAchievementOnlyWhenSheWasOfferedWhatWasNotThere) {
    for (int kept : {0, 1}) {
        SCOPED_TRACE(kept);
        cSaveData::achievements[2] = 0;
        cSaveData::storyProgress = 1;
        cWorldSelectScreen::transitionActive = false;
        cGameScene::bossActive = 1;
        cGameScene::eventMode = 2;
        // Set directly in place of a bargain; it alone decides whether the clear sets the
        // achievement.
        boss->bonusKept = static_cast<uint8_t>(kept);
        boss->pose = Boss02::kStageClear;  // as the suit's window leaves her after full payment
        boss->timer = 0;
        boss->clearFaded = false;
        const int covers = countEffects(43);
        // Only the draw runs here, as while the suit's window held play, so the timer rises by 1
        // and the clear comes with the 50th draw.
        for (int t = 1; t <= 49; ++t) {
            boss->draw();
            ASSERT_FALSE(cWorldSelectScreen::transitionActive) << t;
        }
        EXPECT_EQ(countEffects(43), covers + 1) << "the fade over the player at timer 1";
        // The event mode stays at 2 until the clear itself resets it.
        EXPECT_EQ(cGameScene::eventMode, 2);
        boss->draw();
        EXPECT_TRUE(cWorldSelectScreen::transitionActive);
        EXPECT_EQ(cGameScene::eventMode, 0);
        EXPECT_EQ(cGameScene::bossActive, 0);
        EXPECT_EQ(cSaveData::storyProgress, 2);
        EXPECT_EQ(cSaveData::achievements[2], kept);
    }
    // Further than the 2 this stage gives, so a plain assignment in the clear would throw the
    // player's progress back.
    cSaveData::storyProgress = 4;
    boss->pose = Boss02::kStageClear;
    boss->timer = 60;
    boss->draw();
    EXPECT_EQ(cSaveData::storyProgress, 4) << "only ever raised";
}

TEST_F(RabbitBoss, HerPicturesByPoseAndThePointerWhenSheIsFarAway) {
    ASSERT_TRUE(device.start({6, 16, 20, 25}));
    // With this view her place at 3000, 1500 is 200, 300 on the screen, the point the expected
    // rectangles start from.
    cCameraState::x = 2800.0f;
    cCameraState::y = 1200.0f;
    struct Case {
        int pose, counter;
        float vx, vy;
        RectF src;
        float ox, oy;
    };
    // The counters lie at the ends of the cycles. Pose 2 has six cells of 8 frames, so 47 shows
    // the last at x = 200 and 48 the first again; pose 8 has three cells of 6, so 18 is back at
    // the start. Facing right moves the source by 240 in poses 6 and 8 and by 160 in pose 7. Pose
    // 9 goes by the signs of vx and vy.
    const Case cases[] = {
        {0, 8, 0, 0, {40, 100, 40, 60}, 20, 30},      {2, 47, 0, 0, {200, 100, 40, 60}, 20, 30},
        {2, 48, 0, 0, {0, 100, 40, 60}, 20, 30},      {3, 15, 0, 0, {40, 340, 40, 60}, 20, 30},
        {5, 16, 0, 0, {0, 340, 40, 60}, 20, 30},      {6, 0, -1, 0, {0, 100, 40, 60}, 20, 30},
        {6, 8, 0, 0, {40, 100, 40, 60}, 20, 30},      {6, 47, 1, 0, {440, 100, 40, 60}, 20, 30},
        {6, 48, 1, 0, {240, 100, 40, 60}, 20, 30},    {7, 31, -1, 0, {120, 20, 40, 60}, 20, 30},
        {7, 0, 2, 0, {160, 20, 40, 60}, 20, 30},      {7, 32, -1, 0, {0, 20, 40, 60}, 20, 30},
        {8, 17, -1, 0, {160, 240, 80, 80}, 40, 50},   {8, 6, 1, 0, {320, 240, 80, 80}, 40, 50},
        {8, 18, 1, 0, {240, 240, 80, 80}, 40, 50},    {9, 0, 0, 0, {40, 180, 40, 60}, 20, 30},
        {9, 0, -1, 1, {0, 180, 40, 60}, 20, 30},      {9, 0, 1, -1, {80, 180, 40, 60}, 20, 30},
        {9, 0, 1, 1, {120, 180, 40, 60}, 20, 30},     {10, 30, 0, 0, {80, 340, 40, 60}, 20, 30},
        {20, 0, 0, 0, {80, 340, 40, 60}, 20, 30},     {19, 8, 0, 0, {40, 340, 40, 60}, 20, 30},
        {21, 16, 0, 0, {0, 340, 40, 60}, 20, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pose " + std::to_string(c.pose) + " counter " + std::to_string(c.counter));
        boss->x = 3000.0f;
        boss->y = 1500.0f;
        boss->vx = c.vx;
        boss->vy = c.vy;
        // 100 px from her, too near for the pointer.
        cKobbel::setPosition(3100.0f, 1500.0f);
        boss->pose = c.pose;
        boss->animCounter = c.counter;
        KitTest::ClearQuadRecords();
        CSprite2D::ClearBatch(spriteSlotTable[16].sprite);
        // Called directly and not through draw, which would advance the counter the case has just
        // set.
        boss->drawSprite();
        const KitTest::QuadRecord* body = nullptr;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads())
            if (q.batch == spriteSlotTable[16].sprite) body = &q;
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->src, c.src);
        // The large cells of pose 8 begin 50 px above her centre and the others 30 px, so both end
        // at 330 and her feet stay on one line.
        EXPECT_EQ(body->dst, (RectF{200.0f - c.ox, 300.0f - c.oy, c.src.w, c.src.h}));
        EXPECT_EQ(body->z, 32767.0f);
        EXPECT_EQ(body->argb, 0xFFFFFFFFu);
    }
    // The draw counts the frames of a pose from 0.
    boss->pose = 6;
    // A pose different from the one before makes the next draw start the counter again, whatever
    // it held.
    boss->prevPose = 7;
    boss->animCounter = 30;
    boss->state = 6;
    boss->draw();
    EXPECT_EQ(boss->animCounter, 0);
    boss->draw();
    EXPECT_EQ(boss->animCounter, 1);

    // The pointer round the player, from pose 6 on, when she is 500 px away or more.
    struct Far {
        int pose;
        float px;
        bool pointer;
    };
    // 499 px shows no pointer and 500 does. Pose 5 shows none even at 600 px, and the last case
    // has the player on her left.
    for (const Far& f : {Far{6, 3499.0f, false}, Far{6, 3500.0f, true}, Far{5, 3600.0f, false}, Far{20, 2400.0f, true}}) {
        SCOPED_TRACE("pose " + std::to_string(f.pose) + " player at " + std::to_string(f.px));
        KitTest::ClearQuadRecords();
        CSprite2D::ClearBatch(spriteSlotTable[6].sprite);
        boss->x = 3000.0f;
        boss->y = 1500.0f;
        boss->pose = f.pose;
        cKobbel::setPosition(f.px, 1500.0f);
        boss->drawSprite();
        std::vector<KitTest::QuadRecord> pointer;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads())
            if (q.batch == spriteSlotTable[6].sprite) pointer.push_back(q);
        ASSERT_EQ(pointer.size(), f.pointer ? 1u : 0u);
        if (!f.pointer) continue;
        EXPECT_EQ(pointer[0].src, (RectF{760, 360, 160, 160}));
        // The 160 px picture is drawn at twice its size, centred on the player: at 3500 the centre
        // is 700 on the screen and the left edge 540.
        EXPECT_EQ(pointer[0].dst, (RectF{f.px - 2800.0f - 160.0f, 1500.0f - 1200.0f - 160.0f, 320, 320}));
        EXPECT_EQ(pointer[0].argb, 0x3CFFFFFFu);
        EXPECT_TRUE(pointer[0].rotated);
        // A full turn is 65536. The stored angle runs from her to the player, 0 to the right and
        // 32768 to the left.
        const int toward = f.px > 3000.0f ? 0 : 32768;
        EXPECT_EQ(boss->pointerAngle, toward);
        // The picture is turned half a turn further, so that it points from the player back to
        // her. Masking keeps a full turn equal to 0: 32768 + 32768 = 65536, which becomes 0.
        EXPECT_EQ(pointer[0].angle & 0xFFFF, (toward + 32768) & 0xFFFF);
    }
}

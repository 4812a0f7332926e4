// The world select: the cursor and its wrap by story progress and UFO rewards, the picture, the
// choice of a world, and the fade from play that leads into the screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <vector>

#include "frame/key_config.h"
#include "frame/resources.h"
#include "frame/scene_state.h"
#include "kit/graphics.h"
#include "kit/headless.h"
#include "kit/sound.h"
#include "screens/world_select_screen.h"
#include "stage/camera.h"
#include "stage/map_base.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "story/vexa.h"
#include "support/pack_test_files.h"
#include "support/sound_test_files.h"

namespace {

using namespace Button;
using Screen = cWorldSelectScreen;

// Loads by hand the two sheets the tests draw with: the screen's own and the one for the fade.
// Tests that choose a world or finish the fade release sheets, so they load again what they need.
class WorldSelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::getcwd(oldDir, sizeof oldDir), oldDir);
        ASSERT_EQ(::chdir(dir.path().c_str()), 0);
        ASSERT_TRUE(KitTest::InitHeadless());
        initResourceTables();
        loadSprite(Screen::kSheetSlot, "img/system/worldselect.png", 600);
        loadSprite(13, "img/fronteffect.png", 600);
        KitTest::RecordQuads(true);
        // Scene 4 is the world select and 6 is play; the tests tell the two apart by this number.
        currentScene = 4;
    }
    void TearDown() override {
        cObjectManager::deleteAllAtExit();
        // Choosing a world leaves a map behind in this global. Deleting null does nothing, so
        // tests that never start a map pass through here as well.
        delete currentMap;
        currentMap = nullptr;
        for (cSpriteSlot& s : spriteSlotTable) {
            CTexture::Release(s.texture);
            CSprite2D::Release(s.sprite);
            s = cSpriteSlot{};
        }
        KitTest::RecordQuads(false);
        KitTest::Shutdown();
        ASSERT_EQ(::chdir(oldDir), 0);
    }

    // Runs the screen's update directly, whatever currentScene holds. The update also draws, so a
    // test can read the quads of the frame it stepped.
    static void step(uint16_t pressedMask) {
        cInputState::pressed = pressedMask;
        Screen::update();
        cInputState::pressed = 0;
    }

    // The quads of the screen's sheet taken from a source cell.
    static std::vector<KitTest::QuadRecord> quadsFrom(float sx, float sy) {
        // Returns copies, so the result stays valid after the records are cleared. The corner of
        // the source cell tells the pieces of the sheet apart: map, frame, marker and lock.
        std::vector<KitTest::QuadRecord> out;
        const CSprite2D* batch = spriteSlotTable[Screen::kSheetSlot].sprite;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads())
            if (q.batch == batch && q.src.x == sx && q.src.y == sy) out.push_back(q);
        return out;
    }

    PackTestDir dir;
    char oldDir[4096] = {};
};

// Progress p opens the worlds up to p + 1, held between 0 and 4. World 5 needs both progress and
// reward of at least 4, so progress 2 with reward 5 still ends at 3.
TEST(WorldSelectLastWorld, FollowsTheStoryAndTheRewardsAndStaysInsideTheSixWorlds) {
    struct Case {
        int progress, reward, last;
    };
    // The extreme values matter because INT_MAX + 1 overflows a signed int, which is undefined in
    // C++.
    const Case cases[] = {
        {0, 0, 1},  {1, 0, 2},  {2, 5, 3},   {3, 0, 4},        {4, 3, 4},        {4, 4, 5},
        {5, 5, 5},  {9, 0, 4},  {INT_MAX, 4, 5}, {-1, 0, 0},   {-2, 4, 0},       {INT_MIN, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress << " reward " << c.reward);
        EXPECT_EQ(Screen::lastWorldFor(c.progress, c.reward), c.last);
    }
}

TEST_F(WorldSelectTest, CursorMovesAndWrapsWithinTheWorldsOpenSoFar) {
    struct Case {
        const char* name;
        int progress, reward;
        int from;
        std::vector<uint16_t> presses;
        int to;
    };
    // The row wraps at the last open world: with progress 3 that is world 4, and with progress -2
    // it is world 0, so LEFT and RIGHT stay there. UP leads to world 0 and DOWN leads from it to
    // 1. The last case presses nothing: the update alone brings a cursor at 3 back to 0 when the
    // last open world is 1.
    const Case cases[] = {
        {"RIGHT from world 0", 0, 0, 0, {RIGHT}, 1},
        {"RIGHT from world 1 with nothing beaten wraps to 0", 0, 0, 1, {RIGHT}, 0},
        {"LEFT from world 0 with nothing beaten goes to 1", 0, 0, 0, {LEFT}, 1},
        {"LEFT from 1 to 0", 2, 0, 1, {LEFT}, 0},
        {"UP from the lower row", 3, 0, 3, {UP}, 0},
        {"UP from world 4", 3, 0, 4, {UP}, 0},
        {"UP from the extra world", 5, 4, 5, {UP}, 0},
        {"UP on world 0 stays", 3, 0, 0, {UP}, 0},
        {"DOWN from world 0", 3, 0, 0, {DOWN}, 1},
        {"DOWN on the lower row stays", 3, 0, 2, {DOWN}, 2},
        {"world 5 not offered before the rewards", 4, 3, 4, {RIGHT}, 0},
        {"LEFT from 0 without the rewards", 4, 3, 0, {LEFT}, 4},
        {"world 5 offered with the rewards", 4, 4, 4, {RIGHT}, 5},
        {"LEFT from 0 with the rewards", 4, 4, 0, {LEFT}, 5},
        {"RIGHT from 5 wraps", 5, 5, 5, {RIGHT}, 0},
        {"a walk along the row", 3, 0, 0, {RIGHT, RIGHT, RIGHT, RIGHT}, 4},
        {"progress -2 and LEFT stays on world 0", -2, 0, 0, {LEFT}, 0},
        {"progress -2 and RIGHT stays on world 0", -2, 0, 0, {RIGHT}, 0},
        {"a cursor beyond the open worlds returns to 0", 0, 0, 3, {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The open worlds are worked out from these two values, so they are set before the cursor
        // moves.
        cSaveData::storyProgress = c.progress;
        cVexa::rewardStage = c.reward;
        Screen::cursor = c.from;
        for (uint16_t p : c.presses) step(p);
        EXPECT_EQ(Screen::cursor, c.to);
        EXPECT_EQ(currentScene, 4);
    }
}

TEST_F(WorldSelectTest, PictureShowsTheFrameOnTheCursorsTileAndLocksTheWorldsNotYetOpen) {
    struct Case {
        int progress, reward;
        std::vector<int> locked;
    };
    // The locks begin at world 3 even with progress 0, where the cursor goes no further than world
    // 1. A reward of 5 does not unlock world 5 while progress is below 4.
    const Case cases[] = {
        {0, 0, {3, 4, 5}}, {1, 5, {3, 4, 5}}, {2, 0, {4, 5}}, {3, 5, {5}}, {4, 3, {5}}, {4, 4, {}}, {5, 4, {}},
    };
    // With these values all six worlds are open, so the cursor may stand on any of them.
    cSaveData::storyProgress = 5;
    cVexa::rewardStage = 4;
    for (int world = 0; world < 6; ++world) {
        SCOPED_TRACE(testing::Message() << "cursor on world " << world);
        Screen::cursor = world;
        KitTest::ClearQuadRecords();
        // Draws without an update, so no input or limit can move the cursor set above.
        Screen::draw();
        const std::vector<KitTest::QuadRecord> map = quadsFrom(0, 0);
        ASSERT_EQ(map.size(), 1u);
        EXPECT_EQ(map[0].dst.w, 640);
        const std::vector<KitTest::QuadRecord> frame = quadsFrom(762, 0);
        ASSERT_EQ(frame.size(), 1u);
        const WorldTile tile = Screen::kTiles[world];
        EXPECT_EQ(frame[0].dst.x, tile.x);
        EXPECT_EQ(frame[0].dst.y, tile.y);
        const std::vector<KitTest::QuadRecord> marker = quadsFrom(884, 0);
        ASSERT_EQ(marker.size(), 1u);
        EXPECT_TRUE(marker[0].rotated);
        // The marker is placed 60 right of and below the tile's corner, and turns there.
        EXPECT_EQ(marker[0].dst.x, tile.x + 60);
        EXPECT_EQ(marker[0].dst.y, tile.y + 60);
    }
    EXPECT_EQ(Screen::kTiles[3].x, 328);
    EXPECT_EQ(Screen::kTiles[4].x, 466);

    // The marker turns 300 units a frame, once round in 65536.
    Screen::markerAngle = 65400;
    Screen::draw();
    // 65400 + 300 is 65700, which is past a full turn and comes back as 164.
    EXPECT_EQ(Screen::markerAngle, (65400 + 300) % 65536);

    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress << " reward " << c.reward);
        cSaveData::storyProgress = c.progress;
        cVexa::rewardStage = c.reward;
        KitTest::ClearQuadRecords();
        Screen::draw();
        const std::vector<KitTest::QuadRecord> locks = quadsFrom(640, 0);
        // An ASSERT, because the loop below indexes the expected list by the number of locks
        // drawn.
        ASSERT_EQ(locks.size(), c.locked.size());
        for (size_t i = 0; i < locks.size(); ++i) {
            EXPECT_EQ(locks[i].dst.x, Screen::kTiles[c.locked[i]].x);
            EXPECT_EQ(locks[i].dst.y, Screen::kTiles[c.locked[i]].y);
        }
    }
}

TEST_F(WorldSelectTest, ChoosingAWorldClearsTheSwitchColoursAndStartsItsFirstMap) {
    struct Case {
        int world;
        int toolBefore;
        uint8_t statueOwned;  // in the extra world
        int toolAfter;
    };
    // Worlds 0 to 4 leave the tool alone, whatever the statue flag says. World 5 replaces it: tool
    // 4 if the flag is set, 20 if not.
    const Case cases[] = {
        {0, 3, 0, 3}, {1, 0, 1, 0}, {2, 7, 0, 7}, {3, 20, 1, 20}, {4, 6, 0, 6}, {5, 3, 1, 4}, {5, 3, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "world " << c.world << " statue owned " << int(c.statueOwned));
        // The choice releases this sheet, so each case has to load it again.
        loadSprite(Screen::kSheetSlot, "img/system/worldselect.png", 600);
        currentScene = 4;
        cSaveData::storyProgress = 5;
        cVexa::rewardStage = 5;
        cSaveData::switchState[0] = 1;
        cSaveData::switchState[1] = 0;
        cSaveData::switchState[2] = 1;
        cSaveData::extraToolOwned[4] = c.statueOwned;
        cKobbel::currentTool = c.toolBefore;
        // Coming from 2_7 shows that the map number goes back to 1 even when world 2 is chosen
        // again.
        cStageState::world = 2;
        cStageState::map = 7;
        Screen::cursor = c.world;
        step(ITEM);
        EXPECT_EQ(currentScene, 6);
        EXPECT_EQ(cStageState::world, c.world);
        EXPECT_EQ(cStageState::map, 1);
        EXPECT_EQ(cStageState::startX, Screen::kStarts[c.world].x);
        EXPECT_EQ(cStageState::startY, Screen::kStarts[c.world].y);
        EXPECT_EQ(cKobbel::x, Screen::kStarts[c.world].x) << "restarted at the world's start";
        EXPECT_EQ(cKobbel::y, Screen::kStarts[c.world].y);
        for (int s : cSaveData::switchState) EXPECT_EQ(s, 0);
        EXPECT_EQ(cKobbel::currentTool, c.toolAfter);
        EXPECT_EQ(spriteSlotTable[Screen::kSheetSlot].sprite, nullptr) << "the screen's sheet is released";
        EXPECT_NE(spriteSlotTable[4].sprite, nullptr) << "the world's sheets are loaded";
    }
    EXPECT_EQ(Screen::kStarts[2].x, 1400);
    EXPECT_EQ(Screen::kStarts[3].y, 3840);
}

// A story progress below zero or a world number outside 0 to 5 must neither draw the frame off the
// table of tiles nor start a world that does not exist.
TEST_F(WorldSelectTest, ABrokenSaveStillChoosesARealWorld) {
    struct Case {
        const char* name;
        int progress;
        int savedWorld;
        int opens;  // the world the frame is drawn on first
        uint16_t press;
        int chosen;
    };
    // Saved worlds 9 and -3 both open on world 0. From there LEFT wraps to 2, the last world that
    // progress 1 opens.
    const Case cases[] = {
        {"progress -2, LEFT", -2, 1, 1, LEFT, 0},
        {"saved world 9", 1, 9, 0, 0, 0},
        {"saved world -3 and LEFT", 1, -3, 0, LEFT, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        currentScene = 6;
        cSaveData::storyProgress = c.progress;
        cStageState::world = c.savedWorld;
        Screen::transitionActive = true;
        // The screen is entered the way play does it, through the whole fade; its last step takes
        // the cursor from the saved world.
        for (int i = 0; i < Screen::kTransitionFrames; ++i) Screen::updateTransition();
        ASSERT_EQ(currentScene, 4);
        EXPECT_GE(Screen::cursor, 0);
        EXPECT_LE(Screen::cursor, 5);
        KitTest::ClearQuadRecords();
        step(c.press);
        const std::vector<KitTest::QuadRecord> frame = quadsFrom(762, 0);
        ASSERT_EQ(frame.size(), 1u);
        // The update draws before it moves the cursor, so this is still the tile the screen opened
        // on, even with LEFT pressed.
        EXPECT_EQ(frame[0].dst.x, Screen::kTiles[c.opens].x) << "the frame is drawn on a real tile";
        EXPECT_EQ(frame[0].dst.y, Screen::kTiles[c.opens].y);
        step(ITEM);
        EXPECT_EQ(currentScene, 6);
        EXPECT_EQ(cStageState::world, c.chosen);
        EXPECT_EQ(cStageState::startX, Screen::kStarts[c.chosen].x);
    }
}

TEST_F(WorldSelectTest, TheFadeRunsSixtyFramesThenThePlayStopsAndTheScreenOpensOnTheWorldLeft) {
    currentScene = 6;
    cStageState::world = 3;
    cStageState::map = 5;
    cKobbel::vx = 4.0f;
    cCameraState::panMode = 1;
    cCameraState::pendingPanMode = 1;
    // Released here so that finding it loaded at the end shows that the fade's last step loaded
    // it.
    releaseSprite(Screen::kSheetSlot);

    Screen::updateTransition();
    EXPECT_EQ(Screen::transitionFrames, 0) << "nothing runs until it is started";
    KitTest::ClearQuadRecords();
    Screen::drawTransitionFade();
    EXPECT_TRUE(KitTest::QueuedQuads().empty());

    Screen::transitionActive = true;
    // Stops one step short of the end, so play must still be the current scene after each of these
    // 59 updates.
    for (int n = 0; n < Screen::kTransitionFrames - 1; ++n) {
        KitTest::ClearQuadRecords();
        Screen::drawTransitionFade();
        ASSERT_EQ(KitTest::QueuedQuads().size(), 1u);
        const KitTest::QuadRecord& q = KitTest::QueuedQuads()[0];
        EXPECT_EQ(q.batch, spriteSlotTable[13].sprite);
        EXPECT_EQ(q.dst.w, 640);
        EXPECT_EQ(q.dst.h, 480);
        EXPECT_EQ(q.src.w, 40);
        // The alpha in the top byte grows by 4 a frame, from 5 at n = 0 to 237 at n = 58; the
        // colour stays white.
        EXPECT_EQ(q.argb, (static_cast<uint32_t>(4 * n + 5) << 24) | 0xFFFFFFu);
        Screen::updateTransition();
        ASSERT_EQ(currentScene, 6) << "frame " << n;
        ASSERT_TRUE(Screen::transitionActive);
    }
    EXPECT_EQ(Screen::transitionFrames, 59);
    // The 60th step does the change in one go: it ends the fade, stops the player and the camera,
    // swaps the sheets and music, and sets the cursor.
    Screen::updateTransition();
    EXPECT_EQ(currentScene, 4);
    EXPECT_FALSE(Screen::transitionActive);
    EXPECT_EQ(Screen::transitionFrames, 0);
    EXPECT_EQ(Screen::cursor, 3);
    EXPECT_EQ(cKobbel::vx, 0.0f);
    EXPECT_EQ(cCameraState::panMode, 0);
    EXPECT_EQ(cCameraState::pendingPanMode, 0);
    EXPECT_NE(spriteSlotTable[Screen::kSheetSlot].sprite, nullptr);
    EXPECT_EQ(spriteSlotTable[13].sprite, nullptr) << "the world's sheets are released";
    EXPECT_EQ(currentBgmId, Screen::kBgmId);
}

// Puts a running sound system and two tracks under the fixture, so that the change of music can be
// followed by handle.
class WorldSelectMusicTest : public WorldSelectTest {
protected:
    void SetUp() override {
        WorldSelectTest::SetUp();
        LunaSound::SetSlotCount(128);
        ASSERT_TRUE(LunaSound::Start());
        dir.write("BGM/wselect.ogg", soundTestOgg(22050, 22050, 0.2f, 1));
        dir.write("BGM/w2.ogg", soundTestOgg(22050, 22050, 0.2f, 2));
    }
    void TearDown() override {
        // Sound goes first, while the folder with the track files is still the current one.
        LunaSound::Stop();
        WorldSelectTest::TearDown();
    }
};

TEST_F(WorldSelectMusicTest, TheScreensMusicStartsUnlessItAlreadyPlays) {
    struct Case {
        const char* name;
        int playingId;
        const char* playingTrack;
        bool reloads;
    };
    // The id decides whether the music is kept: 8 is the screen's own, so that track plays on,
    // while 2 or silence is replaced.
    const Case cases[] = {
        {"the world-select music plays on", 8, "BGM/wselect.ogg", false},
        {"the world's music is replaced", 2, "BGM/w2.ogg", true},
        {"silence is replaced", 0, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        currentScene = 6;
        const uint32_t before = c.playingTrack ? LunaSound::CreateFromFile(c.playingTrack, 1, 1, 0, 1) : LunaSound::kNone;
        if (before != LunaSound::kNone) {
            LunaSound::AddRef(before);  // our own reference tells a kept track from a reloaded one
            LunaSound::PlayLooped(before, -1, 0, 0);
        }
        // The first reference passes to the scene; the one added above stays with the test.
        bgmHandle = before;
        currentBgmId = c.playingId;

        Screen::transitionActive = true;
        // The music is taken over when the fade ends, so the whole fade has to run before the
        // handle is checked.
        for (int i = 0; i < Screen::kTransitionFrames; ++i) Screen::updateTransition();
        ASSERT_EQ(currentScene, 4);

        EXPECT_EQ(currentBgmId, 8);
        ASSERT_NE(bgmHandle, LunaSound::kNone);
        EXPECT_TRUE(LunaSound::IsPlaying(bgmHandle));
        // After a change the old track is down to the test's reference and the new one has the
        // scene's. A kept track shows both, so its count is 2.
        if (c.reloads) {
            EXPECT_NE(bgmHandle, before);
            EXPECT_EQ(LunaSound::GetRefCount(bgmHandle), 1);
            if (before != LunaSound::kNone) {
                EXPECT_EQ(LunaSound::GetRefCount(before), 1);
            }
        } else {
            EXPECT_EQ(bgmHandle, before);
            EXPECT_EQ(LunaSound::GetRefCount(bgmHandle), 2) << "not released and loaded again";
        }
        // A replaced track is released once here and the new one below; a kept track is released
        // twice through the same handle.
        if (before != LunaSound::kNone && before != bgmHandle) LunaSound::Release(before);
        LunaSound::Release(bgmHandle);
        if (before == bgmHandle) LunaSound::Release(bgmHandle);
        // The handle is a global, so it is cleared to keep the next case from using a released
        // track.
        bgmHandle = LunaSound::kNone;
    }
}

}  // namespace

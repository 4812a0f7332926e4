// The sign posts of world 1's stand-in rooms in the real main loop: standing on the floor beside
// each, the player opens its panel, and walking on closes it again.
#include <gtest/gtest.h>

#include <vector>

#include "frame/key_config.h"
#include "stage/camera.h"
#include "stage/game_scene.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/stage_state.h"
#include "story/event_base.h"
#include "support/game_run.h"

namespace {

// Steps the real main loop through three rooms of world 1, puts the player beside each post found
// there and then well away from it, and reads the result from the post's own param and counter.
// The tallies run on across the rooms and are judged at the end, so a room set with too few posts
// fails too.
class SignsRun : public GameRun {};

TEST_F(SignsRun, EverySignOfWorldOneOpensForThePlayerStandingBesideIt) {
    struct Room {
        int map;
        float floorTop;
    };
    const Room rooms[] = {{1, 1320.0f}, {2, 1200.0f}, {3, 1200.0f}};
    startGame();
    ASSERT_EQ(cStageState::world, 1);
    int signs = 0, portraits = 0;
    for (const Room& room : rooms) {
        SCOPED_TRACE(testing::Message() << "map 1_" << room.map);
        restartAt(1, room.map, 120.0f, room.floorTop - 40.0f);
        frames(5);
        // Pointers are copied out first, since frames() runs the game while they are being walked
        // through.
        std::vector<cEventObjectBase*> posts;
        for (cEventObjectBase* e : cObjectManager::events)
            if (e->code == 600 || e->code == 601) posts.push_back(e);
        ASSERT_FALSE(posts.empty());
        for (cEventObjectBase* post : posts) {
            SCOPED_TRACE(testing::Message() << "post " << post->code << " text " << post->param2);
            (post->code == 600 ? signs : portraits) += 1;
            cKobbel::stop();
            cKobbel::setPosition(post->x - 30.0f, room.floorTop - 30.0f);
            frames(40);
            EXPECT_EQ(cKobbel::inAir, 0) << "standing on the floor";
            EXPECT_EQ(post->param, 1);
            EXPECT_EQ(post->counter, 31) << "the panel is open";
            EXPECT_EQ(cStageState::changeRequested, 0) << "no exit beside a sign";
            cKobbel::setPosition(post->x - 130.0f, room.floorTop - 30.0f);
            // One picture may still count the player as near, then 31 steps take the counter to 0:
            // 32 frames, with one to spare.
            frames(33);
            EXPECT_EQ(post->counter, 0) << "closed once the player has gone";
        }
    }
    EXPECT_GE(signs, 5);
    EXPECT_EQ(portraits, 1);
}

}  // namespace

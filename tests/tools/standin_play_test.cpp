// A new game on the stand-in set, read back frame by frame: the player is the one figure of
// the player's colour on the screen, wherever it goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "frame/key_config.h"
#include "stage/camera.h"
#include "stage/player.h"
#include "stage/stage_state.h"
#include "support/game_run.h"

namespace {

// The frame test's rule for the player's body (picture pixels are 0xAARRGGBB).
bool playerColour(uint32_t argb) {
    const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return g >= 200 && r <= 120 && b <= 130;
}

using StandinPlay = GameRun;

TEST_F(StandinPlay, ThePlayerIsTheOneFigureOfItsColourOnTheFirstMap) {
    startGame();
    ASSERT_EQ(cStageState::world, 1);
    ASSERT_EQ(cStageState::map, 1);
    struct Step {
        const char* what;
        uint16_t buttons;
        int frames;
    };
    const Step kSteps[] = {
        {"landed at the start", 0, 90}, {"walking right", Button::RIGHT, 40}, {"turned left", Button::LEFT, 25},
        {"in a jump", Button::JUMP, 8},
    };
    for (const Step& step : kSteps) {
        SCOPED_TRACE(step.what);
        frames(step.frames, step.buttons);
        ASSERT_EQ(cKobbel::invincible, 0) << "drawn at full alpha";
        // Where the game puts the player's cell this frame (drawn before the frame's move).
        int left = static_cast<int>(cKobbel::x - 25.0f - cCameraState::x);
        int top = static_cast<int>(cKobbel::y - 30.0f - cCameraState::y);
        int found = 0, outside = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (!playerColour(picture[static_cast<size_t>(y) * width + x])) continue;
                ++found;
                // A frame's move is at most a few pixels, so the cell is looked for with a margin.
                if (x < left - 12 || x >= left + 62 || y < top - 12 || y >= top + 72) ++outside;
            }
        EXPECT_GT(found, 500) << "the player's body shows";
        EXPECT_EQ(outside, 0) << "nothing but the player has the player's colour (cell at " << left << ", " << top
                              << ")";
    }
}

}  // namespace

#pragma once
// A stage for the front-end screen tests: a scratch folder as the current folder, the headless
// device with the title and config sheets' batches, the sound service for the effects a test
// loads, quads recorded, and frames stepped with a pressed mask.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kit/graphics.h"
#include "kit/headless.h"
#include "support/pack_test_files.h"

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Effects of the sound-effect table loaded from files written for them, each a second long
    // so that one just played is still playing when looked at.
    void loadEffects(const std::vector<int>& indices);
    // The title music in the music handle, looping.
    void startMusic();
    // Every loaded effect stopped, so the next look sees only what plays after it.
    static void stopEffects();
    static bool effectPlays(int index);

    // One frame of a scene step with the buttons of `pressedMask` pressed in it.
    static void frame(void (*step)(), uint16_t pressedMask);

    // Quads queued on a sprite slot's batch since the record was cleared.
    static std::vector<KitTest::QuadRecord> quadsOf(int slot);

    PackTestDir dir;

private:
    char oldDir_[4096] = {};
};

bool sameRect(const RectF& a, const RectF& b);

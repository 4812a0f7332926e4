/*
 * Sets up the headless device, the sprite batches and the sound service for a front-end screen
 * test and takes them down again. SetUp moves into the scratch folder first, so the relative names
 * used by the loaders refer to files the test writes there. Results are read back through the
 * global tables: handles in the sound table, and recorded quads matched to a slot by its batch.
 */
#include "support/screen_test_stage.h"

#include <unistd.h>

#include "frame/font.h"
#include "frame/key_config.h"
#include "frame/resources.h"
#include "frame/scene_state.h"
#include "kit/graphics.h"
#include "kit/sound.h"
#include "screens/title_screen.h"
#include "support/sound_test_files.h"

void ScreenTest::SetUp() {
    // getcwd returns the buffer itself on success and null on failure.
    ASSERT_EQ(::getcwd(oldDir_, sizeof oldDir_), oldDir_);
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    ASSERT_TRUE(KitTest::InitHeadless());
    initResourceTables();
    // Captured and dropped, so that what loadSprites prints stays out of the test's output.
    testing::internal::CaptureStdout();
    cTitleScreen::loadSprites();  // the sheets are missing: batches without textures
    testing::internal::GetCapturedStdout();
    LunaSound::SetSlotCount(128);
    ASSERT_TRUE(LunaSound::Start());
    KitTest::RecordQuads(true);
    KitTest::ClearQuadRecords();
    cInputState::pressed = 0;
}

void ScreenTest::TearDown() {
    if (!fontTable.empty()) {
        CFontSprite2D::Release(fontTable[0]);
        fontTable[0] = nullptr;
    }
    // The loop takes references, so clearing a slot resets the global table and the next test does
    // not find a released pointer.
    for (cSpriteSlot& s : spriteSlotTable) {
        CTexture::Release(s.texture);
        CSprite2D::Release(s.sprite);
        s = cSpriteSlot{};
    }
    for (uint32_t& h : seHandleTable) {
        LunaSound::Release(h);
        h = LunaSound::kNone;
    }
    LunaSound::Release(bgmHandle);
    bgmHandle = LunaSound::kNone;
    LunaSound::Stop();
    KitTest::RecordQuads(false);
    KitTest::Shutdown();
    // Leaves the scratch folder before `dir`, a member destroyed after TearDown, removes it.
    ASSERT_EQ(::chdir(oldDir_), 0);
}

void ScreenTest::loadEffects(const std::vector<int>& indices) {
    for (int i : indices) {
        // 22050 frames at 22050 Hz last one second; a period of 50 frames gives a tone of 441 Hz.
        dir.write(seFileName(i), soundTestWav(22050, 1, 22050, 8000, 50));
        loadSoundEffect(i, seFileName(i));
        ASSERT_NE(seHandleTable[i], LunaSound::kNone) << seFileName(i);
    }
}

void ScreenTest::startMusic() {
    // The file is one second long, so the music goes on only because it is played looped.
    dir.write("BGM/title.ogg", soundTestOgg(22050, 22050, 0.2f, 1));
    bgmHandle = LunaSound::CreateFromFile("BGM/title.ogg", 1, 1, 0, 1);
    ASSERT_NE(bgmHandle, LunaSound::kNone);
    LunaSound::PlayLooped(bgmHandle, -1, 0, 0);
    currentBgmId = 9;
}

void ScreenTest::stopEffects() {
    for (uint32_t h : seHandleTable) LunaSound::Stop(h, 0);
}

bool ScreenTest::effectPlays(int index) { return LunaSound::IsPlaying(seHandleTable[index]); }

// The mask is cleared after the step, so a press lasts for one frame and does not leak into the
// next.
void ScreenTest::frame(void (*step)(), uint16_t pressedMask) {
    cInputState::pressed = pressedMask;
    step();
    cInputState::pressed = 0;
}

std::vector<KitTest::QuadRecord> ScreenTest::quadsOf(int slot) {
    std::vector<KitTest::QuadRecord> out;
    for (const KitTest::QuadRecord& q : KitTest::QueuedQuads())
        if (q.batch == spriteSlotTable[slot].sprite) out.push_back(q);
    return out;
}

bool sameRect(const RectF& a, const RectF& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

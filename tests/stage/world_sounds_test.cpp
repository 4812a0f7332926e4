// Reloading a world's sound effects reuses their table entries instead of taking new sound slots.
#include <gtest/gtest.h>
#include <unistd.h>

#include "base/pack_fs.h"
#include "frame/resources.h"
#include "kit/sound.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "stage/world_sheets.h"
#include "support/pack_test_files.h"
#include "support/sound_test_files.h"

namespace {

class WorldSounds : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(chdir(dir_.path().c_str()), 0);
        ASSERT_TRUE(PackFileSystem::Initialize());
        for (int world = 0; world <= 5; ++world)
            for (const WorldSound& s : worldSoundsFor(world))
                dir_.write(std::string("data/") + s.file, soundTestWav(22050, 1, 2205, 1000, 50));
        PackFileSystem::RegisterPack(0, dir_.at("data").c_str(), dir_.at("data.bin").c_str());
        LunaSound::SetSlotCount(128);
        ASSERT_TRUE(LunaSound::Start());
        initResourceTables();
        for (uint32_t& h : seHandleTable) h = LunaSound::kNone;
    }
    void TearDown() override {
        LunaSound::Stop();
        PackFileSystem::Shutdown();
    }
    PackTestDir dir_;
};

}  // namespace

TEST_F(WorldSounds, LoadingAWorldTwiceKeepsTheSameNumberOfSounds) {
    for (int world : {2, 3, 4}) {
        cStageState::world = world;
        loadWorldSheets();
        const int used = LunaSound::UsedSlotCount();
        ASSERT_GT(used, 0) << "world " << world;
        loadWorldSheets();
        EXPECT_EQ(LunaSound::UsedSlotCount(), used) << "world " << world;
        releaseWorldSheets(world);
        EXPECT_EQ(LunaSound::UsedSlotCount(), 0) << "world " << world;
    }
}

TEST_F(WorldSounds, ChoosingASlotThenLoadingTheWorldSheetsTakesEachSoundOnce) {
    // A slot saved in world 4, loaded from world 1: the slot load and the world sheets both
    // load world 4's sounds into the same entries.
    cStageState::world = 4;
    cStageState::map = 2;
    cSaveData::slot = 0;
    cSaveData::saveSlot();
    cStageState::world = 1;
    cSaveData::slotWorld[cSaveData::slotSummaryIndex(0)] = 4;
    cSaveData::loadSlot();
    ASSERT_EQ(cStageState::world, 4);
    EXPECT_GT(LunaSound::UsedSlotCount(), 0);
    loadWorldSheets();
    // Every sound the world uses is held once, whichever of the two loads took it first.
    EXPECT_EQ(LunaSound::UsedSlotCount(), static_cast<int>(worldSoundsFor(4).size()));
}

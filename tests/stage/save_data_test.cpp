/*
 * Drives the game's save code against real files in a scratch folder and checks both the text on
 * disk and the values that come back. The usual path is fillRecord to set the fields, saveSlot to
 * write them, splitLines and joinLines to edit single lines of the file, then loadSlot0Fresh and
 * the expectations. The fields are statics spread over several classes and keep their values from
 * one test to the next, so a test must set whatever it relies on. The later tests make writes
 * fail, or kill the writing process, to show that a complete file is kept.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/html_log.h"
#include "screens/title_screen.h"
#include "stage/map_table.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "story/vexa.h"

namespace fs = std::filesystem;

namespace {

// Every test runs in a fresh folder of its own, so "./save/" is empty at the start.
class SaveFiles : public ::testing::Test {
protected:
    // The old working directory is stored before anything can fail, because gtest runs TearDown
    // even when an ASSERT here has ended the set-up. Changing directory is what isolates the
    // tests, since the save code uses paths relative to it.
    void SetUp() override {
        previous_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "mosscart_save_XXXXXX").string();
        // mkdtemp overwrites the six X characters in place with a unique suffix, so it needs the
        // writable buffer of the string and not a literal; afterwards pattern holds the real
        // folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        fs::current_path(folder_);
    }
    void TearDown() override {
        // Leave the folder before deleting it, so that the process is not left standing in a
        // directory that no longer exists. The error_code overload keeps a failed clean-up from
        // throwing.
        fs::current_path(previous_);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

private:
    fs::path previous_;
    fs::path folder_;
};

// Binary mode keeps the bytes as they are, which the checks on trailing spaces and line ends need.
// A missing file gives an empty string and no failure here.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Creates the parent folder first, since a test may write a file before any save has made ./save,
// and replaces whatever the file held.
void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The line ends are dropped and a final newline adds no empty entry, so 205 terminated lines give
// exactly 205 strings. A last line without a newline would count as well; tests that care about
// the final newline look at the raw text.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// Ends every line with a newline, the last one included, so splitting a terminated file and
// joining it again gives the same text. No lines at all give an empty file.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    return text;
}

// Since 7 leaves remainder 1 when divided by 3, the flag is 1 exactly where i + seed is a multiple
// of 3. Seed 0 sets 0, 3, 6, 9 and seed 1 sets 2, 5, 8, 11. Neighbouring seeds therefore differ,
// while seeds three apart give the same pattern.
uint8_t flagAt(int i, int seed) { return ((i * 7 + seed) % 3) == 0 ? 1 : 0; }

// Puts a distinct value into every saved field, derived from seed.
void fillRecord(int seed) {
    // saveSlot adds one to this before writing, so a record filled with seed 0 holds 10 here and
    // 11 in the file.
    cSaveData::saveCount = 10 + seed;
    // The remainders keep the values inside the ranges that loading enforces, whatever small seed
    // is used: life 6 to 9, tool 3 to 7, map 7 to 14. A value outside its range would come back
    // changed and break the round trip.
    cKobbel::maxLife = 6 + seed % 4;
    // Halves and quarters are exact in binary floating point and short in decimal, so they survive
    // the trip through text without rounding.
    cKobbel::maxEnergy = 130.5f + seed;
    cKobbel::setPosition(1234.5f + seed, 567.25f);
    // Each flag array gets its own offset to the seed, so that neighbouring arrays in the file
    // hold different patterns and a swap between them shows.
    for (int i = 0; i < 12; ++i) cSaveData::toolOwned[i] = flagAt(i, seed);
    for (int i = 0; i < 12; ++i) cSaveData::extraToolOwned[i] = flagAt(i, seed + 1);
    cKobbel::currentTool = 3 + seed % 5;
    cStageState::world = 3;
    cStageState::map = 7 + seed % 8;
    cSaveData::storyProgress = 2 + seed % 3;
    cKobbel::mushrooms = 4321 + seed;
    cKobbel::ufoCount = 17 + seed;
    for (int i = 0; i < 20; ++i) cSaveData::energyUpTaken[i] = flagAt(i, seed + 2);
    for (int i = 0; i < 60; ++i) cSaveData::keyTaken[i] = flagAt(i, seed + 3);
    for (int i = 0; i < 60; ++i) cSaveData::doorOpened[i] = flagAt(i, seed + 4);
    for (int i = 0; i < 40; ++i) cSaveData::ufoTaken[i] = flagAt(i, seed + 5);
    for (int i = 0; i < 5; ++i) cSaveData::keyCount[i] = i * 2 + seed;
    for (int i = 0; i < 3; ++i) cSaveData::switchState[i] = (i + seed) % 2;
    cSaveData::returnItemCount = 3 + seed;
    cSaveData::healItemCount = 8 + seed;
    cVexa::rewardStage = 1 + seed % 5;
    for (int i = 0; i < 10; ++i) cSaveData::eventFlags[i] = flagAt(i, seed + 6);
}

// What a load of a slot written by fillRecord(seed) and saveSlot must give.
void expectRecord(int seed) {
    // One more than fillRecord set, because saveSlot counts the save it is making.
    EXPECT_EQ(cSaveData::saveCount, 11 + seed);
    EXPECT_EQ(cKobbel::maxLife, 6 + seed % 4);
    EXPECT_FLOAT_EQ(cKobbel::maxEnergy, 130.5f + seed);
    // The player's saved position comes back as the stage's start position, not through cKobbel::x
    // and y, so the check has to look there.
    EXPECT_FLOAT_EQ(cStageState::startX, 1234.5f + seed);
    EXPECT_FLOAT_EQ(cStageState::startY, 567.25f);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(cSaveData::toolOwned[i], flagAt(i, seed)) << "tool " << i;
    for (int i = 0; i < 12; ++i) EXPECT_EQ(cSaveData::extraToolOwned[i], flagAt(i, seed + 1)) << "extra " << i;
    EXPECT_EQ(cKobbel::currentTool, 3 + seed % 5);
    EXPECT_EQ(cStageState::world, 3);
    EXPECT_EQ(cStageState::map, 7 + seed % 8);
    EXPECT_EQ(cSaveData::storyProgress, 2 + seed % 3);
    EXPECT_EQ(cKobbel::mushrooms, 4321 + seed);
    EXPECT_EQ(cKobbel::ufoCount, 17 + seed);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(cSaveData::energyUpTaken[i], flagAt(i, seed + 2)) << "energy " << i;
    for (int i = 0; i < 60; ++i) EXPECT_EQ(cSaveData::keyTaken[i], flagAt(i, seed + 3)) << "key " << i;
    for (int i = 0; i < 60; ++i) EXPECT_EQ(cSaveData::doorOpened[i], flagAt(i, seed + 4)) << "door " << i;
    for (int i = 0; i < 40; ++i) EXPECT_EQ(cSaveData::ufoTaken[i], flagAt(i, seed + 5)) << "ufo " << i;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(cSaveData::keyCount[i], i * 2 + seed);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cSaveData::switchState[i], (i + seed) % 2);
    EXPECT_EQ(cSaveData::returnItemCount, 3 + seed);
    EXPECT_EQ(cSaveData::healItemCount, 8 + seed);
    EXPECT_EQ(cVexa::rewardStage, 1 + seed % 5);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(cSaveData::eventFlags[i], flagAt(i, seed + 6)) << "event " << i;
}

// The slot file that a delete writes: a new game, with the reward stage that was current.
std::string newGameSlotText(int rewardStage) {
    // These are the first nine lines: save count, life and energy, position, owned tools, current
    // tool (20 for none), world and map, story progress, mushrooms and UFOs.
    std::string t = "0\n5 100\n420 1200\n0 0 0 0 0 0 0 0 0 0 0 0\n20\n1 1\n0\n0\n0\n";
    for (int i = 0; i < 20 + 60 + 60 + 40; ++i) t += "0\n";
    t += "0 0 0 0 0\n0 0 0\n0\n0\n" + std::to_string(rewardStage) + "\n";
    for (int i = 0; i < 10; ++i) t += "0\n";
    t += "0 0 0 0 0 0 0 0 0 0 0 0\n";
    return t;
}

// A complete slot file for slot 0 written by saveSlot from fillRecord(seed), as lines.
std::vector<std::string> savedSlotLines(int seed) {
    // Besides returning the lines, this leaves the record filled with the seed's values, the save
    // count raised by one, slot 0 selected and its file on disk. Several tests call it just for
    // those effects.
    fillRecord(seed);
    cSaveData::slot = 0;
    cSaveData::saveSlot();
    return splitLines(readText("./save/save00.dat"));
}

// Loads slot 0 without a world change, after filling the record with other values.
void loadSlot0Fresh() {
    // Seed 3 gives values such as life 9 and 4324 mushrooms, which differ both from a new game and
    // from the seed 0 file. A number the load failed to set would show up as one of these.
    fillRecord(3);
    cSaveData::slot = 0;
    // Makes the slot's summary agree with the stage's world, so that loadSlot sees no world
    // change; LoadNotesAWorldChangeBySummary covers the other case.
    cSaveData::slotWorld[cSaveData::slotSummaryIndex(0)] = cStageState::world;
    cSaveData::loadSlot();
}

}  // namespace

// All three slots are written with different seeds before the first is read back, so a save that
// landed in another slot's file would be noticed.
TEST_F(SaveFiles, EverySlotFieldSurvivesSaveAndLoad) {
    for (int seed : {0, 1, 2}) {
        SCOPED_TRACE(seed);
        for (int s = 0; s < 3; ++s) {
            fillRecord(seed + s);
            cSaveData::slot = s;
            cSaveData::saveSlot();
        }
        for (int s = 0; s < 3; ++s) {
            // Without this reset, values still in memory from the last save could pass for loaded
            // ones.
            cSaveData::resetToNewGame();
            cSaveData::slot = s;
            cSaveData::loadSlot();
            expectRecord(seed + s);
        }
    }
}

TEST_F(SaveFiles, SlotFileHasItsLinesInOrder) {
    auto lines = savedSlotLines(0);
    ASSERT_EQ(lines.size(), 205u);
    EXPECT_EQ(lines[0], "11");
    EXPECT_EQ(lines[1], "6 130.5");
    EXPECT_EQ(lines[2], "1234.5 567.25");
    EXPECT_EQ(lines[3], "1 0 0 1 0 0 1 0 0 1 0 0");
    EXPECT_EQ(lines[4], "3");
    EXPECT_EQ(lines[5], "3 7");
    EXPECT_EQ(lines[189], "0 2 4 6 8");
    EXPECT_EQ(lines[190], "0 1 0");
    EXPECT_EQ(lines[193], "1");
    // saveSlot alone ends the last line with a space.
    EXPECT_EQ(lines[204], "0 0 1 0 0 1 0 0 1 0 0 1 ");
    EXPECT_EQ(readText("./save/save00.dat").back(), '\n');
}

// The file text is compared as well as the reloaded values, which fixes the order: texture filter,
// the two volumes on one line, play seconds, the reserve, then ten achievements on a line each.
TEST_F(SaveFiles, EveryGlobalFieldSurvivesSaveAndLoad) {
    cSaveData::textureFilter = 1;
    cSaveData::bgmVolume = 30;
    cSaveData::seVolume = 85;
    cSaveData::playSeconds = 3599999;
    cSaveData::globalReserve = -7;
    for (int i = 0; i < 10; ++i) cSaveData::achievements[i] = i % 2;
    cSaveData::saveGlobal();
    EXPECT_EQ(readText("./save/globalsave.dat"), "1\n30 85\n3599999\n-7\n0\n1\n0\n1\n0\n1\n0\n1\n0\n1\n");

    // Every field is moved away from its saved value, or to zero, so that the checks below depend
    // on what loadGlobal reads.
    cSaveData::textureFilter = 0;
    cSaveData::bgmVolume = cSaveData::seVolume = 1;
    cSaveData::playSeconds = cSaveData::globalReserve = 0;
    for (int& a : cSaveData::achievements) a = 0;
    cSaveData::loadGlobal();
    EXPECT_EQ(cSaveData::textureFilter, 1);
    EXPECT_EQ(cSaveData::bgmVolume, 30);
    EXPECT_EQ(cSaveData::seVolume, 85);
    EXPECT_EQ(cSaveData::playSeconds, 3599999);
    EXPECT_EQ(cSaveData::globalReserve, -7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(cSaveData::achievements[i], i % 2);
}

// The two volumes differ so that a swap shows. The file also stops before the achievements, and
// its first lines must still load.
TEST_F(SaveFiles, MusicVolumeComesFirstOnTheGlobalFile) {
    writeText("./save/globalsave.dat", "0\n30 80\n0\n0\n");
    cSaveData::loadGlobal();
    EXPECT_EQ(cSaveData::bgmVolume, 30);
    EXPECT_EQ(cSaveData::seVolume, 80);
}

// The fields start at values other than the defaults, so loadGlobal has to assign them itself when
// there is no file; leaving them alone would not pass.
TEST_F(SaveFiles, MissingGlobalFileGivesTheDefaults) {
    cSaveData::bgmVolume = cSaveData::seVolume = 5;
    cSaveData::textureFilter = 1;
    cSaveData::playSeconds = cSaveData::globalReserve = 9;
    cSaveData::loadGlobal();
    EXPECT_EQ(cSaveData::bgmVolume, 70);
    EXPECT_EQ(cSaveData::seVolume, 70);
    EXPECT_EQ(cSaveData::textureFilter, 0);
    EXPECT_EQ(cSaveData::playSeconds, 0);
    EXPECT_EQ(cSaveData::globalReserve, 0);
}

TEST_F(SaveFiles, DeleteWritesTheNewGameFileAndShowsTheSlotAsNew) {
    fillRecord(1);
    cSaveData::slot = 2;
    cSaveData::saveSlot();
    EXPECT_EQ(cSaveData::slotWorld[cSaveData::slotSummaryIndex(2)], 3);

    // The erased slot must not inherit this 3: the stage is set back to 0 before the file is
    // written, and it stays 0 in memory afterwards.
    cVexa::rewardStage = 3;  // left by another slot's header
    cSaveData::eraseSlot(2);
    EXPECT_EQ(readText("./save/save02.dat"), newGameSlotText(0)) << "an erased slot starts at reward stage 0";
    // Summary world 0 and map 0 mark the slot as new, although the file just written says world 1
    // map 1.
    EXPECT_EQ(cSaveData::slotWorld[cSaveData::slotSummaryIndex(2)], 0);
    EXPECT_EQ(cSaveData::slotMap[cSaveData::slotSummaryIndex(2)], 0);
    EXPECT_EQ(cVexa::rewardStage, 0);
    // Erasing also resets the live record, so the player now stands at the new-game start.
    EXPECT_EQ(cKobbel::x, 420.0f);
    EXPECT_EQ(cKobbel::y, 1200.0f);
}

// The summary index is not the slot number: slots 1, 2, 0 map to 0, 1, 2. Any other slot gives -1,
// which must not be used to index slotWorld or slotMap.
TEST_F(SaveFiles, SummariesAreKeptInTheOrderSlot1Slot2Slot0) {
    EXPECT_EQ(cSaveData::slotSummaryIndex(1), 0);
    EXPECT_EQ(cSaveData::slotSummaryIndex(2), 1);
    EXPECT_EQ(cSaveData::slotSummaryIndex(0), 2);
    EXPECT_EQ(cSaveData::slotSummaryIndex(3), -1);
    EXPECT_EQ(cSaveData::slotSummaryIndex(-1), -1);
}

// The limit is inclusive: 259.9 earns nothing and exactly 260 does. The achievement is granted by
// saveSlot itself, so it is cleared before each case to keep an earlier success from carrying
// over.
TEST_F(SaveFiles, AchievementSixNeedsEnergyCapacity260OnAnySave) {
    struct Case {
        float maxEnergy;
        int earned;
    } cases[] = {{259.9f, 0}, {260.0f, 1}, {310.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxEnergy);
        cSaveData::resetToNewGame();
        cSaveData::achievements[6] = 0;
        cKobbel::maxEnergy = c.maxEnergy;
        cSaveData::saveSlot();
        // The reset puts the count at 0, so one save must give 1; this also shows that the count
        // goes up in memory and not just in the file.
        EXPECT_EQ(cSaveData::saveCount, 1);
        EXPECT_EQ(cSaveData::achievements[6], c.earned);
    }
}

// These two saves write a fixed map and position in place of the player's own. They also select
// tool 0, add one return item (3 becomes 4) and leave the save count at 10.
TEST_F(SaveFiles, FixedRespawnSavesReloadWhereTheStoryPutsThePlayer) {
    struct Case {
        bool (*save)();
        int world, map;
        float x, y;
        const char* line3;
    } cases[] = {
        {cSaveData::saveAtEnding, 4, 17, 1985.0f, 3970.0f, "1985 3970"},
        {cSaveData::saveAfterExtraBoss, 5, 14, 980.0f, 90.0f, "980 90"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line3);
        fillRecord(0);  // tool 3, 3 return items, 11 saves
        cSaveData::slot = 1;
        c.save();
        auto lines = splitLines(readText("./save/save01.dat"));
        ASSERT_EQ(lines.size(), 205u);
        EXPECT_EQ(lines[0], "10");  // no count increment
        EXPECT_EQ(lines[2], c.line3);
        EXPECT_NE(lines[204].back(), ' ');  // no trailing space
        EXPECT_EQ(cSaveData::slotWorld[cSaveData::slotSummaryIndex(1)], c.world);
        EXPECT_EQ(cSaveData::slotMap[cSaveData::slotSummaryIndex(1)], c.map);

        // The reset clears the fixed values from memory, so what follows can only come from the
        // file.
        cSaveData::resetToNewGame();
        cSaveData::loadSlot();
        EXPECT_EQ(cStageState::startX, c.x);
        EXPECT_EQ(cStageState::startY, c.y);
        EXPECT_EQ(cStageState::world, c.world);
        EXPECT_EQ(cStageState::map, c.map);
        EXPECT_EQ(cKobbel::currentTool, 0);
        // The record was filled with 3 return items, and the save adds one.
        EXPECT_EQ(cSaveData::returnItemCount, 4);
        EXPECT_EQ(cSaveData::saveCount, 10);
    }
}

// Each case replaces one line of a complete slot file and names what the load must make of it.
TEST_F(SaveFiles, LinesAreReadAndKeptInRange) {
    struct Case {
        int line;  // 1-based
        const char* text;
        int maxLife;
        float maxEnergy;
        float startX, startY;
        int tool;
        int world, map;
    } cases[] = {
        // owned-tool flags and every other flag: only 1 counts
        {4, "1 1 1 1 1 1 1 1 1 1 1 2", 6, 130.5f, 1234.5f, 567.25f, 3, 3, 7},
        // world and map outside the game's maps become world 1 map 1
        {6, "9 9", 6, 130.5f, 1234.5f, 567.25f, 3, 1, 1},
        {6, "0 0", 6, 130.5f, 1234.5f, 567.25f, 3, 1, 1},
        {6, "4 21", 6, 130.5f, 1234.5f, 567.25f, 3, 1, 1},
        {6, "-1 3", 6, 130.5f, 1234.5f, 567.25f, 3, 1, 1},
        {6, "0 2", 6, 130.5f, 1234.5f, 567.25f, 3, 0, 2},
        {6, "5 20", 6, 130.5f, 1234.5f, 567.25f, 3, 5, 20},
        // tools outside the tool ids become 20 (none)
        {5, "13", 6, 130.5f, 1234.5f, 567.25f, 20, 3, 7},
        {5, "-1", 6, 130.5f, 1234.5f, 567.25f, 20, 3, 7},
        {5, "12", 6, 130.5f, 1234.5f, 567.25f, 12, 3, 7},
        {5, "20", 6, 130.5f, 1234.5f, 567.25f, 20, 3, 7},
        // capacities the HUD can draw: life 1 to 13, energy 0 to 518, not a number gives 100
        {2, "0 100", 1, 100.0f, 1234.5f, 567.25f, 3, 3, 7},
        {2, "2147483647 100", 13, 100.0f, 1234.5f, 567.25f, 3, 3, 7},
        {2, "13 518", 13, 518.0f, 1234.5f, 567.25f, 3, 3, 7},
        {2, "5 nan", 5, 100.0f, 1234.5f, 567.25f, 3, 3, 7},
        {2, "5 inf", 5, 518.0f, 1234.5f, 567.25f, 3, 3, 7},
        {2, "5 -50", 5, 0.0f, 1234.5f, 567.25f, 3, 3, 7},
        {2, "5 1e30", 5, 518.0f, 1234.5f, 567.25f, 3, 3, 7},
        // a position that is not a finite number becomes the new-game start
        {3, "nan 5", 6, 130.5f, 420.0f, 1200.0f, 3, 3, 7},
        {3, "10 -inf", 6, 130.5f, 420.0f, 1200.0f, 3, 3, 7},
        {3, "-20.5 3e4", 6, 130.5f, -20.5f, 30000.0f, 3, 3, 7},
        // a line that cannot be read leaves the new-game value of its fields
        {2, "x 200", 5, 100.0f, 1234.5f, 567.25f, 3, 3, 7},
        {2, "7", 7, 100.0f, 1234.5f, 567.25f, 3, 3, 7},
        {3, "", 6, 130.5f, 420.0f, 1200.0f, 3, 3, 7},
        {5, "drill", 6, 130.5f, 1234.5f, 567.25f, 20, 3, 7},
    };
    const auto good = savedSlotLines(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
        // Each case starts from the undamaged lines, so no damage adds up from one case to the
        // next.
        auto lines = good;
        // The table counts lines from 1 as a text editor does, the vector from 0.
        lines[c.line - 1] = c.text;
        writeText("./save/save00.dat", joinLines(lines));
        loadSlot0Fresh();
        EXPECT_EQ(cKobbel::maxLife, c.maxLife);
        EXPECT_EQ(cKobbel::maxEnergy, c.maxEnergy);
        EXPECT_EQ(cStageState::startX, c.startX);
        EXPECT_EQ(cStageState::startY, c.startY);
        EXPECT_EQ(cKobbel::currentTool, c.tool);
        EXPECT_EQ(cStageState::world, c.world);
        EXPECT_EQ(cStageState::map, c.map);
        EXPECT_EQ(cKobbel::mushrooms, 4321);  // the lines after it are unaffected
        EXPECT_TRUE(isKnownMap(cStageState::world, cStageState::map));
    }
}

// The 2 in the last place is read as not owned, so any number other than 1 counts as absent and
// does not spoil the flags before it.
TEST_F(SaveFiles, ElevenOnesAndATwoOwnTools0To10) {
    auto lines = savedSlotLines(0);
    lines[3] = "1 1 1 1 1 1 1 1 1 1 1 2";
    writeText("./save/save00.dat", joinLines(lines));
    loadSlot0Fresh();
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(cSaveData::toolOwned[i], 1) << i;
    EXPECT_EQ(cSaveData::toolOwned[11], 0);
}

TEST_F(SaveFiles, FlagLinesCountOnlyOne) {
    struct Case {
        const char* text;
        // The text is read as a full number and compared with 1 before it is narrowed: 257 cut to
        // eight bits would be 1, yet it must give 0. "1x" counts because reading stops at the
        // first character that is no digit.
        uint8_t flag;
    } cases[] = {{"1", 1}, {"0", 0}, {"2", 0}, {"-1", 0}, {"255", 0}, {"257", 0}, {" 1", 1}, {"1x", 1}};
    const auto good = savedSlotLines(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto lines = good;
        // The index is the number of lines before each block: 9 header lines, then 20 energy-ups
        // (29), 60 keys (89), 60 doors (149), and 40 UFOs with 5 single lines (194).
        lines[9] = c.text;    // energy-up 0
        lines[29] = c.text;   // key 0
        lines[89] = c.text;   // door 0
        lines[149] = c.text;  // UFO 0
        lines[194] = c.text;  // story flag 0
        writeText("./save/save00.dat", joinLines(lines));
        loadSlot0Fresh();
        EXPECT_EQ(cSaveData::energyUpTaken[0], c.flag);
        EXPECT_EQ(cSaveData::keyTaken[0], c.flag);
        EXPECT_EQ(cSaveData::doorOpened[0], c.flag);
        EXPECT_EQ(cSaveData::ufoTaken[0], c.flag);
        EXPECT_EQ(cSaveData::eventFlags[0], c.flag);
    }
}

// The mushroom count (line 8) is kept to what play can reach, 0 to 9999, as the HUD shows it.
TEST_F(SaveFiles, MushroomCountIsKeptFrom0To9999) {
    struct Case {
        const char* text;
        // Both ends are clamped and not rejected: 10000 becomes 9999 and -1 becomes 0, while a
        // value in range such as 17 passes unchanged.
        int mushrooms;
    } cases[] = {{"2147483647", 9999}, {"-2147483647", 0}, {"10000", 9999}, {"9999", 9999},
                 {"-1", 0},         {"0", 0},           {"17", 17}};
    const auto good = savedSlotLines(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto lines = good;
        lines[7] = c.text;
        writeText("./save/save00.dat", joinLines(lines));
        loadSlot0Fresh();
        EXPECT_EQ(cKobbel::mushrooms, c.mushrooms);
        EXPECT_EQ(cKobbel::maxLife, 6) << "the lines before it are unaffected";
    }
}

TEST_F(SaveFiles, VolumesAreKeptFrom0To100) {
    struct Case {
        const char* line;
        // Each volume is clamped by itself, so "150 -5" gives 100 and 0. With just "55" on the
        // line the second volume keeps its default of 70.
        int bgm, se;
    } cases[] = {{"150 -5", 100, 0}, {"-2147483648 2147483647", 0, 100}, {"0 100", 0, 100}, {"55", 55, 70}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        writeText("./save/globalsave.dat", std::string("1\n") + c.line + "\n12\n0\n");
        cSaveData::loadGlobal();
        EXPECT_EQ(cSaveData::bgmVolume, c.bgm);
        EXPECT_EQ(cSaveData::seVolume, c.se);
        // The line after the volumes is still read as its own, even when the volume line was
        // short.
        EXPECT_EQ(cSaveData::playSeconds, 12);
    }
}

// The load behaves as if it began with a new game and then took over each line it finds, so a cut
// file never mixes in values from the slot played before.
TEST_F(SaveFiles, TruncatedFileIsANewGamePlusTheLinesItHas) {
    const auto full = savedSlotLines(0);
    struct Case {
        size_t lines;
        int saveCount, maxLife, mushrooms, returnItems;
        // In the full file this flag is 1, and it is 1 in memory before each load as well, so the
        // 0 expected in all cases shows that the missing last line falls back to a new game.
        uint8_t lastExtraTool;
    } cases[] = {
        {0, 0, 5, 0, 0, 0},          // an empty file
        {1, 11, 5, 0, 0, 0},         // only the save count
        {8, 11, 6, 4321, 0, 0},      // through the mushrooms
        {192, 11, 6, 4321, 3, 0},    // through the return items
        {204, 11, 6, 4321, 3, 0},    // all but the last line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        std::vector<std::string> part(full.begin(), full.begin() + c.lines);
        writeText("./save/save00.dat", joinLines(part));
        loadSlot0Fresh();  // the record holds another slot's values before the load
        EXPECT_EQ(cSaveData::saveCount, c.saveCount);
        EXPECT_EQ(cKobbel::maxLife, c.maxLife);
        EXPECT_EQ(cKobbel::mushrooms, c.mushrooms);
        EXPECT_EQ(cSaveData::returnItemCount, c.returnItems);
        EXPECT_EQ(cSaveData::extraToolOwned[11], c.lastExtraTool);
        if (c.lines < 6) {
            EXPECT_EQ(cStageState::world, 1);
            EXPECT_EQ(cStageState::map, 1);
        }
        if (c.lines < 190) {
            for (int i = 0; i < 5; ++i) EXPECT_EQ(cSaveData::keyCount[i], 0);
        }
    }
}

// The record is filled with another game first, so each check below shows that loadSlot resets a
// field and does not just leave it alone when the file is absent.
TEST_F(SaveFiles, MissingSlotFileIsANewGame) {
    fillRecord(2);
    cSaveData::slot = 1;
    cSaveData::loadSlot();
    EXPECT_EQ(cSaveData::saveCount, 0);
    EXPECT_EQ(cKobbel::maxLife, 5);
    EXPECT_EQ(cKobbel::maxEnergy, 100.0f);
    EXPECT_EQ(cKobbel::currentTool, 20);
    EXPECT_EQ(cStageState::world, 1);
    EXPECT_EQ(cStageState::map, 1);
    EXPECT_EQ(cStageState::startX, 420.0f);
    EXPECT_EQ(cStageState::startY, 1200.0f);
    EXPECT_EQ(cKobbel::mushrooms, 0);
    EXPECT_EQ(cSaveData::keyTaken[0], 0);
    EXPECT_EQ(cVexa::rewardStage, 0);  // a new game starts the collector afresh
}

// A line longer than the reader keeps must be consumed to its end; otherwise its rest would be
// taken for the next line and every later field would move. The 63 spaces before the 5 show how
// much is kept: the 5 is already outside.
TEST_F(SaveFiles, LongLineDoesNotShiftTheLinesAfterIt) {
    struct Case {
        int line;
        std::string text;
    } cases[] = {
        {1, "7" + std::string(200, ' ') + "9"},
        {1, std::string(63, ' ') + "5"},  // the number lies past what is kept: the line reads as nothing
        {4, "1 1 1 1 1 1 1 1 1 1 1 1" + std::string(100, ' ') + "0 0 0"},
        {100, std::string(5000, '1')},
    };
    const auto good = savedSlotLines(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto lines = good;
        lines[c.line - 1] = c.text;
        writeText("./save/save00.dat", joinLines(lines));
        loadSlot0Fresh();
        // Three outcomes: the line starting with 7 gives 7, the line of spaces reads as nothing
        // and gives the new-game 0, and cases that damage another line keep the saved 11.
        EXPECT_EQ(cSaveData::saveCount, c.line == 1 ? (c.text[0] == '7' ? 7 : 0) : 11);
        EXPECT_EQ(cKobbel::maxLife, 6);
        EXPECT_EQ(cKobbel::mushrooms, 4321);
        EXPECT_EQ(cSaveData::returnItemCount, 3);
        // These flags are on the very last line, so they are the first to go wrong if any line
        // before them was split in two.
        for (int i = 0; i < 12; ++i) EXPECT_EQ(cSaveData::extraToolOwned[i], flagAt(i, 1));
    }
}

// The carriage return ends up at the end of every line read and must not disturb the last value on
// it, whether number or flag.
TEST_F(SaveFiles, CarriageReturnLineEndsLoadTheSame) {
    const auto lines = savedSlotLines(2);
    std::string text;
    for (const auto& l : lines) text += l + "\r\n";
    writeText("./save/save00.dat", text);
    fillRecord(4);
    cSaveData::slot = 0;
    cSaveData::loadSlot();
    expectRecord(2);
}

// The note depends on the slot's summary and the stage's world as they are when loadSlot is
// called: 1 against 3 is a change, 3 against 3 is not. In the third case both are 0 while the file
// says world 3, and that alone is no change.
TEST_F(SaveFiles, LoadNotesAWorldChangeBySummary) {
    struct Case {
        int slot;  // slot 0 has a file saved in world 3, slot 1 none
        int summaryWorld, stageWorld;
        uint8_t changed;
        int world;
    } cases[] = {
        {0, 3, 3, 0, 3}, {0, 1, 3, 1, 3}, {0, 0, 0, 0, 3},
        // a missing file is a new game, and the new game notes no change
        {1, 3, 2, 0, 1}, {1, 0, 3, 0, 1},
    };
    // Called for its file: slot 0 now has one saved in world 3, and slot 1 still has none.
    savedSlotLines(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " summary " << c.summaryWorld << " stage "
                                        << c.stageWorld);
        cSaveData::slot = c.slot;
        cSaveData::slotWorld[cSaveData::slotSummaryIndex(c.slot)] = c.summaryWorld;
        cStageState::world = c.stageWorld;
        cSaveData::loadSlot();
        EXPECT_EQ(cSaveData::worldChanged, c.changed);
        EXPECT_EQ(cStageState::world, c.world);
    }
}

TEST_F(SaveFiles, SlotHeadersFillTheSummariesAndCounters) {
    fillRecord(0);
    cStageState::world = 2;
    cStageState::map = 5;
    cSaveData::slot = 0;
    cSaveData::saveSlot();
    fillRecord(1);
    cVexa::rewardStage = 5;
    cStageState::world = 4;
    cStageState::map = 12;
    cSaveData::slot = 2;
    cSaveData::saveSlot();

    // 77 and 88 are markers that no save here writes, so an entry that still holds them was left
    // alone. The loop covers all three entries, so the summary order does not matter.
    for (int s = 0; s < 3; ++s) {
        cSaveData::slotWorld[s] = 77;
        cSaveData::slotMap[s] = 88;
    }
    // Cleared so that the counters below must come from the files.
    cSaveData::saveCount = cSaveData::returnItemCount = cSaveData::healItemCount = cVexa::rewardStage = 0;
    cTitleScreen::ufoRewardsComplete = 0;
    cSaveData::readSlotHeaders();
    EXPECT_EQ(cSaveData::slotWorld[cSaveData::slotSummaryIndex(0)], 2);
    EXPECT_EQ(cSaveData::slotMap[cSaveData::slotSummaryIndex(0)], 5);
    EXPECT_EQ(cSaveData::slotWorld[cSaveData::slotSummaryIndex(1)], 77);  // no file: left as it was
    EXPECT_EQ(cSaveData::slotMap[cSaveData::slotSummaryIndex(1)], 88);
    EXPECT_EQ(cSaveData::slotWorld[cSaveData::slotSummaryIndex(2)], 4);
    EXPECT_EQ(cSaveData::slotMap[cSaveData::slotSummaryIndex(2)], 12);
    // The counters are those of the last file read.
    EXPECT_EQ(cSaveData::saveCount, 12);
    // Slot 2 was filled with seed 1, giving 4 return items and 9 heal items; slot 0's file holds 3
    // and 8. Reading the headers thus overwrites these live counters, and code that needs the
    // current ones must load its slot afterwards.
    EXPECT_EQ(cSaveData::returnItemCount, 4);
    EXPECT_EQ(cSaveData::healItemCount, 9);
    EXPECT_EQ(cVexa::rewardStage, 5);
    // Follows from the reward stage of 5 in the last file read.
    EXPECT_EQ(cTitleScreen::ufoRewardsComplete, 1);
}

// Saves go to a file with ".tmp" added to its name, which then replaces the real one. A directory
// of that name makes the first step fail, and the old file must not have been touched by then.
TEST_F(SaveFiles, FailedWriteKeepsTheOldFile) {
    savedSlotLines(0);
    cSaveData::saveGlobal();
    const std::string oldSlot = readText("./save/save00.dat");
    const std::string oldGlobal = readText("./save/globalsave.dat");
    // Nothing can be created where the temporary files go.
    fs::create_directory("./save/save00.dat.tmp");
    fs::create_directory("./save/globalsave.dat.tmp");
    fillRecord(2);
    cSaveData::saveSlot();
    cSaveData::bgmVolume = 3;
    cSaveData::saveGlobal();
    EXPECT_EQ(readText("./save/save00.dat"), oldSlot);
    EXPECT_EQ(readText("./save/globalsave.dat"), oldGlobal);
}

// A save that cannot be written keeps what was there, says so in the log and on standard error,
// and tells its caller, so that no panel can claim the game was saved.
TEST_F(SaveFiles, SaveThatCannotBeWrittenKeepsTheOldAndSaysSo) {
    struct Case {
        const char* name;
        void (*block)();
        const char* kept;  // a file that must be left as it was
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointers in Case.
    // Each one blocks the save folder in a different way, and the loop removes ./save before the
    // next.
    const Case cases[] = {
        {"save is a file", [] { writeText("./save", "not a folder\n"); }, "./save"},
        {"save links to nowhere", [] { fs::create_directory_symlink("gone/away", "save"); }, nullptr},
        {"the new file cannot be made",
         [] {
             savedSlotLines(0);
             fs::create_directory("./save/save00.dat.tmp");
             fs::create_directory("./save/save01.dat.tmp");
             fs::create_directory("./save/globalsave.dat.tmp");
         },
         "./save/save00.dat"},
    };
    // The same message in two encodings: the log is searched for it in the encoding of ordinary
    // string literals, standard error for it in UTF-8. The cast is needed where u8 literals are
    // made of char8_t.
    const std::string notSaved = "セーブできませんでした";
    const std::string notSavedUtf8 = reinterpret_cast<const char*>(u8"セーブできませんでした");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all("./save", ec);
        fs::remove("./save", ec);
        c.block();
        // Read after the block is in place and before any save, so it is the state that the
        // failing saves must preserve. The dangling link has no file to compare.
        const std::string before = c.kept ? readText(c.kept) : std::string();
        ASSERT_TRUE(HtmlLog::Open("log.html", "save test"));
        testing::internal::CaptureStderr();
        fillRecord(3);
        cSaveData::slot = 0;
        EXPECT_FALSE(cSaveData::saveSlot());
        cSaveData::slot = 1;
        EXPECT_FALSE(cSaveData::saveAtEnding());
        EXPECT_FALSE(cSaveData::eraseSlot(1));
        EXPECT_FALSE(cSaveData::saveGlobal());
        const std::string errors = testing::internal::GetCapturedStderr();
        // The log is closed before it is read, so that everything written to it is in the file.
        HtmlLog::Close();
        const std::string log = readText("log.html");
        if (c.kept) {
            EXPECT_EQ(readText(c.kept), before);
        }
        // Four calls failed but they name three files: saveSlot used slot 0, while saveAtEnding
        // and eraseSlot both went to slot 1.
        for (const char* file : {"./save/save00.dat", "./save/save01.dat", "./save/globalsave.dat"}) {
            EXPECT_NE(errors.find(notSavedUtf8 + ": " + file), std::string::npos) << errors;
            EXPECT_NE(log.find(notSaved + ": " + file), std::string::npos) << file;
        }
    }
    // Once the folder takes files again, the same calls save and say nothing.
    fs::remove_all("./save");
    // The blocked folder is gone, so these calls have to create ./save again themselves. Empty
    // standard error shows that a good save prints no message.
    testing::internal::CaptureStderr();
    cSaveData::slot = 0;
    EXPECT_TRUE(cSaveData::saveSlot());
    EXPECT_TRUE(cSaveData::saveAtEnding());
    EXPECT_TRUE(cSaveData::eraseSlot(1));
    EXPECT_TRUE(cSaveData::saveGlobal());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SaveFiles, WritesLeaveNoTemporaryFiles) {
    savedSlotLines(0);
    cSaveData::saveSlot();
    cSaveData::eraseSlot(1);
    cSaveData::saveAtEnding();
    cSaveData::saveGlobal();
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator("./save")) names.push_back(e.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"globalsave.dat", "save00.dat", "save01.dat"}));
}

// A writer killed at any moment leaves either the file it replaced or the complete new one.
TEST_F(SaveFiles, KilledWriterLeavesOldOrNewCompleteFile) {
    // Gives the first child a complete file to replace and keeps its lines as the reference for
    // every later version. The save count in memory is now 11, the starting point of lastCount.
    const auto first = savedSlotLines(0);
    ASSERT_EQ(first.size(), 205u);
    std::mt19937 rng(20240611);
    // Up to 3 milliseconds, so that over the rounds the kill lands at different points of a save.
    // The fixed seed repeats the same delays in every run, though not the same timing of the
    // child.
    std::uniform_int_distribution<int> delayMicros(0, 3000);
    int lastCount = cSaveData::saveCount;
    for (int round = 0; round < 200; ++round) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        // The child inherits this and continues from the count on disk. What it changes later
        // stays in its own copy of the memory, so the parent must set the count anew each round.
        cSaveData::saveCount = lastCount;
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            bool told = false;
            // The child leaves this loop only by being killed, so it does not run on into the rest
            // of the test or into gtest's own reporting.
            for (;;) {
                // Line 1 (count), 8 (mushrooms) and 9 (UFOs) carry the same number in each version.
                cKobbel::mushrooms = cKobbel::ufoCount = cSaveData::saveCount + 1;
                // Raises the count by one and writes it, which makes it equal to the mushroom and
                // UFO numbers set just before.
                cSaveData::saveSlot();
                if (!told) {
                    told = write(ready[1], "x", 1) == 1;
                    close(ready[1]);
                }
            }
        }
        // The parent must give up its own write end: if the child died early, read would otherwise
        // wait for ever instead of returning 0.
        close(ready[1]);
        char byte;
        const bool saved = read(ready[0], &byte, 1) == 1;  // at least one complete save
        close(ready[0]);
        if (saved) usleep(delayMicros(rng));
        // SIGKILL cannot be caught, so the child gets no chance to finish or tidy up. It may leave
        // a partial temporary file, which the next round's saves have to get past.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Checked only after the child has been killed and reaped, so a failure here leaves no
        // writer running.
        ASSERT_TRUE(saved) << "round " << round;

        const std::string text = readText("./save/save00.dat");
        auto lines = splitLines(text);
        ASSERT_EQ(lines.size(), 205u) << "round " << round;
        // The last line of a saveSlot file ends with a space and a newline, so finding both shows
        // the file was written to its very end.
        ASSERT_EQ(text.substr(text.size() - 2), " \n") << "round " << round;
        const int count = std::atoi(lines[0].c_str());
        ASSERT_EQ(lines[7], lines[0]) << "round " << round;
        ASSERT_EQ(lines[8], lines[0]) << "round " << round;
        for (size_t i = 1; i < lines.size(); ++i) {
            if (i == 7 || i == 8) continue;
            ASSERT_EQ(lines[i], first[i]) << "round " << round << " line " << i + 1;
        }
        // The parent waited for one finished save before the kill, so the count on disk must have
        // grown. The old file coming back would fail here.
        ASSERT_GT(count, lastCount) << "round " << round;
        lastCount = count;
    }
}

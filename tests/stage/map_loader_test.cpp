// The object-file grammar, the tile tokens, the log and the switch states of a map load.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/map_test_files.h"
#include "objects/enemy_base.h"
#include "stage/game_scene.h"
#include "stage/factories.h"
#include "stage/map_base.h"
#include "stage/map_hit_object.h"
#include "stage/map_loader.h"
#include "stage/object_manager.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "story/event_base.h"
#include "story/vimmel.h"

namespace {

// These tests load into a bare cMapBase set up as map 2_5 and call loadMapData directly, so the
// effects of the files are seen without the map table or a fade. The files each test writes must
// carry the same pair, or the load would not find them.
class MapLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerMapTestClasses();
        cStageState::world = 2;
        cStageState::map = 5;
        currentMap = new cMapBase();
    }
    // Stage objects go first, then whatever waits in the deferred deletes, and the map last.
    // Nulling currentMap keeps a later test from reaching the freed map.
    void TearDown() override {
        cObjectManager::deleteStageLists();
        cObjectManager::flushDeferredDeletes();
        delete currentMap;
        currentMap = nullptr;
    }
};

// Every kind of line the object file can hold, with CR LF ends and no final line end.
const char kFixture[] =
    "# header comes next\r\n"
    " indented lines are comments\n"
    "\n"
    "32 24\r\n"
    "100 200 501 3 0 7\r\n"
    "# a comment between objects\n"
    "100 200 1 4 1.5 0\n"
    "\r\n"
    "300.25 420\n"
    "   \n"
    "\t500 60 1 2 -0.5 9";

}  // namespace

// The first line that is neither blank nor a comment is the header, here 32 24. Each object line
// after it makes one object, and lines of blanks alone make none, so the fixture yields one event
// and three enemies.
TEST_F(MapLoaderTest, GrammarCreatesTheObjectsAndLogsEachLine) {
    MapDataFolder folder("grammar");
    folder.writeObjectFile(2, 5, kFixture);
    cStageState::loadMapData();

    // The log shows the coordinates as the file gives them, before any placing offset, and the
    // short line appears with the values it inherited.
    EXPECT_EQ(folder.readLog(),
              "Event Create! 100.000000 200.000000 501 3 0.000000 7\n"
              "Enemy Create! 100.000000 200.000000 1 4 1.500000 0\n"
              "Enemy Create! 300.250000 420.000000 1 4 1.500000 0\n"
              "Enemy Create! 500.000000 60.000000 1 2 -0.500000 9\n");

    ASSERT_EQ(cObjectManager::events.size(), 1u);
    const cEventObjectBase* door = cObjectManager::events[0];
    // The event lands 40 left of and 20 above its file position: 100, 200 becomes 60, 180. Its
    // fourth field goes to param and its sixth to param2, while for an enemy the same fields fill
    // state and param.
    EXPECT_EQ(door->x, 60.0f);
    EXPECT_EQ(door->y, 180.0f);
    EXPECT_EQ(door->param, 3);
    EXPECT_EQ(door->param2, 7);

    struct Expect {
        float x, y, vx;
        int state, param;
    };
    // Enemies land 40 left and 40 up on whole coordinates: 300.25 - 40 = 260.25 is stored as 260,
    // and 420 - 40 = 380.
    const Expect expected[] = {
        {60, 160, 1.5f, 4, 0},      // the line of the example
        {260, 380, 1.5f, 4, 0},     // a short line keeps code, state, vx and param of the previous one
        {460, 20, -0.5f, 2, 9},     // a tab-led line is an object line
    };
    ASSERT_EQ(cObjectManager::stageObjects.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const cEnemyObjectBase* o = cObjectManager::stageObjects[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(o->x, expected[i].x);
        EXPECT_EQ(o->y, expected[i].y);
        EXPECT_EQ(o->vx, expected[i].vx);
        EXPECT_EQ(o->state, expected[i].state);
        EXPECT_EQ(o->param, expected[i].param);
    }
    // The header counts tiles of 40 units: 32 * 40 = 1280 and 24 * 40 = 960.
    EXPECT_EQ(currentMap->width, 1280.0f);
    EXPECT_EQ(currentMap->height, 960.0f);
    EXPECT_EQ(cStageState::lineCounter, 0);
}

namespace {
// An enemy that notes, as it is made, how much of the log has reached the disk.
std::vector<std::uintmax_t> logSizesSeen;
struct LogWatcher : cEnemyObjectBase {
    // The constructor runs inside the load, once per object line, which makes it a probe for the
    // state of the log at that moment.
    LogWatcher() {
        std::error_code ec;
        const std::uintmax_t size = std::filesystem::file_size(kMapLogPath, ec);
        // The error_code form does not throw when the file is absent. The -1 stands for that case,
        // so the zeros expected later mean a log that exists and is still empty, not one that has
        // yet to be created.
        logSizesSeen.push_back(ec ? static_cast<std::uintmax_t>(-1) : size);
    }
};
}  // namespace

// The log of a long map goes out in one write when the objects are made, byte for byte the
// lines it always had; while the map loads nothing of it has reached the file.
TEST_F(MapLoaderTest, LogIsWrittenOnceTheObjectsAreMade) {
    registerEnemyClass(2, [] { return static_cast<cEnemyObjectBase*>(new LogWatcher()); });
    MapDataFolder folder("log_once");
    std::string file = "32 24\n";
    std::string log;
    // The 2000 lines make about 100 kB of log, more than a usual stream buffer holds, so a log
    // written line by line through such a buffer would show a size above zero partway. For i = 3
    // the object line is "43 80 2 3 0.25 3" and its log line "Enemy Create! 43.000000 80.000000 2
    // 3 0.250000 3".
    for (int i = 0; i < 2000; ++i) {
        file += std::to_string(40 + i) + " 80 2 " + std::to_string(i % 7) + " 0.25 " + std::to_string(i) + "\n";
        log += "Enemy Create! " + std::to_string(40 + i) + ".000000 80.000000 2 " + std::to_string(i % 7) +
               " 0.250000 " + std::to_string(i) + "\n";
    }
    folder.writeObjectFile(2, 5, file);
    // The vector is a global, so sizes from an earlier run of this test in the same process would
    // otherwise be counted again.
    logSizesSeen.clear();
    cStageState::loadMapData();
    ASSERT_EQ(logSizesSeen.size(), 2000u);
    EXPECT_EQ(logSizesSeen, std::vector<std::uintmax_t>(2000, 0));
    EXPECT_EQ(folder.readLog(), log);
}

TEST_F(MapLoaderTest, LoadClearsTheBossAndTraderFlags) {
    MapDataFolder folder("flags");
    folder.writeObjectFile(2, 5, "32 24\n");
    // All three flags start out nonzero, so the zeros checked afterwards must come from the load.
    cGameScene::bossActive = 1;
    cGameScene::bossPhase = 3;
    cVimmel::shown = 1;
    cStageState::loadMapData();
    EXPECT_EQ(cGameScene::bossActive, 0);
    EXPECT_EQ(cGameScene::bossPhase, 0);
    EXPECT_EQ(cVimmel::shown, 0);
}

TEST(MapObjectFile, LinesAndHeaders) {
    struct Case {
        const char* name;
        const char* text;
        bool usable;
        size_t lines;
    };
    // The size check and the object lines are independent: a header with zero width is unusable,
    // yet the line after it is still collected. A first line without numbers is still consumed as
    // the header, which is why "size" leaves one object line and not two. 1000 by 1000 is
    // accepted; 100000 by 100000 is refused.
    const Case cases[] = {
        {"a final line end creates the last object once", "32 24\n1 1 1 1 1 1\n", true, 1},
        {"a line with no field creates nothing again", "32 24\n1 1 1 1 1 1\nxyz\n", true, 1},
        {"zero width", "0 24\n1 1 1 1 1 1\n", false, 1},
        {"negative height", "32 -3\n", false, 0},
        {"absurd size", "100000 100000\n", false, 0},
        {"largest size", "1000 1000\n", true, 0},
        {"header without numbers", "size\n1 1 1 1 1 1\n", false, 1},
        {"only comments", "# nothing\n # at all\n", false, 0},
        {"empty file", "", false, 0},
    };
    for (const Case& c : cases) {
        // A fresh result for each row, so nothing carries over from the previous text.
        MapObjectFile f;
        parseObjectFile(c.text, f);
        EXPECT_EQ(f.sizeUsable(), c.usable) << c.name;
        EXPECT_EQ(f.lines.size(), c.lines) << c.name;
    }
}

TEST(MapObjectFile, ZeroByteEndsTheLineForItsFields) {
    MapObjectFile f;
    // The length of 18 is given because building the string from the literal alone would stop at
    // the zero byte, and the rest of the line would never reach the parser.
    parseObjectFile(std::string("32 24\n5 6 \0 1 1 1\n", 18), f);
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.lines[0].x, 5.0f);
    EXPECT_EQ(f.lines[0].y, 6.0f);
    // The 1 after the zero byte is not read. This is the first object line, so there is no earlier
    // code to inherit and the field stays 0.
    EXPECT_EQ(f.lines[0].code, 0);
}

TEST(MapTileFile, Tokens) {
    struct Case {
        const char* name;
        std::string text;
        int w, h;
        std::vector<MapTileCell> cells;
    };
    // Tokens fill the grid row by row: token n, counted from 0, goes to column n % w and row n /
    // w. Zeros, words and codes past 106 make no cell but still use up their place. In "0 0 5"
    // with width 2, the 5 is token 2 and lands in column 0, row 1.
    const Case cases[] = {
        {"leading zeros", "007 0\n0 0", 2, 2, {{0, 0, 7}}},
        {"a word counts as empty", "abc 3\n", 2, 2, {{1, 0, 3}}},
        {"a number past the codes makes nothing", "107 106 0 1", 2, 2, {{1, 0, 106}, {1, 1, 1}}},
        {"tabs and line structure do not matter", "1\t2\n\n3\r\n4", 2, 2, {{0, 0, 1}, {1, 0, 2}, {0, 1, 3}, {1, 1, 4}}},
        {"a file that ends early", "0 0 5", 2, 3, {{0, 1, 5}}},
        {"tokens past row H are not read", "1 1 1 1 9 9", 2, 2, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}}},
        {"the text ends at its first zero byte", std::string("2 2\0 2 2", 8), 2, 2, {{0, 0, 2}, {1, 0, 2}}},
        {"zero width makes no tiles", "1 1 1", 0, 2, {}},
        {"negative height makes no tiles", "1 1 1", 3, -1, {}},
        {"absurd size makes no tiles", "1", 5000, 5000, {}},
    };
    for (const Case& c : cases) {
        std::vector<MapTileCell> got;
        parseTileFile(c.text, c.w, c.h, got);
        // Asserted and not merely expected, because the loop indexes both lists by the size of
        // one.
        ASSERT_EQ(got.size(), c.cells.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].column, c.cells[i].column) << c.name << " " << i;
            EXPECT_EQ(got[i].row, c.cells[i].row) << c.name << " " << i;
            EXPECT_EQ(got[i].code, c.cells[i].code) << c.name << " " << i;
        }
    }
}

TEST_F(MapLoaderTest, HeaderShapesTheMapAndTheTileGrid) {
    MapDataFolder folder("grid");
    folder.writeObjectFile(2, 5, "32 24\n");
    std::string tiles;
    for (int row = 0; row < 24; ++row) {
        // Only the two opposite corners hold a tile, so their positions show that the header's 32
        // columns set the row length. A wrong width would move the second tile.
        for (int col = 0; col < 32; ++col) tiles += (row == 0 && col == 0) ? "1 " : (row == 23 && col == 31 ? "6 " : "0 ");
        tiles += "\n";
    }
    tiles += "1 1 1 1\n";  // past row 24: not read
    folder.writeTileFile(2, 5, tiles);
    cStageState::loadMapData();

    EXPECT_EQ(currentMap->width, 1280.0f);
    EXPECT_EQ(currentMap->height, 960.0f);
    ASSERT_EQ(cObjectManager::mapHitObjects.size(), 2u);
    EXPECT_EQ(cObjectManager::mapHitObjects[0]->x, -20.0f);
    EXPECT_EQ(cObjectManager::mapHitObjects[0]->y, -20.0f);
    // A tile sits at 40 times its column or row, less 20. Column 31 gives 1240 - 20 = 1220, row 23
    // gives 920 - 20 = 900, and column 0 gives -20.
    EXPECT_EQ(cObjectManager::mapHitObjects[1]->x, 40.0f * 31 - 20.0f);
    EXPECT_EQ(cObjectManager::mapHitObjects[1]->y, 40.0f * 23 - 20.0f);
}

TEST_F(MapLoaderTest, UnusableHeaderKeepsTheMapSizeAndMakesNoTiles) {
    MapDataFolder folder("badheader");
    folder.writeObjectFile(2, 5, "0 0\n100 200 1 4 1.5 0\n");
    folder.writeTileFile(2, 5, "1 1 1 1\n");
    // Set away from the default, so the check below can tell a width that was kept from one that
    // was reset to 1280.
    currentMap->width = 2000.0f;
    cStageState::loadMapData();
    EXPECT_EQ(currentMap->width, 2000.0f);
    EXPECT_EQ(currentMap->height, 960.0f);
    // The tile file exists, but without a usable size there is no grid to lay its tokens out in.
    // The object line does not depend on the size and still makes its enemy.
    EXPECT_TRUE(cObjectManager::mapHitObjects.empty());
    EXPECT_EQ(cObjectManager::stageObjects.size(), 1u);
}

TEST_F(MapLoaderTest, MissingFilesCreateNothingAndKeepTheDefaultSize) {
    MapDataFolder folder("missing");
    cStageState::loadMapData();
    EXPECT_TRUE(cObjectManager::stageObjects.empty());
    EXPECT_TRUE(cObjectManager::mapHitObjects.empty());
    // With no header to read, the width the cMapBase was built with stands.
    EXPECT_EQ(currentMap->width, 1280.0f);
    EXPECT_EQ(folder.readLog(), "");
}

TEST_F(MapLoaderTest, SwitchStatesOnTilesAndSwitchBlocks) {
    MapDataFolder folder("switches");
    // Switch blocks of the three colours, and the switch tiles 40, 42, 44 and 41 (a kind-40 tile).
    folder.writeObjectFile(2, 5, "4 1\n100 100 10 0 0 0\n200 100 12 0 0 0\n300 100 14 0 0 0\n400 100 1 0 0 0\n");
    folder.writeTileFile(2, 5, "40 42 44 41\n");
    struct Case {
        int states[3];
        int blockState[3];
        int chip[4];
        int solid[4];
    };
    // Each switch drives one block and one pair of tiles. A block's state is 10 plus the switch
    // value. A tile takes the even code of its pair when the switch is 0 and the odd one when it
    // is 1, whichever the file named: with the first switch off, both 40 and 41 end up as 40. Odd
    // codes are solid and even ones hidden.
    const Case cases[] = {
        {{1, 0, 0}, {11, 10, 10}, {41, 42, 44, 41}, {1, 0, 0, 1}},
        {{0, 1, 1}, {10, 11, 11}, {40, 43, 45, 40}, {0, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        // The switches must be set before the load, which is when blocks and tiles take their
        // state from them.
        for (int i = 0; i < 3; ++i) cSaveData::switchState[i] = c.states[i];
        // Each load starts from empty lists, so indexes 0 to 3 belong to this row's objects and
        // tiles.
        cObjectManager::deleteStageLists();
        cStageState::loadMapData();
        ASSERT_EQ(cObjectManager::stageObjects.size(), 4u);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(cObjectManager::stageObjects[i]->state, c.blockState[i]) << i;
        EXPECT_EQ(cObjectManager::stageObjects[3]->state, 0) << "other objects keep their state";
        ASSERT_EQ(cObjectManager::mapHitObjects.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            const cMapHitObjectBase* t = cObjectManager::mapHitObjects[i];
            EXPECT_EQ(t->chip, c.chip[i]) << i;
            EXPECT_EQ(t->solid, c.solid[i]) << i;
            EXPECT_EQ(t->hidden, c.solid[i] ? 0 : 1) << i;
        }
    }
}

TEST(ReadWholeFile, GivesBytesAndSizeOrNothing) {
    MapDataFolder folder("whole");
    // The zero byte in the middle shows that the file is read as raw bytes by its size, not as
    // text ending at the first zero.
    folder.writeTileFile(1, 1, std::string("a\0b", 3));
    // The buffer and the size start with leftovers, so success must replace them. The failing read
    // at the end must likewise clear the three bytes of the successful one, so a caller never
    // finds old data.
    std::vector<uint8_t> buffer{1, 2};
    size_t size = 99;
    EXPECT_TRUE(readWholeFile("./data/mapdata/1_1Map.dat", buffer, size));
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(buffer, (std::vector<uint8_t>{'a', 0, 'b'}));
    EXPECT_TRUE(readWholeFile("./DATA/MapData/1_1map.DAT", buffer, size)) << "found whatever the case";
    EXPECT_FALSE(readWholeFile("./data/mapdata/9_9Map.dat", buffer, size));
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(buffer.empty());
}

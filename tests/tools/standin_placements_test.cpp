// The stand-in generator's placement files: a room's `exits` line decides where its exits begin
// and which come first, a column or x written R-N follows the room's right wall, and a malformed
// line stops the generator with the file, the line and what is wrong.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/standin_scratch.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGenerator = fs::path(MOSSCART_BINARY_DIR) / "tools" / "standin" / "mosscart_standin";

// The generator run with one placement file of the given text; its exit status, what it said.
int generate(const fs::path& root, const std::string& placements, std::string* said) {
    fs::create_directories(root / "placements");
    std::ofstream(root / "placements" / "test.txt") << placements;
    const fs::path log = root / "said.txt";
    const std::string cmd = "\"" + kGenerator.string() + "\" --placements \"" + (root / "placements").string() +
                            "\" \"" + (root / "out").string() + "\" > \"" + log.string() + "\" 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    *said = text.str();
    return status;
}

std::vector<std::vector<std::string>> lines(const fs::path& file) {
    std::vector<std::vector<std::string>> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string s; fields >> s;) f.push_back(s);
        out.push_back(f);
    }
    return out;
}

}  // namespace

TEST(StandinPlacements, MalformedExitsAndRightEdgeLinesStopTheGeneratorWithTheLine) {
    const char* bad[] = {
        "1_3 tile R-x 20 1",             // not a number
        "1_3 tile R5 20 1",              // from the right edge needs a minus
        "1_3 obj R+40 500 100 0 0 0",    // likewise for an x
        "1_3 exits",                     // no column
        "1_3 exits -1",                  // a column below 0
        "1_3 exits 40 band",             // an exit without its id
        "1_3 exits 40 lift:3",           // no such kind of exit
        "1_3 exits 40 band:3x",          // an id that is not a number
    };
    int n = 0;
    for (const char* line : bad) {
        SCOPED_TRACE(line);
        const fs::path root = standin_test::scratch("placements_bad_" + std::to_string(n++));
        std::string said;
        EXPECT_NE(generate(root, std::string("# a comment\n") + line + "\n", &said), 0);
        EXPECT_NE(said.find("test.txt:2: "), std::string::npos) << said;
    }
}

TEST(StandinPlacements, ExitsBeginAtTheirColumnInTheNamedOrderAndRightEdgeCellsFollowTheWall) {
    const fs::path root = standin_test::scratch("placements_exits");
    std::string said;
    ASSERT_EQ(generate(root,
                       "1_3 exits 40 pit:1 band:9\n"
                       "1_3 tile R-3 20 1\n"
                       "1_3 obj R-100 500 100 0 0 0\n",
                       &said),
              0)
        << said;
    const auto objects = lines(root / "out" / "data" / "mapdata" / "1_3Enemy.dat");
    ASSERT_GE(objects.size(), 2u);
    const int w = std::stoi(objects[0][0]);
    // The exits in the order laid: the named ones first, then the others in their tables' order;
    // every one from column 40 on (a trigger centred two columns into its slot).
    std::vector<std::string> order;
    std::vector<int> xs;
    bool placed = false;
    for (const auto& f : objects) {
        if (f.size() != 6) continue;
        const int code = std::stoi(f[2]);
        if (code == 501 || code == 502 || code == 503) {
            order.push_back((code == 502 ? "band:" : code == 503 ? "pit:" : "door:") + f[3]);
            xs.push_back(std::stoi(f[0]));
        }
        if (code == 100) {
            EXPECT_EQ(std::stoi(f[0]), 40 * w - 100) << "an x counted from the right edge";
            placed = true;
        }
    }
    EXPECT_TRUE(placed);
    EXPECT_EQ(order, (std::vector<std::string>{"pit:1", "band:9", "band:4", "band:7"}));
    for (size_t i = 0; i < xs.size(); ++i) {
        EXPECT_GE(xs[i], 40 * 40) << order[i];
        if (i > 0) {
            EXPECT_GT(xs[i], xs[i - 1]) << order[i] << " right of the one before";
        }
    }
    // The cell three columns left of the right edge, in row 20.
    const auto tiles = lines(root / "out" / "data" / "mapdata" / "1_3Map.dat");
    ASSERT_GT(tiles.size(), 20u);
    ASSERT_EQ(static_cast<int>(tiles[20].size()), w);
    EXPECT_EQ(tiles[20][static_cast<size_t>(w - 3)], "1");
    EXPECT_EQ(tiles[20][static_cast<size_t>(w - 4)], "0");
}

// The source folders are layers that point one way: a file may include its own folder and
// the folders below it, never one above. The game's subsystems share one layer and may use
// one another; only the platform layer includes SDL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Folders with the same number may include one another. A new folder under src/ has to be entered
// here: until then its files count as layer -1 and each quoted include in them is reported.
const std::map<std::string, int> kLayerOf = {
    {"base", 0},  {"kit", 1},     {"frame", 2},   {"stage", 3},
    {"objects", 3}, {"story", 3}, {"screens", 3}, {"game", 4},
};
// Higher than any folder, so a file lying directly in src/ may include from all of them.
constexpr int kProgramLayer = 5;  // src/main.cpp

// Only the first folder of the path decides, so a file deeper down has the layer of its top
// folder. An unknown folder gives -1.
int layerOfFile(const fs::path& relative) {
    if (relative.has_parent_path()) {
        auto it = kLayerOf.find(relative.begin()->string());
        return it == kLayerOf.end() ? -1 : it->second;
    }
    return kProgramLayer;
}

// Every rule broken under src/, one line each: "file: include".
std::vector<std::string> brokenRules(const fs::path& src) {
    // Anchored at the start of the line, so an include behind // is not counted. Angle-bracket
    // includes other than SDL's are ignored altogether.
    static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
    static const std::regex sdl(R"re(^\s*#\s*include\s*[<"]SDL)re");
    std::vector<std::string> broken;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h") continue;
        const fs::path relative = fs::relative(entry.path(), src);
        const int own = layerOfFile(relative);
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch m;
            // Tested before the quoted form and followed by continue, so an SDL include in the
            // wrong folder is reported once and not a second time as an unknown layer.
            if (std::regex_search(line, sdl) && own != kLayerOf.at("kit")) {
                broken.push_back(relative.string() + ": SDL outside the platform layer: " + line);
                continue;
            }
            if (!std::regex_search(line, m, quoted)) continue;
            const std::string target = m[1].str();
            const size_t slash = target.find('/');
            // A name without a folder counts as unknown, even for a neighbour: from frame/,
            // "font.h" is reported and "frame/font.h" passes.
            auto it = slash == std::string::npos ? kLayerOf.end() : kLayerOf.find(target.substr(0, slash));
            // The end() test has to come before it->second is read. Equal layers pass: stage
            // including screens compares 3 > 3, while frame including stage gives 3 > 2 and is
            // reported.
            if (own < 0 || it == kLayerOf.end()) {
                broken.push_back(relative.string() + ": include outside the known layers: " + target);
            } else if (it->second > own) {
                broken.push_back(relative.string() + ": includes a layer above it: " + target);
            }
        }
    }
    return broken;
}

// Every class or struct an object file defines outside its file's anonymous namespace, one line
// each: "file: line". One class name in two files is otherwise one class defined twice.
std::vector<std::string> classesOutside(const fs::path& objects) {
    static const std::regex opens(R"re(^namespace\s*\{)re");
    // The scan relies on the closing brace carrying its "// namespace" comment. Without it the
    // rest of the file would still count as inside.
    static const std::regex closes(R"re(^\}\s*//\s*namespace\s*$)re");
    // Matches only at the start of a line and only when the line has no semicolon, which leaves
    // out forward declarations such as "class Declared;".
    static const std::regex defines(R"re(^(class|struct)\s+\w+[^;]*$)re");
    std::vector<std::string> outside;
    for (const auto& entry : fs::directory_iterator(objects)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
        std::ifstream in(entry.path());
        bool anonymous = false;
        for (std::string line; std::getline(in, line);) {
            if (std::regex_search(line, opens)) anonymous = true;
            else if (std::regex_search(line, closes)) anonymous = false;
            else if (!anonymous && std::regex_search(line, defines))
                outside.push_back(entry.path().filename().string() + ": " + line);
        }
    }
    return outside;
}

}  // namespace

TEST(LayerRulesTest, ObjectClassesLiveInTheirFilesAnonymousNamespace) {
    const std::vector<std::string> outside = classesOutside(fs::path(MOSSCART_SOURCE_DIR) / "src" / "objects");
    std::string report;
    for (const std::string& c : outside) report += c + "\n";
    EXPECT_TRUE(outside.empty()) << report;

    // The check itself names a class after the namespace closes, and not one inside it.
    const fs::path root = fs::temp_directory_path() / "mosscart_object_classes";
    // Clears what an interrupted earlier run may have left, which would otherwise be scanned too.
    fs::remove_all(root);
    fs::create_directories(root);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the scan opens the file.
    std::ofstream(root / "a.cpp") << "namespace {\nclass Inside : public Base {\n};\n}  // namespace\n"
                                     "class Outside final : public Base {\n};\nclass Declared;\n";
    const std::vector<std::string> found = classesOutside(root);
    // Removed before the check, so a failure leaves no folder behind.
    fs::remove_all(root);
    EXPECT_EQ(found, (std::vector<std::string>{"a.cpp: class Outside final : public Base {"}));
}

TEST(LayerRulesTest, EveryIncludePointsDownOrAcross) {
    const std::vector<std::string> broken = brokenRules(fs::path(MOSSCART_SOURCE_DIR) / "src");
    std::string report;
    for (const std::string& b : broken) report += b + "\n";
    EXPECT_TRUE(broken.empty()) << report;
}

TEST(LayerRulesTest, ABrokenRuleIsNamed) {
    const fs::path root = fs::temp_directory_path() / "mosscart_layer_rules";
    fs::remove_all(root);
    fs::create_directories(root / "frame");
    fs::create_directories(root / "stage");
    fs::create_directories(root / "base");
    // Of these two includes only the first breaks a rule: stage is 3 against frame's 2, while kit
    // is 1. The next file stays within layer 3, and the one in base includes SDL, which makes two
    // reports in all.
    std::ofstream(root / "frame" / "a.cpp") << "#include \"stage/game_scene.h\"\n#include \"kit/graphics.h\"\n";
    std::ofstream(root / "stage" / "b.cpp") << "#include \"screens/title_screen.h\"\n";
    std::ofstream(root / "base" / "c.cpp") << "#include <SDL.h>\n";
    const std::vector<std::string> broken = brokenRules(root);
    fs::remove_all(root);
    ASSERT_EQ(broken.size(), 2u);
    // Directory iteration has no fixed order, so the reports are joined and searched instead of
    // being compared by position.
    std::string all = broken[0] + broken[1];
    EXPECT_NE(all.find("frame/a.cpp: includes a layer above it: stage/game_scene.h"), std::string::npos) << all;
    EXPECT_NE(all.find("base/c.cpp: SDL outside the platform layer"), std::string::npos) << all;
}

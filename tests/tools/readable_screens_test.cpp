// Every screen and window of the game on the stand-in set draws from the designed parts of its
// sheets: driven headless through the real main loop, each quad's source rectangle lies in a
// region the stand-in table draws as what it shows (a panel, a plate, a label, a picture),
// never in the numbered filler cells around them. The game's own windows are reached as a
// player reaches them; where the test places the player beside a post, a trader or a pick-up
// it says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame/key_config.h"
#include "frame/scene_state.h"
#include "kit/headless.h"
#include "screens/world_select_screen.h"
#include "stage/camera.h"
#include "stage/game_scene.h"
#include "stage/map_base.h"
#include "stage/map_table.h"
#include "stage/world_sheets.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "standin_tables.h"
#include "story/doll_boss.h"
#include "story/event_base.h"
#include "story/vexa.h"
#include "story/vimmel.h"
#include "support/game_run.h"

namespace {

// The sheets whose cells are numbered filler outside their regions: the menus' and windows'
// sheets, the common objects, and the map chips outside the game's chip table. The other looks
// are designed cell by cell (layers, figures, glows, faces), and the font is not in the table.
bool fillerOutsideRegions(standin::Look look) {
    return look == standin::Look::Panels || look == standin::Look::Objects || look == standin::Look::MapChips;
}

struct Rect {
    float x0, y0, x1, y1;
};

// Where the quad's source rectangle is not designed: empty when it is.
std::string undesigned(const KitTest::QuadRecord& q) {
    if (q.texture.empty()) return {};
    const standin::ImageEntry* entry = nullptr;
    for (const standin::ImageEntry& e : standin::imageTable())
        if (q.texture == e.name) entry = &e;
    if (!entry) return {};
    const Rect s{std::min(q.src.x, q.src.x + q.src.w), std::min(q.src.y, q.src.y + q.src.h),
                 std::max(q.src.x, q.src.x + q.src.w), std::max(q.src.y, q.src.y + q.src.h)};
    // Half a pixel of slack: the texture filter insets its rectangles by that much.
    const auto holds = [&](float x, float y, float w, float h) {
        return s.x0 >= x - 0.5f && s.y0 >= y - 0.5f && s.x1 <= x + w + 0.5f && s.y1 <= y + h + 0.5f;
    };
    std::ostringstream where;
    where << q.texture << " (" << q.src.x << ", " << q.src.y << ", " << q.src.w << ", " << q.src.h << ")";
    if (!fillerOutsideRegions(entry->look)) return {};
    if (!holds(0, 0, static_cast<float>(entry->width), static_cast<float>(entry->height))) return where.str() + " off the sheet";
    for (const standin::Region& r : entry->regions)
        if (holds(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h)))
            return {};
    for (const standin::FlatCell& f : entry->flatCells)
        if (holds(static_cast<float>(f.x), static_cast<float>(f.y), 40, 40)) return {};
    if (entry->look == standin::Look::MapChips)
        for (const standin::ChipCell& chip : standin::mapChipCells())
            if (holds(static_cast<float>(chip.x), static_cast<float>(chip.y), 40, 40)) return {};
    return where.str();
}

std::string multiCell(const KitTest::QuadRecord& q);

class ReadableScreens : public GameRun {
protected:
    // Runs n frames with `buttons` held, recording what they draw, and checks every quad.
    void look(const char* screen, int n = 1, uint16_t buttons = 0, const std::string& pictureName = {}) {
        KitTest::RecordQuads(true);
        KitTest::ClearQuadRecords();
        frames(n, buttons);
        std::set<std::string>& bad = bad_[screen];
        for (const KitTest::QuadRecord& q : KitTest::DrawnQuads()) {
            std::string where = undesigned(q);
            if (where.empty()) where = multiCell(q);
            if (!where.empty()) bad.insert(where);
        }
        drawn_[screen] += static_cast<int>(KitTest::DrawnQuads().size());
        lastQuads_ = KitTest::DrawnQuads();
        KitTest::ClearQuadRecords();
        KitTest::RecordQuads(false);
        // With MOSSCART_SCREENS_DIR set, each screen's last frame is kept there to look at.
        const char* dir = std::getenv("MOSSCART_SCREENS_DIR");
        if (dir && *dir) {
            std::string name = pictureName.empty() ? std::string(screen) : pictureName;
            for (char& ch : name)
                if (ch == ' ' || ch == ',') ch = '_';
            std::filesystem::create_directories(dir);
            KitTest::SavePng((std::filesystem::path(dir) / (name + ".png")).c_str(), picture, width, height);
        }
    }
    // Each screen's quads from the filler, once a screen, however far the test got.
    void TearDown() override {
        for (const auto& [screen, bad] : bad_) {
            std::string list;
            for (const std::string& b : bad) list += "\n  " + b;
            EXPECT_TRUE(bad.empty()) << screen << " draws from the filler:" << list;
        }
        GameRun::TearDown();
    }
    // The last look drew this source rectangle of this sheet.
    bool drew(const char* sheet, float x, float y, float w, float h) const {
        for (const KitTest::QuadRecord& q : lastQuads_)
            if (q.texture == sheet && q.src.x == x && q.src.y == y && q.src.w == w && q.src.h == h) return true;
        return false;
    }
    // The first event of the map with this code, nullptr when the map holds none.
    static cEventObjectBase* event(int code) {
        for (cEventObjectBase* e : cObjectManager::events)
            if (e->code == code) return e;
        return nullptr;
    }
    // Over to map world_map through the game's own map change, the player starting at (x, y).
    void changeMap(int world, int map, float x, float y) {
        cStageState::world = world;
        cStageState::map = map;
        cStageState::startX = x;
        cStageState::startY = y;
        cStageState::changeRequested = 1;
    }
    // Every screen looked at drew something.
    void expectEveryScreenDrew() {
        for (const auto& [screen, count] : drawn_) EXPECT_GT(count, 0) << screen;
    }

    std::map<std::string, int> drawn_;
    std::map<std::string, std::set<std::string>> bad_;
    std::vector<KitTest::QuadRecord> lastQuads_;
};

TEST_F(ReadableScreens, FrontEndScreens) {
    look("title", 60);
    ASSERT_EQ(currentScene, 0);

    // DOWN to the options, ITEM: the options; its rows one by one.
    tap(Button::DOWN);
    tap(Button::ITEM);
    ASSERT_EQ(currentScene, 1);
    look("options", 90);
    for (int row = 1; row < 5; ++row) {
        tap(Button::DOWN);
        look("options", 4);
    }
    // Back up to the key configuration's row: the key configuration, then a key asked for.
    tap(Button::UP);
    tap(Button::UP);
    tap(Button::ITEM);
    ASSERT_EQ(currentScene, 2);
    look("key configuration", 40);
    tap(Button::RIGHT);
    look("key configuration, set", 10);
    tap(Button::ITEM);
    look("key configuration, waiting for a key", 10);
}

TEST_F(ReadableScreens, RecordsAndFileSelect) {
    frames(60);
    tap(Button::DOWN);
    tap(Button::DOWN);
    tap(Button::ITEM);
    ASSERT_EQ(currentScene, 3);
    look("records", 110);
    tap(Button::ITEM);
    ASSERT_EQ(currentScene, 0);
    frames(20);
    tap(Button::UP);
    tap(Button::UP);
    tap(Button::ITEM);
    look("file select", 40);
    tap(Button::RIGHT);
    look("file select", 10);
}

TEST_F(ReadableScreens, TalkPauseGameOverAndTheMapCard) {
    keepOpening = true;
    startGame();
    ASSERT_EQ(currentScene, 6);
    // The witch's greeting on the first map of a new game.
    look("talk", 120);
    for (int i = 0; i < 400 && cSaveData::eventFlags[3] == 0; ++i) look("talk", 1, Button::CHANGEF);
    ASSERT_NE(cSaveData::eventFlags[3], 0) << "the greeting is over";
    frames(150);

    tap(Button::MENU);
    ASSERT_EQ(cGameScene::pauseOpen, 1);
    look("pause", 40);
    tap(Button::DOWN);
    look("pause", 10);
    tap(Button::DOWN);
    tap(Button::ITEM);
    look("pause, sure", 30);
    tap(Button::JUMP);
    frames(5);
    tap(Button::JUMP);
    frames(30);

    // Every tool and both stock items owned, so that the window lists them all.
    for (int t = 0; t < 12; ++t) cSaveData::toolOwned[t] = 1;
    cSaveData::healItemCount = 2;
    cSaveData::returnItemCount = 1;
    tap(Button::IWINDOW);
    ASSERT_EQ(cGameScene::itemWindowOpen, 1);
    look("item window", 40);
    tap(Button::DOWN);
    look("item window", 10);
    tap(Button::JUMP);
    frames(30);

    changeMap(1, 2, 200.0f, 1100.0f);
    look("map name card", 100);
    EXPECT_TRUE(drew("img/system/mapname01.png", 244, 180, 244, 79)) << "1_2's name";
    look("map name card", 200, 0, "map name card, after");
    ASSERT_EQ(cStageState::map, 2);
    changeMap(0, 1, 520.0f, 1000.0f);  // where the world select starts world 0
    look("map name card, world 0", 100);
    EXPECT_TRUE(drew("img/system/mapname01.png", 488, 259, 244, 79)) << "world 0's name";
    look("map name card, world 0", 200, 0, "map name card, world 0, after");
    ASSERT_EQ(cStageState::world, 0);
    ASSERT_EQ(cGameScene::gameOver, 0) << "play goes on in world 0";

    cKobbel::invincible = 0;
    cKobbel::life = 1;
    cKobbel::damage(1);
    ASSERT_EQ(cGameScene::gameOver, 1);
    look("game over", 120);
    EXPECT_TRUE(drew("img/system/main.png", 0, 256, 640, 480)) << "the game-over picture";
}

// The pause menu's map view of every world, each room a box of its own on it, the marker at the
// player's room (play moved to each world's first map as a warp would leave it).
TEST_F(ReadableScreens, PauseMapViewsOfEveryWorld) {
    startGame();
    frames(30);
    cSaveData::eventFlags[5] = 1;  // the scene that opens world 5 has been seen
    for (int world = 2; world <= 5; ++world) {
        releaseWorldSheets(cStageState::world);
        cStageState::world = world;
        cStageState::map = 1;
        cStageState::startX = 120.0f;
        cStageState::startY = 200.0f;
        loadWorldSheets();
        cGameScene::restartMap();
        frames(200);
        cKobbel::life = cKobbel::maxLife;
        ASSERT_EQ(cStageState::world, world);
        tap(Button::MENU);
        ASSERT_EQ(cGameScene::pauseOpen, 1);
        const std::string screen = "pause, world " + std::to_string(world);
        look(screen.c_str(), 40);
        tap(Button::MENU);
        frames(30);
    }
    expectEveryScreenDrew();
}

TEST_F(ReadableScreens, SignSavePointAndToolWindow) {
    startGame();
    frames(30);
    ASSERT_EQ(cStageState::map, 1);
    struct Post {
        const char* what;
        int code;
        float dx;
        bool up;  // UP pressed there (the save point saves on it)
    };
    // The player placed on the floor beside each, as a walk there would leave her.
    const Post posts[] = {{"sign", 600, -30.0f, false}, {"save point", 750, 0.0f, true}, {"tool window", 700, 0.0f, false}};
    for (const Post& p : posts) {
        cEventObjectBase* e = event(p.code);
        ASSERT_NE(e, nullptr) << p.what;
        cKobbel::stop();
        cKobbel::setPosition(e->x + p.dx, e->y - 10.0f);
        if (p.up) {
            frames(20);
            tap(Button::UP);
        }
        look(p.what, 79);
        look(p.what, 1, 0, std::string(p.what) + " open");  // its picture kept with the message open
        EXPECT_TRUE(drew("img/commonobj.png", 0, 160, 480, 360)) << p.what << ": its message panel is open";
        for (int i = 0; i < 40 && cGameScene::eventMode != 0; ++i) look(p.what, 2, i % 2 ? 0 : Button::ITEM);
        frames(20);
    }
}

TEST_F(ReadableScreens, WorldSelect) {
    startGame();
    frames(30);
    // What the gate does: the fade, then the world select.
    cWorldSelectScreen::transitionActive = true;
    for (int i = 0; i < 300 && currentScene != 4; ++i) look("world select", 1);
    look("world select", 60);
    ASSERT_EQ(currentScene, 4);
    tap(Button::RIGHT);
    look("world select", 20);
}

TEST_F(ReadableScreens, BossTalkAndCutIn) {
    startGame();
    frames(30);
    // The doll boss's room; the player placed on its floor left of her, then walking up to her.
    restartAt(1, 6, 120.0f, 400.0f);
    frames(40);
    ASSERT_EQ(cGameScene::bossActive, 1);
    auto* boss = dynamic_cast<Boss01*>(currentBoss);
    ASSERT_NE(boss, nullptr);
    putPlayer(460.0f, 1040.0f);
    for (int i = 0; i < 300 && boss->state == Boss01::kWaiting; ++i) frame(Button::RIGHT);
    ASSERT_EQ(boss->state, Boss01::kIntroTalk);
    look("boss talk", 20);
    for (int i = 0; i < 60 && boss->state == Boss01::kIntroTalk; ++i) look("boss talk", 1, Button::CHANGEF);
    ASSERT_EQ(boss->state, Boss01::kApproach);
    look("boss cut-in", 40);
    look("boss fight", 60);
}

TEST_F(ReadableScreens, ShopAndCollector) {
    startGame();
    frames(30);
    changeMap(1, 2, 200.0f, 1100.0f);
    frames(120);
    ASSERT_EQ(cStageState::map, 2);
    ASSERT_EQ(cVimmel::shown, 1);
    // The player placed in the shop's talk zone.
    cKobbel::stop();
    cKobbel::setPosition(cVimmel::x, cKobbel::y);
    frames(40);
    cKobbel::mushrooms = 150;
    tap(Button::UP);
    ASSERT_EQ(cVimmel::talking, 1);
    look("shop", 20);
    tap(Button::DOWN);
    tap(Button::ITEM);
    ASSERT_EQ(cVimmel::shopOpen, 1);
    look("shop list", 20);
    for (int i = 0; i < 5; ++i) {
        tap(Button::DOWN);
        look("shop list", 8);
    }
    tap(Button::ITEM);
    look("shop list, bought", 20);
    for (int i = 0; i < 6 && cVimmel::talking; ++i) {
        tap(Button::JUMP);
        frames(6);
    }
    frames(20);

    ASSERT_EQ(cVexa::shown, 1);
    // The player placed in the collector's talk zone.
    cKobbel::stop();
    cKobbel::setPosition(cVexa::x, cKobbel::y);
    frames(40);
    tap(Button::UP);
    ASSERT_EQ(cVexa::talking, 1);
    look("collector", 20);
    for (int i = 0; i < 20 && cVexa::talking; ++i) look("collector", 6, i % 2 ? 0 : Button::ITEM);
    expectEveryScreenDrew();
}

// Every room of a world toured screen by screen: whatever its objects, items, doors, signs and
// exits draw is designed, and each picture larger than one cell of the enemies' sheet lies in
// one region (a crusher is one heavy block, not four faces). The player is placed at each
// screen of the room, kept from harm, so that what stands there is drawn.
class RoomTour : public ReadableScreens, public ::testing::WithParamInterface<int> {
protected:
    void tour(int world) {
        startGame();
        frames(30);
        for (int map = 1; map <= mapsInWorld(world); ++map) {
            enterMap(world, map, 120.0f, 200.0f);
            const std::string room = "room " + std::to_string(world) + "_" + std::to_string(map);
            for (float y = 240.0f; y < currentMap->height + 240.0f; y += 400.0f)
                for (float x = 320.0f; x < currentMap->width + 320.0f; x += 560.0f) {
                    // A screen where the player, put in mid-air, fell out of the room or was
                    // crushed: the room afresh, so that the next screens show play, not the
                    // game-over picture.
                    if (cGameScene::gameOver != 0) cGameScene::restartMap();
                    cKobbel::stop();
                    cKobbel::setPosition(x, y);
                    cKobbel::life = cKobbel::maxLife;
                    cKobbel::invincible = 100;
                    cCameraState::x = x - 320.0f;
                    cCameraState::y = y - 240.0f;
                    cStageState::changeRequested = 0;
                    // Each screen of the room its own picture, named by the view's corner.
                    look(room.c_str(), 6, 0,
                         room + "_at_" + std::to_string(static_cast<int>(x - 320.0f)) + "_" +
                             std::to_string(static_cast<int>(y - 240.0f)));
                    ASSERT_EQ(currentScene, 6) << room;
                    ASSERT_EQ(cStageState::world, world) << room;
                }
            toured.push_back(map);
        }
        EXPECT_EQ(static_cast<int>(toured.size()), mapsInWorld(world)) << "every room of the world toured";
    }
    std::vector<int> toured;
};

std::string multiCell(const KitTest::QuadRecord& q) {
    if (q.texture != "img/enemy.png") return {};
    const float x0 = std::min(q.src.x, q.src.x + q.src.w), y0 = std::min(q.src.y, q.src.y + q.src.h);
    const float x1 = std::max(q.src.x, q.src.x + q.src.w), y1 = std::max(q.src.y, q.src.y + q.src.h);
    if (std::floor(x0 / 40.0f) == std::floor((x1 - 0.5f) / 40.0f) && std::floor(y0 / 40.0f) == std::floor((y1 - 0.5f) / 40.0f))
        return {};
    for (const standin::ImageEntry& e : standin::imageTable())
        if (q.texture == e.name)
            for (const standin::Region& r : e.regions)
                if (x0 >= r.x - 0.5f && y0 >= r.y - 0.5f && x1 <= r.x + r.w + 0.5f && y1 <= r.y + r.h + 0.5f) return {};
    std::ostringstream where;
    where << q.texture << " (" << q.src.x << ", " << q.src.y << ", " << q.src.w << ", " << q.src.h << ") across cells";
    return where.str();
}

TEST_P(RoomTour, EveryRoomDrawsWhatItHoldsFromDesignedRegions) { tour(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Worlds, RoomTour, ::testing::Range(0, 6));

}  // namespace

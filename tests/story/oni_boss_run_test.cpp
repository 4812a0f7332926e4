// The oni boss in the real main loop on the stand-in set, headless: her arena (5_19) entered with
// the extra world's tools and some stock items, her waiting counted only in frames of play, her
// glide and talk (skipped with CHANGEF), round 1 with the mini onis of the arena's spawners,
// round 2 and the arm's hold, the taunts, the collecting game with the giant, the final round's
// five rounds and four steps (the HUD losing its parts), the extra ending driven by ITEM, the
// title; then the slot and the global file.
//
// The test plays as a player would with a few helps that it names where it uses them: it aims
// stun shots at her and at the mini onis (a shot launched where the target is), places the
// player where a step needs it, picks up the cakes by placing the player at each, and keeps the
// player's hearts full so that the long fight is not lost on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frame/font.h"
#include "frame/key_config.h"
#include "frame/resources.h"
#include "frame/scene_state.h"
#include "kit/headless.h"
#include "objects/enemy_base.h"
#include "stage/camera.h"
#include "stage/game_scene.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "stage/player_bullet.h"
#include "stage/save_data.h"
#include "stage/stage_state.h"
#include "stage/world_sheets.h"
#include "story/event_base.h"
#include "story/oni_boss.h"
#include "story/talk_window.h"
#include "support/game_run.h"

namespace {

constexpr float kFloorTop = 3600.0f;
constexpr float kLedgeTop = 3480.0f;  // the one-way ledge the player arrives on

class OniBossRun : public GameRun {
protected:
    Boss05* boss() { return dynamic_cast<Boss05*>(currentBoss); }

    // A frame of play with the player's hearts kept full (a help of the test: the fight is long).
    void play(uint16_t buttons = 0) {
        cKobbel::maxLife = 20;
        cKobbel::life = 20;
        frame(buttons);
    }
    // Frames until `done` holds or `limit` frames have passed; the number of frames run.
    template <class F>
    int playUntil(F done, int limit, uint16_t buttons = 0) {
        int n = 0;
        while (!done() && n < limit) {
            play(buttons);
            ++n;
        }
        return n;
    }
    // A stun shot launched where the target is (the test aims it).
    static void shootAt(float x, float y) { spawnPlayerBullet(x, y, ShotKind::kStunShot, ShotKind::kStunShot, 0); }

    static int quadsFrom(int slot, float sx, float sy) {
        int n = 0;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads())
            n += q.batch == spriteSlotTable[slot].sprite && q.src.x == sx && q.src.y == sy ? 1 : 0;
        return n;
    }
    static int quadsIn(int slot) {
        int n = 0;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads()) n += q.batch == spriteSlotTable[slot].sprite ? 1 : 0;
        return n;
    }
    // Glyphs the game font queued in a band of the screen.
    static int glyphsIn(float x0, float y0, float y1) {
        CFontSprite2D* font = fontTable.empty() ? nullptr : fontTable[0];
        if (!font) return 0;
        int n = 0;
        for (const KitTest::QuadRecord& q : KitTest::QueuedQuads()) {
            bool fontBatch = false;
            for (int s = 0; s < font->SheetCount(); ++s) fontBatch = fontBatch || q.batch == font->SheetBatch(s);
            n += fontBatch && q.dst.x >= x0 && q.dst.y >= y0 && q.dst.y < y1 ? 1 : 0;
        }
        return n;
    }
    // Shoots her until her hit points have run out and `ended` holds.
    template <class F>
    void shootHerUntil(F ended, int limit) {
        int n = 0;
        while (!ended() && n++ < limit) {
            shootAt(boss()->x, boss()->y);
            play();
        }
        ASSERT_TRUE(ended()) << "after " << n << " shots";
    }
    static std::string readFile(const char* name) {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

}  // namespace

TEST_F(OniBossRun, TheWholeFightTheExtraEndingAndBackOnTheTitle) {
    // The set written for the run has no font; the rendered stand-in font is put beside it.
    namespace fs = std::filesystem;
    for (const auto& f : fs::directory_iterator(fs::path(MOSSCART_BINARY_DIR) / "standin_font"))
        fs::copy_file(f.path(), gameFolder() / "data" / f.path().filename(), fs::copy_options::overwrite_existing);
    CFontSprite2D::Release(fontTable[0]);
    fontTable[0] = CFontSprite2D::Create("font.lfd", ".tga", 1, 1024, false, 14);
    ASSERT_NE(fontTable[0], nullptr);

    startGame(0);
    // The extra world as its tools leave the player (some never picked up), with stock items.
    for (int t = 0; t < 12; ++t) cSaveData::extraToolOwned[t] = t == 10 ? 0 : 1;
    cSaveData::returnItemCount = 2;
    cSaveData::healItemCount = 3;
    cSaveData::storyProgress = 4;
    releaseWorldSheets(cStageState::world);
    cStageState::world = 5;
    cStageState::map = 19;
    cStageState::startX = 1640.0f;
    cStageState::startY = 3450.0f;
    loadWorldSheets();
    cGameScene::restartMap();
    ASSERT_EQ(cGameScene::bossActive, 1);
    ASSERT_NE(boss(), nullptr);
    Boss05& b = *boss();
    KitTest::RecordQuads(true);

    // Her waiting counts frames of play only: while an event holds play it does not pass.
    cGameScene::eventMode = 1;
    frames(60);
    EXPECT_EQ(b.timer, 0);
    cGameScene::eventMode = 0;
    const int waited = playUntil([&] { return b.phase != Boss05::kWaiting; }, 100);
    EXPECT_EQ(waited, 41) << "40 frames of play, then the frame that ends her waiting";
    EXPECT_EQ(cGameScene::eventMode, 1);

    // The glide, then her talk, skipped with CHANGEF held.
    playUntil([&] { return cGameScene::talkActive == 1; }, 200);
    EXPECT_EQ(b.counter, 110);
    playUntil([&] { return b.phase != Boss05::kEntry; }, 300, Button::CHANGEF);
    ASSERT_EQ(b.phase, Boss05::kRoundOne);
    play();
    EXPECT_EQ(cGameScene::eventMode, 0);
    EXPECT_EQ(b.hitPoints, 180.0f);

    // Round 1: solid on the floor for 400 frames, then she floats and commands the spawners'
    // mini onis; she cannot be hurt while she floats.
    cKobbel::stop();
    playUntil([&] { return b.state == 1; }, 500);
    ASSERT_EQ(b.state, 1);
    playUntil([&] { return b.counted > 0; }, 600);
    ASSERT_GT(b.counted, 0) << "the spawners have made mini onis";
    const float hp = b.hitPoints;
    for (int k = 0; k < 5; ++k) {
        shootAt(b.x, b.y);
        KitTest::ClearQuadRecords();
        play();
    }
    EXPECT_EQ(b.hitPoints, hp) << "no harm while she floats";
    EXPECT_GT(glyphsIn(440.0f, 55.0f, 80.0f), 0) << "the mini-oni counter while she floats";
    EXPECT_EQ(b.bodyAlpha, 20);
    // The player shoots every mini oni that is not sinking, until her count finds none.
    bool commanded = false;
    int hunting = 0;
    while (b.state == 1 && hunting++ < 4000) {
        for (const cEnemyObjectBase* o : cObjectManager::stageObjects) {
            if (o->kind != 106) continue;
            if (o->state >= 1 && o->state <= 4) commanded = true;
            if (o->state != 5) shootAt(o->x, o->y);
        }
        play();
    }
    ASSERT_EQ(b.state, 0) << "a count of no mini oni brings her down";
    EXPECT_TRUE(commanded);
    KitTest::ClearQuadRecords();
    play();
    EXPECT_EQ(glyphsIn(440.0f, 55.0f, 80.0f), 0) << "no counter while she can be hit";
    EXPECT_GT(quadsFrom(16, 312, 497), 0) << "the hit-point bar";
    shootHerUntil([&] { return b.phase == Boss05::kFirstPause; }, 200);

    // The first pause, 240 frames with the frame of the hit.
    EXPECT_EQ(playUntil([&] { return b.phase != Boss05::kFirstPause; }, 400) + 1, 240);
    ASSERT_EQ(b.phase, Boss05::kRoundTwo);

    // Round 2: the player level with her, 100 px to her right, until her arm comes out.
    playUntil(
        [&] {
            putPlayer(b.x + 100.0f, kFloorTop);
            return b.state == 2;
        },
        600);
    ASSERT_EQ(b.state, 2);
    EXPECT_EQ(b.attackSide, 6);
    playUntil([&] { return b.state != 2; }, 250);
    ASSERT_EQ(b.state, 3) << "the arm has the player";
    int atEmpty = 0;
    const int holding = playUntil(
        [&] {
            EXPECT_GE(cKobbel::energy, 0.0f);
            atEmpty += cKobbel::energy == 0.0f ? 1 : 0;
            return b.state != 3;
        },
        400);
    EXPECT_EQ(holding, 271) << "held from timer 31 to 301";
    EXPECT_GT(atEmpty, 200) << "drained to empty, never below";
    EXPECT_EQ(b.armReach, 0);
    shootHerUntil([&] { return b.phase == Boss05::kFirstTaunt; }, 300);

    // The first taunt, 120 frames, its words in the message frame.
    int tauntGlyphs = 0;
    const int taunt = playUntil(
        [&] {
            tauntGlyphs += glyphsIn(100.0f, 370.0f, 460.0f);
            KitTest::ClearQuadRecords();
            return b.phase != Boss05::kFirstTaunt;
        },
        300);
    EXPECT_EQ(taunt, 120) << "after the frame of the hit";
    EXPECT_GT(tauntGlyphs, 0);
    ASSERT_EQ(b.phase, Boss05::kCollecting);

    // The collecting game: she rises, falls as a giant over the player and smashes.
    putPlayer(1200.0f, kFloorTop);
    playUntil([&] { return b.state == 3; }, 1200);
    ASSERT_EQ(b.state, 3);
    EXPECT_EQ(b.giant, 1);
    EXPECT_EQ(b.y + static_cast<float>(b.halfHeight), kFloorTop) << "standing on the floor";
    EXPECT_EQ(b.counted, 3);
    KitTest::ClearQuadRecords();
    play();
    EXPECT_GT(glyphsIn(440.0f, 25.0f, 50.0f), 0) << "the cake counter";
    EXPECT_EQ(quadsFrom(16, 312, 497), 0) << "no bar in the collecting game";
    // The cakes, picked up by placing the player at each.
    std::vector<std::pair<float, float>> cakes;
    for (const cEventObjectBase* e : cObjectManager::events)
        if (e->code == 761) cakes.emplace_back(e->x, e->y);
    ASSERT_EQ(cakes.size(), 3u);
    for (const auto& [cx, cy] : cakes) {
        cKobbel::stop();
        cKobbel::setPosition(cx, cy);
        play();
        play();
    }
    playUntil([&] { return b.phase != Boss05::kCollecting; }, 5);
    ASSERT_EQ(b.phase, Boss05::kSecondTaunt);
    EXPECT_EQ(playUntil([&] { return b.phase != Boss05::kSecondTaunt; }, 300), 120);
    ASSERT_EQ(b.phase, Boss05::kFinalRound);

    // The final round: she moves to the middle of the arena.
    putPlayer(1400.0f, kFloorTop);
    playUntil([&] { return b.state == 1; }, 2000);
    ASSERT_EQ(b.state, 1);
    EXPECT_GE(b.x, 1754.0f);
    EXPECT_LE(b.x, 1760.0f);
    EXPECT_GE(b.y, 3196.0f);
    EXPECT_LE(b.y, 3198.0f);

    struct Step {
        int bossPhase;
        std::vector<int> taken;
    };
    const Step steps[4] = {{1, {9, 6}}, {2, {3, 5}}, {3, {7, 2}}, {4, {1}}};
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const int state = 2 * round - 1;
        ASSERT_EQ(b.state, state);
        int bullets = 0;
        for (int f = 0; f < 60; ++f) {
            play();
            for (const cEnemyObjectBase* o : cObjectManager::stageObjects) bullets += o->kind == 0 && o->harmful == 1 ? 1 : 0;
        }
        EXPECT_GT(bullets, 0) << "her spirals";
        if (round == 2) {
            // The statue touch: the player over her in the stone-statue form.
            // Her bullets are cleared from around her first (a help of the test), so none
            // knocks the player out of the statue before the touch.
            for (cEnemyObjectBase* o : cObjectManager::stageObjects) o->removed = o->kind == 0 ? 1 : o->removed;
            cKobbel::currentTool = 4;
            cKobbel::energy = cKobbel::maxEnergy;
            cKobbel::invincible = 0;
            cKobbel::invincibleTimer = 0;
            cKobbel::stop();
            cKobbel::setPosition(b.x, b.y - 20.0f);
            const float before = b.hitPoints;
            tap(Button::ITEM);
            EXPECT_EQ(cKobbel::statueForm, 1);
            EXPECT_LE(b.hitPoints, before - 40.0f) << "the statue's touch";
        }
        if (round == 5) putPlayer(1640.0f, kLedgeTop);  // the one-way ledge outlasts the solid ground
        shootHerUntil([&] { return b.state != state; }, 400);
        if (round == 5) break;
        ASSERT_EQ(b.state, state + 1);
        // The step acts 90 frames after the round, counting the frame of the hit.
        for (int f = 0; f < 88; ++f) play();
        EXPECT_EQ(cGameScene::bossPhase, round - 1);
        KitTest::ClearQuadRecords();
        play();
        const Step& s = steps[round - 1];
        EXPECT_EQ(cGameScene::bossPhase, s.bossPhase);
        for (int t : s.taken) EXPECT_EQ(cSaveData::extraToolOwned[t], 0) << "tool " << t;
        EXPECT_EQ(cSaveData::extraToolOwned[0], 1) << "the drill is never taken";
        EXPECT_EQ(cSaveData::extraToolOwned[4], 1) << "nor the statue";
        EXPECT_EQ(cSaveData::returnItemCount, 0);
        EXPECT_EQ(cSaveData::healItemCount, round == 4 ? 0 : 3);
        // The HUD loses its parts with her steps: the mushroom counter, then the bar and the
        // hearts, then the frame and the tool.
        KitTest::ClearQuadRecords();
        play();
        EXPECT_EQ(quadsFrom(9, 0, 195), 0) << "the mushroom counter";
        EXPECT_EQ(quadsFrom(9, 0, 88) > 0, s.bossPhase < 2) << "the hearts";
        EXPECT_EQ(quadsFrom(9, 0, 113) > 0, s.bossPhase < 4) << "the frame";
        EXPECT_EQ(quadsFrom(16, 312, 497) > 0, s.bossPhase < 3) << "her bar";
        if (round == 4) {
            int solid = 0;
            for (const cMapHitObjectBase* t : cObjectManager::mapHitObjects) solid += t->solid == 1 ? 1 : 0;
            EXPECT_EQ(solid, 0) << "every solid tile swept";
        }
    }

    // The end of the fight: the extra ending.
    playUntil([&] { return b.phase == Boss05::kEndingWhiteOut; }, 5);
    ASSERT_EQ(b.phase, Boss05::kEndingWhiteOut);
    EXPECT_EQ(playUntil([&] { return b.phase != Boss05::kEndingWhiteOut; }, 200), 91);
    ASSERT_EQ(b.phase, 10);
    // The oni picture stays hidden until the ending talk has shown its first line.
    int hiddenDraws = 0;
    for (int d = 0; d < 130; ++d) {
        KitTest::ClearQuadRecords();
        play();
        hiddenDraws += quadsIn(30) == 0 ? 1 : 0;
    }
    EXPECT_EQ(hiddenDraws, 130);
    EXPECT_EQ(cGameScene::talkActive, 1) << "the ending talk from draw 121";
    EXPECT_EQ(currentBgmId, 16) << "the party music";
    EXPECT_EQ(cTalkWindow::lineIndex, 0);
    tap(Button::ITEM);
    KitTest::ClearQuadRecords();
    play();
    EXPECT_GT(quadsIn(30), 0) << "the two onis behind the talk";
    playUntil([&] { return b.phase != 10; }, 400, Button::CHANGEF);
    ASSERT_EQ(b.phase, 11);
    playUntil([&] { return b.phase != 11; }, 400, Button::CHANGEF);
    ASSERT_EQ(b.phase, 12);
    // Each half of the last picture waits for ITEM after 200 draws.
    for (int phase : {12, 13}) {
        SCOPED_TRACE(phase);
        for (int k = 0; k < 4; ++k) tap(Button::ITEM);
        playUntil([&] { return b.counter >= 195; }, 300);
        tap(Button::ITEM);
        EXPECT_EQ(b.phase, phase) << "too early";
        playUntil([&] { return b.counter > 201; }, 20);
        tap(Button::ITEM);
        EXPECT_EQ(b.phase, phase + 1);
    }
    cSaveData::returnItemCount = 77;  // whatever the player had meanwhile
    playUntil([] { return currentScene != 6; }, 200);
    ASSERT_EQ(currentScene, 0) << "back on the title";
    EXPECT_EQ(currentBoss, nullptr);
    frames(3);
    KitTest::RecordQuads(false);

    // Everything given back and recorded.
    for (int t = 0; t < 12; ++t) EXPECT_EQ(cSaveData::extraToolOwned[t], 1) << "tool " << t;
    EXPECT_EQ(cSaveData::healItemCount, 3);
    EXPECT_EQ(cSaveData::returnItemCount, 3) << "the two set aside, and one that the save gives";
    EXPECT_EQ(cSaveData::storyProgress, 5);
    EXPECT_EQ(cSaveData::achievements[0], 1);
    EXPECT_EQ(cSaveData::achievements[8], 1);
    // The slot holds the save after the extra boss: read back, it has the counts and the tools.
    cSaveData::returnItemCount = cSaveData::healItemCount = -1;
    for (uint8_t& owned : cSaveData::extraToolOwned) owned = 0;
    cSaveData::loadSlot();
    EXPECT_EQ(cSaveData::returnItemCount, 3);
    EXPECT_EQ(cSaveData::healItemCount, 3);
    for (int t = 0; t < 12; ++t) EXPECT_EQ(cSaveData::extraToolOwned[t], 1) << "tool " << t;
    EXPECT_EQ(cSaveData::storyProgress, 5);
    cSaveData::readSlotHeaders();
    const int index = cSaveData::slotSummaryIndex(cSaveData::slot);
    ASSERT_GE(index, 0);
    EXPECT_EQ(cSaveData::slotWorld[index], 5) << "respawn in the extra world's hub";
    EXPECT_EQ(cSaveData::slotMap[index], 14);
    // The global file, as the program's exit writes it, holds both achievements.
    cSaveData::saveGlobal();
    std::istringstream global(readFile("save/globalsave.dat"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(global, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[4], "1") << "game clear";
    EXPECT_EQ(lines[12], "1") << "extra clear";
}

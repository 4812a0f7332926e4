/*
 * Turns map codes into live stage objects. Enemy, event and boss codes are looked up in a registry
 * of maker functions filled from three tables; the new object gets its position and parameters, is
 * shifted onto the tile grid by its half sizes and is appended to a list of the object manager.
 * Bosses take another way, through replaceCurrentBoss, and events 800, 801 and 999 place existing
 * characters without a maker. Special tiles take their kind and flags from tileLook instead of the
 * registry. A code that finds no maker or tile returns before any game state changes.
 */
#include "stage/factories.h"

#include <array>
#include <cmath>

#include "objects/enemy_base.h"
#include "stage/factory_makers.h"
#include "stage/game_scene.h"
#include "stage/map_hit_object.h"
#include "stage/object_manager.h"
#include "stage/player.h"
#include "story/boss_base.h"
#include "story/event_base.h"
#include "story/vexa.h"
#include "story/vimmel.h"

namespace {

// Inclusive limits that size the registry's arrays and guard the lookups. A table row with a code
// beyond them would index outside its array, so widen the limit before adding such a row.
constexpr int32_t kFirstEnemyCode = 1;
constexpr int32_t kLastEnemyCode = 109;
constexpr int32_t kFirstBossCode = 450;
constexpr int32_t kLastBossCode = 455;
constexpr int32_t kFirstEventCode = 501;
constexpr int32_t kLastEventCode = 761;

// Several codes may share one maker, as 10, 12 and 14 do; createEnemy then tells the objects apart
// by writing the code into kind.
struct EnemyEntry {
    int32_t code;
    EnemyMaker maker;
};
struct EventEntry {
    int32_t code;
    EventMaker maker;
};
struct BossEntry {
    int32_t code;
    BossMaker maker;
};

// Code -> maker tables (generated list kept in code order).
const EnemyEntry kEnemyTable[] = {
    {1, create_Enemy01},
    {2, create_Enemy02},
    {3, create_Enemy03},
    {4, create_Enemy04},
    {5, create_Enemy05},
    {6, create_Enemy06},
    {7, create_Enemy07},
    {8, create_Enemy08},
    {9, create_Enemy09},
    {10, create_SwitchBlock01},
    {12, create_SwitchBlock01},
    {14, create_SwitchBlock01},
    {16, create_HDashBlock},
    {20, create_Lift01},
    {21, create_FallLift},
    {22, create_JougeLift},
    {23, create_JumpTurnLift},
    {24, create_OnTimeFallLift},
    {25, create_TouchBrakeBlock},
    {26, create_ApeearBlockSwitch},
    {27, create_HiddenBlockSwitch},
    {28, create_MoveBlockSwitch},
    {29, create_MoveBlock_FromSwitch},
    {30, create_PushBlock},
    {31, create_KakusiBlock},
    {32, create_BeltBlock},
    {33, create_DirectGateH},
    {34, create_DirectGateV},
    {36, create_FireBall},
    {37, create_FireMake},
    {40, create_OnetimeSwitch_ON},
    {41, create_OnetimeSwitch_OFF},
    {42, create_OnetimeSwitchBlock},
    {48, create_eBall_h},
    {49, create_eBall_v},
    {50, create_BrakeBlock},
    {51, create_Karakuri},
    {52, create_Usagi01},
    {53, create_eBall},
    {54, create_Usagi02},
    {55, create_Nagaienemy},
    {56, create_NobiToge},
    {57, create_NobiBlock},
    {58, create_CareerBlock},
    {59, create_NoruWarpBlock},
    {60, create_Biribirikun},
    {61, create_OkkakeNingyou},
    {62, create_BlockChangeIce},
    {63, create_JoushouKiryuu},
    {64, create_KakouKiryuu},
    {65, create_SayuuKiryuu},
    {66, create_JoushouKiryuu_Switch},
    {67, create_KakouKiryuu_Switch},
    {68, create_SayuuKiryuu_Switch},
    {70, create_HoldSwitch},
    {71, create_HoldSwitchBlock_Off},
    {72, create_HoldSwitchBlock_On},
    {73, create_GoStraightEnemy},
    {74, create_GoStraightEnemyMake},
    {75, create_WallGoLeft},
    {76, create_WallGoRight},
    {77, create_QuillaShatter},
    {78, create_ZefaWind},
    {79, create_DrawTurnLift},
    {80, create_FarEnemyMoveStraight},
    {81, create_MoppaBullet},
    {82, create_MoppaKine},
    {83, create_MoppaToge},
    {84, create_MoppaCallUsagi},
    {85, create_JizouItem},
    {86, create_ZonbiFairly},
    {87, create_KalvraBomb},
    {88, create_KalvraBomb_Big},
    {89, create_KalvraBomb_Hbasira},
    {90, create_KalvraBomb_Mega},
    {91, create_StaffrollObj},
    {92, create_StaffrollObj_2},
    {95, create_NeerWatchBlock},
    {96, create_NeerWatchBlock_red},
    {98, create_BigPippet},
    {99, create_Karakuri02},
    {100, create_Kinoko},
    {101, create_Kyuuri},
    {102, create_LifeItem},
    {103, create_LifeItem_2},
    {104, create_Kinoko_debug},
    {105, create_GondaMake},
    {106, create_ChibiGonda},
    {107, create_GondaBullet_Small},
    {108, create_GondalongBullet},
    {109, create_GondalongBullet_Big},
};
const EventEntry kEventTable[] = {
    {501, create_Event01},
    {502, create_Event02},
    {503, create_cMapChange_Jouge},
    {510, create_cMapChange_Arrow},
    {518, create_cVimmel_Opening},
    {519, create_cZefaQuillaEvent},
    {520, create_cVimmel_LastBattle},
    {521, create_cEndingEvent},
    {523, create_cExtraStartEvent},
    {600, create_Tatehuda01},
    {601, create_Tatehuda_vimmel},
    {700, create_ItemGet},
    {701, create_ItemGet_Bakudan},
    {705, create_EXItemGet},
    {710, create_ItemBlock},
    {720, create_cKey},
    {730, create_cDoor},
    {740, create_cUFO},
    {750, create_SavePoint},
    {751, create_GoWorldSelect},
    {760, create_MAXENUP},
    {761, create_GondaCollectItem},
};
const BossEntry kBossTable[] = {
    {450, create_Boss01},
    {451, create_Boss02},
    {452, create_Boss03},
    {453, create_Boss04},
    {454, create_Boss04STG},
    {455, create_Boss05},
};

// Makers indexed directly by code. Enemies use the code itself, so slot 0 stays empty; events and
// bosses subtract their first code, which puts event 510 in slot 9 and boss 453 in slot 3. The
// empty initialisers leave codes without a row, such as 11, at null.
struct Registry {
    std::array<EnemyMaker, kLastEnemyCode + 1> enemies{};
    std::array<EventMaker, kLastEventCode - kFirstEventCode + 1> events{};
    std::array<BossMaker, kLastBossCode - kFirstBossCode + 1> bosses{};

    Registry() {
        // Rows are stored in table order, so if a code appeared twice the later row would win.
        for (const EnemyEntry& e : kEnemyTable) enemies[e.code] = e.maker;
        for (const EventEntry& e : kEventTable) events[e.code - kFirstEventCode] = e.maker;
        for (const BossEntry& e : kBossTable) bosses[e.code - kFirstBossCode] = e.maker;
    }
};

Registry& registry() {
    // Built on the first call, so a register call made while another source file's statics are
    // being initialised still finds the tables loaded, and its maker replaces the table's.
    static Registry r;
    return r;
}

// The fraction is cut after the caller has added its offset: 99.75 + 20 is placed at 119.
void placeEnemy(cEnemyObjectBase* o, float x, float y) {
    int ix = truncCoord(x);
    int iy = truncCoord(y);
    o->setPosition(&ix, &iy);
}

void placeEvent(cEventObjectBase* e, float x, float y) {
    int ix = truncCoord(x);
    int iy = truncCoord(y);
    e->setPosition(&ix, &iy);
}

// What a tile code stands for, copied field by field into the map object. kind need not equal the
// code: 31 to 34 all become kind 5.
struct TileLook {
    int32_t kind;
    uint8_t solid, platform, icy, spring, hidden, harmful, climbable, armHook;
};

bool inRange(int32_t v, int32_t a, int32_t b) { return v >= a && v <= b; }

// Kind and flags of a tile code; false for codes that make no tile.
bool tileLook(int32_t code, TileLook& t) {
    // Clears everything first, so a branch has to set only the flags that are on and nothing from
    // an uninitialised caller variable survives.
    t = TileLook{};
    if (inRange(code, 1, 5) || inRange(code, 11, 13)) {
        t.kind = 1;
        t.solid = 1;
    } else if (inRange(code, 6, 10) || inRange(code, 14, 16)) {
        // Platforms keep their code as kind (14 stays 14), while the solid codes above are merged
        // into kind 1.
        t.kind = code;
        t.platform = 1;
    } else if (code == 20) {
        t.kind = 20;
        t.solid = 1;
        t.icy = 1;
    } else if (code == 21) {
        t.kind = 21;
        t.solid = 1;
        t.spring = 1;
    } else if (code == 26) {
        t.kind = 26;
        t.hidden = 1;
    } else if (code == 27 || code == 28) {
        t.kind = code;
        t.solid = 1;
    } else if (inRange(code, 31, 34)) {
        t.kind = 5;
        t.solid = 1;
        t.harmful = 1;
    } else if (inRange(code, 40, 45)) {
        // Integer division joins the codes in pairs: 42 and 43 both give 40 + 1 * 2 = 42, and 45
        // gives 44.
        t.kind = 40 + ((code - 40) / 2) * 2;
        t.hidden = 1;
    } else if (code == 50) {
        t.kind = 50;
        t.climbable = 1;
    } else if (code == 51) {
        t.kind = 51;
        t.solid = 1;
        t.armHook = 1;
    } else if (inRange(code, 60, 65) || inRange(code, 72, 77) || inRange(code, 81, 89) || inRange(code, 99, 103)) {
        // In these upper ranges kind is 1 for solid tiles and platforms alike, so 65 and 66 differ
        // just in their flag and in the chip that createMapHitObject stores.
        t.kind = 1;
        t.solid = 1;
    } else if (inRange(code, 66, 71) || inRange(code, 78, 80) || inRange(code, 90, 98) || inRange(code, 104, 106)) {
        t.kind = 1;
        t.platform = 1;
    } else {
        return false;
    }
    return true;
}

}  // namespace

int32_t truncCoord(float v) {
    // NaN must be caught first: it compares false with both limits and would reach the cast, which
    // is undefined for values an int32_t cannot hold.
    if (std::isnan(v)) return 0;
    if (v >= 2147483520.0f) return 2147483520;  // the largest float below 2^31
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// A code out of range is ignored without a report. Registering null switches a code off, because
// createEnemy returns when it finds no maker.
void registerEnemyClass(int32_t code, EnemyMaker maker) {
    if (inRange(code, kFirstEnemyCode, kLastEnemyCode)) registry().enemies[code] = maker;
}
void registerEventClass(int32_t code, EventMaker maker) {
    if (inRange(code, kFirstEventCode, kLastEventCode)) registry().events[code - kFirstEventCode] = maker;
}
void registerBossClass(int32_t code, BossMaker maker) {
    if (inRange(code, kFirstBossCode, kLastBossCode)) registry().bosses[code - kFirstBossCode] = maker;
}
// Null stands both for a code out of range and for an empty slot, so callers need a single check.
EnemyMaker enemyMakerFor(int32_t code) {
    return inRange(code, kFirstEnemyCode, kLastEnemyCode) ? registry().enemies[code] : nullptr;
}
EventMaker eventMakerFor(int32_t code) {
    return inRange(code, kFirstEventCode, kLastEventCode) ? registry().events[code - kFirstEventCode] : nullptr;
}
BossMaker bossMakerFor(int32_t code) {
    return inRange(code, kFirstBossCode, kLastBossCode) ? registry().bosses[code - kFirstBossCode] : nullptr;
}

void createEnemy(int32_t code, float x, float y, int32_t state, float vx, int32_t param) {
    if (inRange(code, kFirstBossCode, kLastBossCode)) {
        BossMaker maker = bossMakerFor(code);
        cBossBase* boss = maker ? maker() : nullptr;
        if (!boss) return;
        // Set only once a boss object exists; a code without a maker must not flag a fight that
        // has no boss.
        cGameScene::bossActive = 1;
        // The boss it replaces is deleted at the end of the frame (see replaceCurrentBoss).
        replaceCurrentBoss(boss);
        int ix = truncCoord(x);
        // Boss 451 starts 30 pixels lower than the map says: y 200 becomes 230.
        int iy = truncCoord(code == 451 ? y + 30.0f : y);
        boss->setPosition(&ix, &iy);
        return;
    }

    EnemyMaker maker = enemyMakerFor(code);
    cEnemyObjectBase* o = maker ? maker() : nullptr;
    if (!o) return;

    // For some codes param also serves as the starting angle; it is stored in param for the others
    // and for these alike further down.
    switch (code) {
    case 8: case 26: case 27: case 28: case 73: case 74:
        o->angle = param;
        break;
    case 9:
        o->angle = param;
        o->drawVariant = 7;
        break;
    case 10: case 12: case 14: case 16:
        o->kind = code;
        break;
    case 75: case 76:
        // Changes the local x and y, so the grid alignment below starts from the shifted point
        // too.
        x += 5.0f;
        y += 5.0f;
        break;
    default:
        break;
    }

    placeEnemy(o, x, y);
    // Written after the maker and setPosition have run, so the call's values replace whatever
    // those left in the fields.
    o->state = state;
    o->removed = 0;
    o->vx = vx;
    o->param = param;

    // Grid alignment by the half sizes; each placement starts from the call's position.
    if (o->halfWidth == 40.0f && o->halfHeight == 40.0f) {
        // A half size of 40 spans two 40-pixel tiles, so the centre belongs on the border between
        // them. With a tile centre at 100 the object goes to 120 and covers 80 to 160 instead of
        // 60 to 140.
        placeEnemy(o, x + 20.0f, y + 20.0f);
    } else if (o->halfWidth == 40.0f) {
        placeEnemy(o, x + 20.0f, y);
    } else if (o->halfHeight == 40.0f) {
        placeEnemy(o, x, y + 20.0f);
    }
    // With no width of its own the object is moved half a tile sideways, and state picks the side:
    // from x 100, state 4 gives 120 and state 6 gives 80. Other states stay where they are.
    if (o->halfWidth == 0.0f) {
        if (state == 4) placeEnemy(o, x + 20.0f, y);
        else if (state == 6) placeEnemy(o, x - 20.0f, y);
    }
    // The same rule vertically: state 8 moves down by 20 and state 2 moves up by 20.
    if (o->halfHeight == 0.0f) {
        if (state == 8) placeEnemy(o, x, y + 20.0f);
        else if (state == 2) placeEnemy(o, x, y - 20.0f);
    }

    // Appended last, when position and fields are complete; the list takes the raw pointer.
    cObjectManager::stageObjects.push_back(o);
}

void createEvent(int32_t code, float x, float y, int32_t param, int32_t param2) {
    // 800, 801 and 999 lie beyond kLastEventCode, so they have to be handled before the maker
    // lookup.
    if (code == 800) {
        cVimmel::setPosition(truncCoord(x), truncCoord(y + 20.0f));
        cVimmel::shown = 1;
        return;
    }
    if (code == 801) {
        cVexa::setPosition(truncCoord(x), truncCoord(y + 20.0f));
        cVexa::shown = 1;
        return;
    }
    if (code == 999) {
        // Truncated and turned back into float, so the player starts on a whole pixel: 100.6
        // becomes 100.
        cKobbel::setPosition(static_cast<float>(truncCoord(x)), static_cast<float>(truncCoord(y)));
        return;
    }

    EventMaker maker = eventMakerFor(code);
    cEventObjectBase* e = maker ? maker() : nullptr;
    if (!e) return;

    placeEvent(e, x, y);
    e->param = param;
    e->param2 = param2;
    e->active = 1;
    // The same half-tile shift as in createEnemy, but without the cases for a zero half size.
    if (e->halfWidth == 40 && e->halfHeight == 40) {
        placeEvent(e, x + 20.0f, y + 20.0f);
    } else if (e->halfWidth == 40) {
        placeEvent(e, x + 20.0f, y);
    } else if (e->halfHeight == 40) {
        placeEvent(e, x, y + 20.0f);
    }
    cObjectManager::events.push_back(e);
}

void createMapHitObject(int32_t code, float x, float y) {
    TileLook look;
    // Tested before the allocation, so a rejected code leaves no object behind.
    if (!tileLook(code, look)) return;

    auto* t = new cMapHitObjectBase();
    int ix = truncCoord(x);
    int iy = truncCoord(y);
    t->setPosition(&ix, &iy);
    t->kind = look.kind;
    // Keeps the raw code, which kind alone cannot give back once several codes share it.
    t->chip = code;
    t->solid = look.solid;
    t->platform = look.platform;
    t->icy = look.icy;
    t->spring = look.spring;
    t->hidden = look.hidden;
    t->harmful = look.harmful;
    t->climbable = look.climbable;
    t->armHook = look.armHook;
    if (look.kind == 5) {
        // Spikes: 40 wide, 36 high.
        t->halfSize = 18;
        // One halfSize cannot describe 40 by 36, so the edges are set by hand. They are derived
        // from t->x and t->y and therefore need setPosition to have run; at y 100 they reach from
        // 82 to 118.
        t->left = t->x - 20.0f;
        t->right = t->x + 20.0f;
        t->top = t->y - 18.0f;
        t->bottom = t->y + 18.0f;
    }
    cObjectManager::mapHitObjects.push_back(t);
}

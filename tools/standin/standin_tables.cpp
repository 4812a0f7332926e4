#include "standin_tables.h"

namespace standin {

namespace {
constexpr SheetStyle S = SheetStyle::Sprites;
constexpr SheetStyle B = SheetStyle::Background;
}  // namespace

// Sizes cover the largest source rectangle the game takes from each sheet, rounded
// up. Background layers keep the layer sizes the maps declare, so wrapped scrolling
// meets at the sheet's edge.
const std::vector<ImageEntry>& imageTable() {
    static const std::vector<ImageEntry> table = {
        // Front end.
        {"img/system/title.png", 1760, 1560, S, {}},
        {"img/system/config.png", 1520, 1200, S, {}},
        {"img/system/worldselect.png", 1040, 640, S, {}},
        // Background layers.
        {"img/BG/BG_01.png", 2048, 512, B, {}},
        {"img/BG/BG_front.png", 2048, 512, B, {}},
        {"img/BG/BG_02.png", 1024, 512, B, {}},
        {"img/BG/BG_02_front.png", 1024, 512, B, {}},
        {"img/BG/BG_03.png", 640, 1024, B, {}},
        {"img/BG/BG_03_front.png", 640, 1280, B, {}},
        {"img/BG/BG_04.png", 2048, 1024, B, {}},
        {"img/BG/BG_04_front.png", 2048, 1280, B, {}},
        {"img/BG/BG_04_sky_back.png", 1024, 520, B, {}},
        {"img/BG/BG_04_sky_front.png", 1024, 520, B, {}},
        {"img/BG/BG_05.png", 2048, 512, B, {}},
        {"img/BG/BG_05_front.png", 2048, 512, B, {}},
        // World sheets.
        {"img/mapchip.png", 800, 560, S, {}},
        {"img/enemy.png", 1040, 520, S, {}},
        {"img/commonobj.png", 1040, 720, S, {}},
        {"img/kobbel.png", 560, 640, S, {}},
        {"img/kobbelitem.png", 480, 160, S, {}},
        {"img/system/main.png", 1040, 1240, S, {}},
        {"img/system/vimmel.png", 1040, 480, S, {}},
        {"img/system/itemselect.png", 1040, 1360, S, {}},
        // (0, 0) darkens the screen for the map-change and world-select fades; (40, 0)
        // is the white backdrop and white fade of the endings.
        {"img/fronteffect.png", 760, 960, S, {{0, 0, 0x000000FFu}, {40, 0, 0xFFFFFFFFu}}},
        {"img/addeffect.png", 1280, 960, S, {}},
        {"img/particle.png", 640, 480, S, {}},
        {"img/system/mapname01.png", 1000, 600, S, {}},
        {"img/system/mapname02.png", 1000, 600, S, {}},
        {"img/system/mapname03.png", 1000, 600, S, {}},
        {"img/system/mapname04.png", 1000, 600, S, {}},
        {"img/system/mapname05.png", 1000, 600, S, {}},
        {"img/system/mapview.png", 1040, 1040, S, {}},
        {"img/system/mapview2.png", 640, 480, S, {}},
        // Bosses and their bullets.
        {"img/lutessa.png", 1040, 1040, S, {}},
        {"img/moppa.png", 1040, 1040, S, {}},
        {"img/zefaquilla.png", 1040, 1040, S, {}},
        {"img/kalvra.png", 1040, 1040, S, {}},
        {"img/gonda.png", 1040, 1040, S, {}},
        {"img/kalvhrabullet.png", 560, 560, S, {}},
        {"img/gondabullet.png", 560, 560, S, {}},
        {"img/boss/cutin01.png", 800, 640, S, {}},
        // Talk window: six 300-wide or five 350-wide portraits a row, 500 high.
        {"img/talk/st_kobbel.png", 1800, 2000, S, {}},
        {"img/talk/st_vimmel.png", 2120, 1520, S, {}},
        {"img/talk/st_moppa.png", 2120, 1520, S, {}},
        {"img/talk/st_zefa.png", 2120, 1520, S, {}},
        {"img/talk/st_kalvra.png", 2120, 1520, S, {}},
        {"img/talk/st_lutessa.png", 2120, 1520, S, {}},
        {"img/talk/st_quilla.png", 2120, 1520, S, {}},
        {"img/talk/st_gonda.png", 2120, 1520, S, {}},
        {"img/talk/mwindow.png", 600, 280, S, {}},
        // Story pictures.
        {"img/system/staffroll.png", 920, 1720, S, {}},
        {"img/system/exending.png", 640, 480, S, {}},
        {"img/system/baldrogonda.png", 640, 960, B, {}},
        {"img/system/ED.png", 640, 960, B, {}},
        // The party picture's 640-wide window scrolls in float steps to a little past x 440.
        {"img/system/enakai.png", 1120, 680, B, {}},
    };
    return table;
}

const std::vector<SoundEntry>& soundEffectTable() {
    static const std::vector<SoundEntry> table = {
        {"SE/jump.wav", false},           {"SE/playerdamage.wav", false},   {"SE/save.wav", false},
        {"SE/kinoko.wav", false},         {"SE/bane.wav", false},           {"SE/switch.wav", false},
        {"SE/keyget.wav", false},         {"SE/floorbrake.wav", false},     {"SE/itemfocus.wav", false},
        {"SE/itemwindow.wav", false},     {"SE/menu.wav", false},           {"SE/menufocus.wav", false},
        {"SE/dooropen.wav", false},       {"SE/rockbrake.wav", false},      {"SE/itemget.wav", false},
        {"SE/drill.wav", false},          {"SE/sibireshot.wav", false},     {"SE/nobiruarm.wav", false},
        {"SE/jet.wav", false},            {"SE/bakudan.wav", false},        {"SE/noronoro.wav", false},
        {"SE/itembuy.wav", false},        {"SE/floorbrake_first.wav", false}, {"SE/blockopen.wav", false},
        {"SE/jijiku.wav", false},         {"SE/chakuti.wav", false},        {"SE/headhit.wav", false},
        {"SE/sacrifise.wav", false},      {"SE/windswitch.wwav", false},    {"SE/switch_count.wav", false},
        {"SE/switch_count2.wav", false},  {"SE/bom_set.wav", false},        {"SE/switch_counton.wav", false},
        {"SE/wind.wav", false},           {"SE/camera.wav", false},         {"SE/jizou.wav", false},
        {"SE/lifeup.wav", false},         {"SE/enemysibire.wav", false},    {"SE/hdash.wav", false},
        {"SE/hdashhit.wav", false},       {"SE/moppahammer.wav", false},    {"SE/worlddecide.wav", false},
        {"SE/kalvohit.wav", false},       {"SE/kalvobrake.wav", false},     {"SE/caution.wav", false},
        {"SE/fire.wav", false},           {"SE/kalvodash.wav", false},      {"SE/kalvrayougan.wav", false},
        {"SE/kalvradamage.wav", false},   {"SE/staffbrake.wav", false},     {"SE/chibijump.wav", false},
        {"SE/chibicharge.wav", false},    {"SE/chibimove.wav", false},      {"SE/chibiroll.wav", false},
        {"SE/chibidefeat.wav", false},    {"SE/enemyshot_short.wav", false}, {"SE/Boss_death01.wav", false},
        {"BGM/gameover.ogg", true},
    };
    return table;
}

const std::vector<SoundEntry>& musicTable() {
    static const std::vector<SoundEntry> table = {
        {"BGM/w1.ogg", true},      {"BGM/w2.ogg", true},     {"BGM/w3.ogg", true},
        {"BGM/w4.ogg", true},      {"BGM/w5.ogg", true},     {"BGM/wselect.ogg", true},
        {"BGM/title.ogg", true},   {"BGM/boss01.ogg", true}, {"BGM/boss04.ogg", true},
        {"BGM/boss04_2.ogg", true}, {"BGM/boss05.ogg", true}, {"BGM/enkai.ogg", true},
    };
    return table;
}

}  // namespace standin

#include "game/common_resources.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "base/html_log.h"
#include "base/pack_fs.h"
#include "frame/app_frame.h"
#include "frame/font.h"
#include "frame/resources.h"
#include "frame/scene_state.h"
#include "kit/platform.h"
#include "kit/sound.h"
#include "screens/title_screen.h"
#include "stage/pools.h"
#include "stage/save_data.h"

namespace {

// The effects loaded at start, in load order; the rest belong to the worlds.
const int kCommonSeOrder[] = {0,  1,  2,  3,  4,  5,  6,  12, 7,  8,  9,  10, 11, 13, 14, 15, 16, 17, 18, 19,
                              20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 35, 36, 37, 38, 39, 57, 41};

// The title's own sheet: when it cannot be found, the game's data are not there at all.
const char* const kTitleSheetName = "img/system/title.png";

// The widest row of the "ERROR" box, in half-width columns: the box does not wrap its text, and
// the whole box must fit a screen 800 pixels wide.
constexpr size_t kBoxColumns = 56;

// A folder's path in rows of at most kBoxColumns, broken after a "/" where it can be (and inside
// a longer name only between whole characters).
std::string folderRows(const std::string& folder) {
    std::string rows, row;
    auto endRow = [&] {
        if (!row.empty()) rows += (rows.empty() ? "" : "\n") + row;
        row.clear();
    };
    size_t at = 0;
    while (at < folder.size()) {
        size_t end = folder.find('/', at + 1);
        end = end == std::string::npos ? folder.size() : end;
        std::string part = folder.substr(at, end - at);
        at = end;
        if (row.size() + part.size() > kBoxColumns) endRow();
        while (part.size() > kBoxColumns) {
            size_t cut = kBoxColumns;
            while (cut > 1 && (static_cast<unsigned char>(part[cut]) & 0xC0) == 0x80) --cut;
            row = part.substr(0, cut);
            endRow();
            part.erase(0, cut);
        }
        row += part;
    }
    endRow();
    return rows;
}

// Says once, in the log, on standard error and in the "ERROR" box, which data are missing and
// in which folder they are looked for; the game then goes on without them.
void reportMissingData() {
    static bool reported = false;
    if (reported) return;
    uint32_t size = 0;
    if (PackFileSystem::LoadFile(kTitleSheetName, nullptr, &size)) return;
    reported = true;
    AppFrame::EnterProgramFolder();
    char folder[4096] = ".";
    if (!::getcwd(folder, sizeof folder)) std::snprintf(folder, sizeof folder, "%s", ".");
    char text[4400];
    std::snprintf(text, sizeof text,
                  "ゲームのデータが見つかりません: %s が data2, data2.bin, data, data.bin のどれにもありません"
                  "（探したフォルダ: %s）",
                  kTitleSheetName, folder);
    HtmlLog::WriteError("%s", text);
    HtmlLog::LineBreak();
    // The box says the same in short rows.
    AppFrame::ShowMessage(0x10, "ERROR",
                          "ゲームのデータが見つかりません。\n%s が\ndata2, data2.bin, data, data.bin の\n"
                          "どれにもありません。\n探したフォルダ:\n%s",
                          kTitleSheetName, folderRows(folder).c_str());
}

}  // namespace

void loadCommonResources() {
    cSaveData::loadGlobal();
    fillEnemyBulletPool();
    fillPlayerBulletPool();
    fillEffectPool();
    cTitleScreen::loadSprites();
    reportMissingData();
    if (fontTable.empty()) fontTable.assign(2, nullptr);
    CFontSprite2D::Release(fontTable[0]);
    fontTable[0] = CFontSprite2D::Create("font.lfd", ".tga", 1, 1024, false, 14);
    KitPlatform::PrintStdout("【loadFontSprite】 FontFileName: %s\n", "font.lfd");
    for (int index : kCommonSeOrder) loadSoundEffect(index, seFileName(index));
    applySeVolume();
    currentScene = 0;
    cTitleScreen::enter();
}

void releaseCommonResources() {
    for (int slot = 0; slot < 32; ++slot) releaseSprite(slot);  // each prints its line
    for (uint32_t& handle : seHandleTable) {
        LunaSound::Release(handle);
        handle = LunaSound::kNone;
    }
    if (!fontTable.empty()) {
        CFontSprite2D::Release(fontTable[0]);
        fontTable[0] = nullptr;
    }
    KitPlatform::PrintStdout("【releaseFontSprite】\n");
}

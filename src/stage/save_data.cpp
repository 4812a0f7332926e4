#include "stage/save_data.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/file_read.h"
#include "base/html_log.h"
#include "base/pack_fs.h"
#include "frame/file_write.h"
#include "frame/resources.h"
#include "kit/platform.h"
#include "kit/sound.h"
#include "screens/title_screen.h"
#include "stage/map_table.h"
#include "stage/player.h"
#include "stage/stage_state.h"
#include "story/vexa.h"

uint8_t cSaveData::textureFilter = 0;
int cSaveData::saveCount = 0;
int cSaveData::slot = 0;
int& cSaveData::seVolume = effectVolumeSetting;
int& cSaveData::bgmVolume = musicVolumeSetting;
uint8_t cSaveData::toolOwned[12] = {};
uint8_t cSaveData::extraToolOwned[12] = {};
int cSaveData::returnItemCount = 0;
int cSaveData::healItemCount = 0;
int cSaveData::switchState[3] = {};
int cSaveData::ufoFlagCount = 40;
uint8_t cSaveData::ufoTaken[40] = {};
uint8_t cSaveData::keyTaken[60] = {};
uint8_t cSaveData::doorOpened[60] = {};
int cSaveData::keyCount[5] = {};
uint8_t cSaveData::energyUpTaken[20] = {};
int cSaveData::slotWorld[3] = {};
int cSaveData::slotMap[3] = {};
int cSaveData::storyProgress = 0;
int cSaveData::playFrames = 0;
int cSaveData::playSeconds = 0;
int cSaveData::globalReserve = 0;
int cSaveData::achievements[10] = {};
uint8_t cSaveData::worldChanged = 0;
uint8_t cSaveData::eventFlags[10] = {};

namespace {

constexpr const char* kGlobalFile = "./save/globalsave.dat";

// New-game values that the range checks fall back to.
constexpr float kNewGameX = 420.0f;
constexpr float kNewGameY = 1200.0f;
constexpr int kNoTool = 20;

// What the HUD can show: hearts stop short of the mushroom counter at x 530 (13 of them), and the
// end of the energy frame is cut from the system sheet at 368 - (capacity - 150), which must stay >= 0.
constexpr int kMinLife = 1;
constexpr int kMaxLife = 13;
constexpr float kMinEnergy = 0.0f;
constexpr float kMaxEnergy = 518.0f;
constexpr float kNewGameEnergy = 100.0f;

// The reader keeps this much of a line (a 64-byte buffer with its terminator).
constexpr int kLineKeep = 63;

std::string slotFileName(int slot) {
    char name[32];
    std::snprintf(name, sizeof name, "./save/save0%d.dat", slot);
    return name;
}

int ufoLines() {
    // The UFO part of the slot file has ufoFlagCount lines; only the first 40 have a place in the record.
    return cSaveData::ufoFlagCount > 0 ? cSaveData::ufoFlagCount : 0;
}

int ufoStored() { return ufoLines() < 40 ? ufoLines() : 40; }

void makeSaveFolder() {
    if (PackFileSystem::ExistsInPack("./save")) return;
    std::error_code ec;
    std::filesystem::create_directory("save", ec);  // already there is fine
}

// A save that did not reach its file is said in the log and on standard error, so it is never
// taken for a saved game; the old file is then left as it was.
bool writeWholeFile(const std::string& path, const std::string& text) {
    return writeFileWhole(path, text, "./save");
}

class TextBuilder {
public:
    void add(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char buf[256];
        va_list args;
        va_start(args, format);
        int n = std::vsnprintf(buf, sizeof buf, format, args);
        va_end(args);
        if (n > 0) text_.append(buf, n < static_cast<int>(sizeof buf) ? n : static_cast<int>(sizeof buf) - 1);
    }
    void flagLine(const uint8_t* flags, int count) {
        for (int i = 0; i < count; ++i) add(i + 1 < count ? "%d " : "%d", flags[i]);
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// One slot file as the writers produce it; the writers differ in these few values.
struct SlotWrite {
    int world;
    int map;
    bool fixedPosition;  // line 3 as whole numbers instead of the player's position
    int fixedX, fixedY;
    int tool;
    bool trailingSpace;  // after the last extra-tool flag
};

std::string slotText(const SlotWrite& w) {
    TextBuilder b;
    b.add("%d\n", cSaveData::saveCount);
    b.add("%d %g\n", cKobbel::maxLife, static_cast<double>(cKobbel::maxEnergy));
    if (w.fixedPosition) {
        b.add("%d %d\n", w.fixedX, w.fixedY);
    } else {
        b.add("%g %g\n", static_cast<double>(cKobbel::x), static_cast<double>(cKobbel::y));
    }
    b.flagLine(cSaveData::toolOwned, 12);
    b.add("\n%d\n", w.tool);
    b.add("%d %d\n", w.world, w.map);
    b.add("%d\n", cSaveData::storyProgress);
    b.add("%d\n", cKobbel::mushrooms);
    b.add("%d\n", cKobbel::ufoCount);
    for (uint8_t v : cSaveData::energyUpTaken) b.add("%d\n", v);
    for (uint8_t v : cSaveData::keyTaken) b.add("%d\n", v);
    for (uint8_t v : cSaveData::doorOpened) b.add("%d\n", v);
    for (int i = 0; i < ufoLines(); ++i) b.add("%d\n", i < 40 ? cSaveData::ufoTaken[i] : 0);
    b.add("%d %d %d %d %d\n", cSaveData::keyCount[0], cSaveData::keyCount[1], cSaveData::keyCount[2],
          cSaveData::keyCount[3], cSaveData::keyCount[4]);
    b.add("%d %d %d\n", cSaveData::switchState[0], cSaveData::switchState[1], cSaveData::switchState[2]);
    b.add("%d\n", cSaveData::returnItemCount);
    b.add("%d\n", cSaveData::healItemCount);
    b.add("%d\n", cVexa::rewardStage);
    for (uint8_t v : cSaveData::eventFlags) b.add("%d\n", v);
    b.flagLine(cSaveData::extraToolOwned, 12);
    b.add(w.trailingSpace ? " \n" : "\n");
    return b.text();
}

bool writeSlotFile(int slot, const SlotWrite& w) {
    if (cSaveData::slotSummaryIndex(slot) < 0) return false;
    return writeWholeFile(slotFileName(slot), slotText(w));
}

// The title screen's summary of a slot: the world and map it was saved in.
void setSlotSummary(int slot, int world, int map) {
    const int index = cSaveData::slotSummaryIndex(slot);
    if (index < 0) return;
    cSaveData::slotWorld[index] = world;
    cSaveData::slotMap[index] = map;
}

SlotWrite liveSlotWrite(bool trailingSpace) {
    return SlotWrite{cStageState::world, cStageState::map, false, 0, 0, cKobbel::currentTool, trailingSpace};
}

// Reads a text file line by line. Only the first 63 characters of a line are kept; the rest of a longer
// line is skipped, so it never spills into the lines after it. A carriage return before the line feed is
// dropped (files written on the old platform's text streams have them).
class LineReader {
public:
    // A folder, a pipe or a device in the file's place, or a file past the save limit, is no file.
    explicit LineReader(const std::string& path) {
        uint64_t size = 0;
        file_ = FileRead::OpenRegular(path.c_str(), "rb", &size);
        if (file_ && !FileRead::WithinLimit(path.c_str(), size, FileRead::kSaveFileLimit)) {
            std::fclose(file_);
            file_ = nullptr;
        }
    }
    ~LineReader() {
        if (file_) std::fclose(file_);
    }
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    bool opened() const { return file_ != nullptr; }

    // The next line, or nullptr once the file has no more lines.
    const char* next() {
        if (!file_) return nullptr;
        int len = 0;
        bool any = false;
        int c;
        while ((c = std::getc(file_)) != EOF) {
            any = true;
            if (c == '\n') break;
            if (len < kLineKeep) line_[len++] = static_cast<char>(c);
        }
        if (!any) return nullptr;
        if (len > 0 && line_[len - 1] == '\r') --len;
        line_[len] = '\0';
        return line_;
    }

    // Skips n lines; false when the file ends first.
    bool skip(int n) {
        for (int i = 0; i < n; ++i) {
            if (!next()) return false;
        }
        return true;
    }

private:
    std::FILE* file_ = nullptr;
    char line_[kLineKeep + 1] = {};
};

// The number readers take what "%d" and "%f" would: leading white space, a sign, digits (for floats
// also exponents, "inf" and "nan"). A number outside the int range is held at the range's end.
bool parseInt(const char*& p, int& out) {
    char* end = nullptr;
    long long v = std::strtoll(p, &end, 10);
    if (end == p) return false;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    out = static_cast<int>(v);
    p = end;
    return true;
}

bool parseFloat(const char*& p, float& out) {
    char* end = nullptr;
    float v = std::strtof(p, &end);
    if (end == p) return false;
    out = v;
    p = end;
    return true;
}

// Each reader leaves a field unchanged when its number cannot be read, like a scan that stops early.
void readInts(const char* line, int* out, int count) {
    if (!line) return;
    const char* p = line;
    for (int i = 0; i < count; ++i) {
        if (!parseInt(p, out[i])) return;
    }
}

void readInt(const char* line, int& out) { readInts(line, &out, 1); }

void readFlags(const char* line, uint8_t* out, int count) {
    if (!line) return;
    const char* p = line;
    for (int i = 0; i < count; ++i) {
        int v;
        if (!parseInt(p, v)) return;
        out[i] = v == 1 ? 1 : 0;
    }
}

void readIntFloat(const char* line, int& a, float& b) {
    if (!line) return;
    const char* p = line;
    if (parseInt(p, a)) parseFloat(p, b);
}

void readFloats(const char* line, float& a, float& b) {
    if (!line) return;
    const char* p = line;
    if (parseFloat(p, a)) parseFloat(p, b);
}

// Reads the slot file's lines in order into the record; stops quietly where the file ends.
void readSlotLines(LineReader& in) {
    readInt(in.next(), cSaveData::saveCount);
    readIntFloat(in.next(), cKobbel::maxLife, cKobbel::maxEnergy);
    readFloats(in.next(), cStageState::startX, cStageState::startY);
    readFlags(in.next(), cSaveData::toolOwned, 12);
    readInt(in.next(), cKobbel::currentTool);
    int worldMap[2] = {cStageState::world, cStageState::map};
    readInts(in.next(), worldMap, 2);
    cStageState::world = worldMap[0];
    cStageState::map = worldMap[1];
    readInt(in.next(), cSaveData::storyProgress);
    readInt(in.next(), cKobbel::mushrooms);
    readInt(in.next(), cKobbel::ufoCount);
    for (uint8_t& v : cSaveData::energyUpTaken) readFlags(in.next(), &v, 1);
    for (uint8_t& v : cSaveData::keyTaken) readFlags(in.next(), &v, 1);
    for (uint8_t& v : cSaveData::doorOpened) readFlags(in.next(), &v, 1);
    for (int i = 0; i < ufoLines(); ++i) {
        const char* line = in.next();
        if (i < 40) readFlags(line, &cSaveData::ufoTaken[i], 1);
    }
    readInts(in.next(), cSaveData::keyCount, 5);
    readInts(in.next(), cSaveData::switchState, 3);
    readInt(in.next(), cSaveData::returnItemCount);
    readInt(in.next(), cSaveData::healItemCount);
    readInt(in.next(), cVexa::rewardStage);
    for (uint8_t& v : cSaveData::eventFlags) readFlags(in.next(), &v, 1);
    readFlags(in.next(), cSaveData::extraToolOwned, 12);
}

bool isToolId(int tool) { return (tool >= 0 && tool <= 12) || tool == kNoTool; }

// Keeps what a slot file brought in within what play can use.
void keepLoadedSlotInRange() {
    if (!isKnownMap(cStageState::world, cStageState::map)) {
        cStageState::world = 1;
        cStageState::map = 1;
    }
    if (!isToolId(cKobbel::currentTool)) cKobbel::currentTool = kNoTool;
    if (cKobbel::maxLife < kMinLife) cKobbel::maxLife = kMinLife;
    if (cKobbel::maxLife > kMaxLife) cKobbel::maxLife = kMaxLife;
    if (std::isnan(cKobbel::maxEnergy)) cKobbel::maxEnergy = kNewGameEnergy;
    if (cKobbel::maxEnergy < kMinEnergy) cKobbel::maxEnergy = kMinEnergy;
    if (cKobbel::maxEnergy > kMaxEnergy) cKobbel::maxEnergy = kMaxEnergy;
    cKobbel::mushrooms = std::clamp(cKobbel::mushrooms, 0, cKobbel::kMushroomCap);
    if (!std::isfinite(cStageState::startX) || !std::isfinite(cStageState::startY)) {
        cStageState::startX = kNewGameX;
        cStageState::startY = kNewGameY;
    }
}

int clampVolume(int v) { return v < 0 ? 0 : (v > 100 ? 100 : v); }

void loadSound(int index, const char* name) { loadSoundEffect(index, name); }

// The world's own sheets and sounds, loaded over whatever the slots held.
void loadSlotWorldSheets(int world) {
    switch (world) {
        case 0:
            loadSprite(15, "img/system/mapname01.png", 100);
            loadSprite(22, "img/talk/st_vimmel.png", 100);
            break;
        case 1:
            loadSprite(15, "img/system/mapname01.png", 100);
            loadSprite(16, "img/lutessa.png", 400);
            loadSprite(22, "img/talk/st_vimmel.png", 100);
            loadSprite(23, "img/talk/st_lutessa.png", 100);
            break;
        case 2:
            loadSprite(15, "img/system/mapname02.png", 100);
            loadSprite(16, "img/moppa.png", 400);
            loadSound(40, "SE/moppahammer.wav");
            loadSprite(22, "img/talk/st_moppa.png", 100);
            break;
        case 3:
            loadSprite(15, "img/system/mapname03.png", 100);
            loadSprite(16, "img/zefaquilla.png", 400);
            loadSound(33, "SE/wind.wav");
            loadSound(34, "SE/camera.wav");
            loadSprite(22, "img/talk/st_zefa.png", 100);
            loadSprite(23, "img/talk/st_quilla.png", 100);
            break;
        case 4:
            loadSprite(15, "img/system/mapname04.png", 100);
            loadSprite(16, "img/kalvra.png", 400);
            loadSprite(28, "img/kalvhrabullet.png", 400);
            loadSound(46, "SE/kalvodash.wav");
            loadSound(42, "SE/kalvohit.wav");
            loadSound(43, "SE/kalvobrake.wav");
            loadSound(44, "SE/caution.wav");
            loadSound(45, "SE/fire.wav");
            loadSound(47, "SE/kalvrayougan.wav");
            loadSound(48, "SE/kalvradamage.wav");
            loadSprite(22, "img/talk/st_kalvra.png", 100);
            loadSprite(23, "img/talk/st_vimmel.png", 100);
            break;
        default:
            break;
    }
}

}  // namespace

int cSaveData::slotSummaryIndex(int s) {
    if (s < 0 || s > 2) return -1;
    return (s + 2) % 3;
}

void cSaveData::resetToNewGame() {
    worldChanged = 0;
    saveCount = 0;
    returnItemCount = 0;
    healItemCount = 0;
    globalReserve = 0;
    cKobbel::maxEnergy = kNewGameEnergy;
    cKobbel::maxLife = 5;
    cKobbel::setPosition(kNewGameX, kNewGameY);
    cStageState::startX = kNewGameX;
    cStageState::startY = kNewGameY;
    cKobbel::currentTool = kNoTool;
    cStageState::world = 1;
    cStageState::map = 1;
    storyProgress = 0;
    for (uint8_t& v : toolOwned) v = 0;
    for (uint8_t& v : extraToolOwned) v = 0;
    for (uint8_t& v : energyUpTaken) v = 0;
    for (uint8_t& v : keyTaken) v = 0;
    for (uint8_t& v : doorOpened) v = 0;
    for (int i = 0; i < ufoStored(); ++i) ufoTaken[i] = 0;
    for (int& v : keyCount) v = 0;
    for (int& v : switchState) v = 0;
    for (uint8_t& v : eventFlags) v = 0;
    cKobbel::mushrooms = 0;
    cKobbel::ufoCount = 0;
    // The collector's stage of this game, not the last one the file select read.
    cVexa::rewardStage = 0;
}

bool cSaveData::saveSlot() {
    saveCount += 1;
    if (cKobbel::maxEnergy >= 260.0f) achievements[6] = 1;
    makeSaveFolder();
    setSlotSummary(slot, cStageState::world, cStageState::map);
    return writeSlotFile(slot, liveSlotWrite(true));
}

namespace {
bool saveWithFixedRespawn(int world, int map, int x, int y) {
    cSaveData::returnItemCount += 1;
    makeSaveFolder();
    setSlotSummary(cSaveData::slot, world, map);
    return writeSlotFile(cSaveData::slot, SlotWrite{world, map, true, x, y, 0, false});
}
}  // namespace

bool cSaveData::saveAtEnding() { return saveWithFixedRespawn(4, 17, 1985, 3970); }

bool cSaveData::saveAfterExtraBoss() { return saveWithFixedRespawn(5, 14, 980, 90); }

bool cSaveData::eraseSlot(int s) {
    resetToNewGame();
    setSlotSummary(s, 0, 0);
    makeSaveFolder();
    return writeSlotFile(s, liveSlotWrite(false));
}

void cSaveData::loadSlot() {
    const int index = slotSummaryIndex(slot);
    const int summaryWorld = index >= 0 ? slotWorld[index] : 0;
    const uint8_t changed = summaryWorld != cStageState::world ? 1 : 0;

    LineReader in(index >= 0 ? slotFileName(slot) : std::string());
    if (!in.opened()) {
        resetToNewGame();  // a new game notes no world change
    } else {
        // Start from a new game, so a file that ends early never leaves values of the slot played before.
        const int reserve = globalReserve;
        resetToNewGame();
        globalReserve = reserve;
        worldChanged = changed;
        readSlotLines(in);
    }
    keepLoadedSlotInRange();

    if (worldChanged == 1) loadSlotWorldSheets(cStageState::world);
}

void cSaveData::readSlotHeaders() {
    for (int s = 0; s < 3; ++s) {
        LineReader in(slotFileName(s));
        if (!in.opened()) continue;
        const int index = slotSummaryIndex(s);
        readInt(in.next(), saveCount);
        in.skip(4);
        int worldMap[2] = {slotWorld[index], slotMap[index]};
        readInts(in.next(), worldMap, 2);
        slotWorld[index] = worldMap[0];
        slotMap[index] = worldMap[1];
        in.skip(3 + 20 + 60 + 60 + ufoLines() + 2);  // lines 7 to 191
        readInt(in.next(), returnItemCount);
        readInt(in.next(), healItemCount);
        readInt(in.next(), cVexa::rewardStage);
        if (cVexa::rewardStage > 4) cTitleScreen::ufoRewardsComplete = 1;
    }
}

void cSaveData::loadGlobal() {
    bgmVolume = 70;
    seVolume = 70;
    textureFilter = 0;
    playSeconds = 0;
    globalReserve = 0;
    LineReader in(kGlobalFile);
    if (!in.opened()) return;
    readFlags(in.next(), &textureFilter, 1);
    int volumes[2] = {bgmVolume, seVolume};
    readInts(in.next(), volumes, 2);
    bgmVolume = clampVolume(volumes[0]);
    seVolume = clampVolume(volumes[1]);
    readInt(in.next(), playSeconds);
    readInt(in.next(), globalReserve);
    for (int& v : achievements) readInt(in.next(), v);
}

bool cSaveData::saveGlobal() {
    makeSaveFolder();
    TextBuilder b;
    b.add("%d\n", textureFilter);
    b.add("%d %d\n", bgmVolume, seVolume);
    b.add("%d\n", playSeconds);
    b.add("%d\n", globalReserve);
    for (int v : achievements) b.add("%d\n", v);
    return writeWholeFile(kGlobalFile, b.text());
}

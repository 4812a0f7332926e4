/*
 * Turns the keyboard and one pad into a 16-bit button mask per frame, using a mapping kept in an
 * ini file. loadKeyMap parses the file into a ProfileIni, and applyKeyMap copies its numbers into
 * cKeyConfig, with a default for whatever is absent. updateInput reads the devices through that
 * mapping and derives the pressed, held, released and idle masks from this call and the one
 * before. It must therefore run once per frame, after the devices were polled. saveKeyMap writes
 * the same keys back.
 */
#include "frame/key_config.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "base/file_read.h"
#include "frame/file_write.h"
#include "kit/input.h"

// The index is the button's bit number in cInputState: 0 up, 1 down, 2 left, 3 right, then the
// seven actions from 4 on.
uint8_t cKeyConfig::keyCode[11] = {200, 208, 203, 205, 44, 45, 46, 47, 30, 31, 57};
// When true, pad and keyboard are both read and their buttons merged, whatever keyboardMode says.
bool cKeyConfig::bothDevices = false;
// The first four entries are not read, as directions come from the stick and the hat.
uint8_t cKeyConfig::padButton[11] = {0, 0, 0, 0, 0, 1, 2, 3, 6, 7, 9};
// 1 reads the keyboard, 0 the pad.
uint8_t cKeyConfig::keyboardMode = 1;
int8_t cKeyConfig::padNumber = 0;

uint16_t cInputState::now = 0;
uint16_t cInputState::prev = 0;
uint16_t cInputState::pressed = 0;
uint16_t cInputState::held = 0;
uint16_t cInputState::released = 0;
uint16_t cInputState::idle = 0;

namespace {

const char* const kKeyMapFile = "KeyMap.ini";

// Defaults when the file or a key is absent.
constexpr uint8_t kDefaultKey[11] = {200, 208, 203, 205, 44, 45, 46, 47, 30, 31, 57};
constexpr uint8_t kDefaultPadButton[11] = {0, 0, 0, 0, 0, 1, 2, 3, 6, 7, 9};

// Pad keys of the action buttons 4 to 10.
const char* const kPadKeys[7] = {"ITEM", "JUMP", "DASH", "IWINDOW", "CHANGEF", "CHANGEB", "MENU"};
// Keyboard keys in file order, with the button index each belongs to.
struct KeyEntry {
    const char* name;
    int index;
};
// The file lists right before left while the button indices run the other way, so use the index
// field and not the position in this table.
constexpr KeyEntry kKeyKeys[11] = {
    {"KEY_UP", 0},   {"KEY_DOWN", 1},    {"KEY_RIGHT", 3},   {"KEY_LEFT", 2},
    {"KEY_ITEM", 4}, {"KEY_JUMP", 5},    {"KEY_DASH", 6},    {"KEY_IWINDOW", 7},
    {"KEY_CHANGEF", 8}, {"KEY_CHANGEB", 9}, {"KEY_MENU", 10},
};

const char* const kPlayerSection = "PLAYER1";

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The result is a view into the caller's text and must not outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Folds A to Z only; other bytes must match exactly.
bool sameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // Larger than any base used here, so the digit loop stops on such a character.
    return 99;
}

}  // namespace

// Reads an optional sign, an optional base prefix and then digits up to the first character that
// does not fit: "0x1F" gives 31, "12abc" gives 12, and text without digits gives 0. No error is
// reported.
int32_t profileStringToInt(std::string_view text) {
    // The reader converts at most the first 29 characters of the value.
    if (text.size() > 29) text = text.substr(0, 29);
    size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    uint32_t base = 10;
    // Only a letter after the 0 changes the base, so "010" is decimal 10.
    if (i + 1 < text.size() && text[i] == '0') {
        char p = text[i + 1];
        if (p == 'x' || p == 'X') base = 16;
        if (p == 'o' || p == 'O') base = 8;
        if (p == 'b' || p == 'B') base = 2;
        if (base != 10) i += 2;
    }
    uint32_t value = 0;
    for (; i < text.size(); ++i) {
        int d = digitValue(text[i]);
        if (d >= static_cast<int>(base)) break;
        // Unsigned arithmetic, so too large a number wraps instead of being undefined:
        // "4294967297" gives 1.
        value = value * base + static_cast<uint32_t>(d);
    }
    if (negative) value = 0u - value;
    return static_cast<int32_t>(value);
}

void ProfileIni::parse(std::string_view text) {
    sections_.clear();
    // Points into sections_, which may move its elements when it grows. It stays valid because it
    // is set again right after each push_back.
    Section* current = nullptr;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        line = trim(line);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            // Takes the last bracket on the line. A line with no closing bracket falls through and
            // is read as a key.
            size_t close = line.rfind(']');
            if (close != std::string_view::npos) {
                sections_.push_back(Section{std::string(trim(line.substr(1, close - 1))), {}});
                current = &sections_.back();
                continue;
            }
        }
        if (!current) continue;  // keys before the first section belong to none
        size_t eq = line.find('=');
        Entry e;
        if (eq == std::string_view::npos) {
            // A key without "=" is kept with an empty value, which getInt treats as absent.
            e.key = std::string(line);
        } else {
            e.key = std::string(trim(line.substr(0, eq)));
            std::string_view v = trim(line.substr(eq + 1));
            // Strips one matching pair of quotes, after trimming, so blanks inside them survive.
            // The size test keeps a lone quote from matching itself.
            if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
                v = v.substr(1, v.size() - 2);
            e.value = std::string(v);
        }
        current->entries.push_back(std::move(e));
    }
}

bool ProfileIni::loadFile(const char* path) {
    // Cleared before the read, so a failed load leaves an empty set and not the previous file's
    // keys.
    sections_.clear();
    std::vector<uint8_t> data;
    if (FileRead::ReadWhole(path, FileRead::kKeyMapLimit, &data) != FileRead::Result::kOk) return false;
    parse(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    return true;
}

// Sections with the same name are searched in turn and the first match wins. The pointer is valid
// until the next parse or loadFile.
const std::string* ProfileIni::find(std::string_view section, std::string_view key) const {
    for (const Section& s : sections_) {
        if (!sameNoCase(s.name, section)) continue;
        for (const Entry& e : s.entries)
            if (sameNoCase(e.key, key)) return &e.value;
    }
    return nullptr;
}

// The default covers a missing or empty value only; a value that is not a number reads as 0.
int32_t ProfileIni::getInt(std::string_view section, std::string_view key, int32_t defaultValue) const {
    const std::string* v = find(section, key);
    if (!v || v->empty()) return defaultValue;
    return profileStringToInt(*v);
}

// Only pad 0 is probed, so the answer is 0 or 1 and applyKeyMap turns any PADNO above 0 into
// keyboard mode.
int countJoysticks() {
    PadState s;
    return LunaInput::GetPadState(0, &s) ? 1 : 0;
}

int getPadNumber(int) { return cKeyConfig::padNumber; }
int getKeyboardMode(int) { return cKeyConfig::keyboardMode; }

void loadKeyMap() {
    ProfileIni ini;
    ini.loadFile(kKeyMapFile);  // a missing file reads as all defaults
    applyKeyMap(ini);
}

void applyKeyMap(const ProfileIni& ini) {
    cKeyConfig::bothDevices = ini.getInt("SYSTEM", "KEYBOARD", 0) == 1;
    // Only the low byte is kept, then read as signed: 255 becomes -1, and 256 becomes 0.
    cKeyConfig::padNumber = static_cast<int8_t>(ini.getInt(kPlayerSection, "PADNO", 0) & 0xFF);
    cKeyConfig::keyboardMode = static_cast<uint8_t>(ini.getInt(kPlayerSection, "KEYBOARD", 1) & 0xFF);
    for (int i = 0; i < 7; ++i)
        cKeyConfig::padButton[4 + i] =
            static_cast<uint8_t>(ini.getInt(kPlayerSection, kPadKeys[i], kDefaultPadButton[4 + i]) & 0xFF);
    for (const KeyEntry& k : kKeyKeys)
        cKeyConfig::keyCode[k.index] =
            static_cast<uint8_t>(ini.getInt(kPlayerSection, k.name, kDefaultKey[k.index]) & 0xFF);

    // Without the chosen pad the keyboard is used whatever the file says.
    if (cKeyConfig::padNumber >= countJoysticks()) cKeyConfig::keyboardMode = 1;
    // Settings that would read no device at all (a keyboard mode other than 0 and 1,
    // or pad mode on a negative pad number) fall back to the keyboard as well.
    if (!cKeyConfig::bothDevices &&
        (cKeyConfig::keyboardMode > 1 || (cKeyConfig::keyboardMode == 0 && cKeyConfig::padNumber < 0)))
        cKeyConfig::keyboardMode = 1;
}

// Writes the names applyKeyMap looks up, so a saved file loads back to the same settings. On
// failure the old file stays and false is returned.
bool saveKeyMap() {
    std::ostringstream out;
    out << "[SYSTEM]\n";
    out << "KEYBOARD=" << (cKeyConfig::bothDevices ? 1 : 0) << "\n";
    out << "[" << kPlayerSection << "]\n";
    // The cast matters: an 8-bit value would be streamed as a character, not as a number.
    out << "PADNO=" << static_cast<int>(cKeyConfig::padNumber) << "\n";
    out << "KEYBOARD=" << static_cast<int>(cKeyConfig::keyboardMode) << "\n";
    for (int i = 0; i < 7; ++i) out << kPadKeys[i] << "=" << static_cast<int>(cKeyConfig::padButton[4 + i]) << "\n";
    for (const KeyEntry& k : kKeyKeys) out << k.name << "=" << static_cast<int>(cKeyConfig::keyCode[k.index]) << "\n";
    const std::string text = out.str();

    return writeFileWhole(kKeyMapFile, text);
}

// Collects the new mask in a local and publishes it at the end, with prev taken from the last
// call.
void updateInput() {
    cInputState::prev = cInputState::now;
    uint16_t now = 0;

    if (cKeyConfig::keyboardMode == 0 || cKeyConfig::bothDevices) {
        PadState pad;
        // A pad that cannot be read adds no buttons, and the keyboard part below still runs.
        if (LunaInput::GetPadState(cKeyConfig::padNumber, &pad)) {
            const int pov = pad.pov[0];
            // A diagonal on the hat sets two directions: 45 gives up here and right below. Stick
            // and hat are merged.
            if (pad.y < -21845 || pov == 0 || pov == 45 || pov == 315) now |= Button::UP;
            if (pad.y > 21845 || pov == 135 || pov == 180 || pov == 225) now |= Button::DOWN;
            if (pad.x < -21845 || pov == 225 || pov == 270 || pov == 315) now |= Button::LEFT;
            if (pad.x > 21845 || pov == 45 || pov == 90 || pov == 135) now |= Button::RIGHT;
            for (int i = 4; i < Button::COUNT; ++i) {
                const int b = cKeyConfig::padButton[i];
                // padButton may hold any byte from the file, up to 255, so it is checked before
                // indexing the pad's buttons.
                if (b < LunaInput::kPadButtons && pad.buttons[b]) now |= static_cast<uint16_t>(1u << i);
            }
        }
    }
    if (cKeyConfig::keyboardMode == 1 || cKeyConfig::bothDevices) {
        for (int i = 0; i < Button::COUNT; ++i)
            if (LunaInput::IsKeyDown(cKeyConfig::keyCode[i])) now |= static_cast<uint16_t>(1u << i);
    }

    const uint16_t prev = cInputState::prev;
    cInputState::now = now;
    // With prev 0011 and now 0110 in binary, pressed is 0100, held 0010, released 0001, and idle
    // has the remaining bits set. Each bit is in exactly one of the four masks.
    cInputState::pressed = now & ~prev;
    cInputState::idle = static_cast<uint16_t>(~now & ~prev);
    cInputState::held = now & prev;
    cInputState::released = static_cast<uint16_t>(~now & prev);
}

void resetKeyMapToDefaults() {
    // A separate table from kDefaultKey: the last three entries differ, so a reset does not give
    // the same keys as a missing file.
    static constexpr uint8_t kKeys[11] = {200, 208, 203, 205, 44, 45, 46, 47, 48, 57, 1};
    cKeyConfig::padNumber = 0;
    cKeyConfig::keyboardMode = countJoysticks() == 1 ? 0 : 1;
    // The seven actions get pad buttons 0 to 6 in order.
    for (int i = 4; i < Button::COUNT; ++i) cKeyConfig::padButton[i] = static_cast<uint8_t>(i - 4);
    for (int i = 0; i < Button::COUNT; ++i) cKeyConfig::keyCode[i] = kKeys[i];
    // The new mapping is in force even if saving fails; writeFileWhole reports that failure
    // itself.
    saveKeyMap();
    // Reads the devices again so that the current mask follows the new mapping. This counts as one
    // more step, so the mask before it becomes prev.
    updateInput();
}

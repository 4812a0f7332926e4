#pragma once
// The eleven logical buttons, their bindings in "KeyMap.ini" and the per-frame masks.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Bits of the button masks; the binding arrays are indexed by the bit's position.
namespace Button {
constexpr uint16_t UP = 0x001;
constexpr uint16_t DOWN = 0x002;
constexpr uint16_t LEFT = 0x004;
constexpr uint16_t RIGHT = 0x008;
constexpr uint16_t ITEM = 0x010;
constexpr uint16_t JUMP = 0x020;
constexpr uint16_t DASH = 0x040;
constexpr uint16_t IWINDOW = 0x080;
constexpr uint16_t CHANGEF = 0x100;
constexpr uint16_t CHANGEB = 0x200;
constexpr uint16_t MENU = 0x400;
constexpr int COUNT = 11;
}  // namespace Button

struct cKeyConfig {
    static uint8_t keyCode[11];    // DirectInput scan code per button
    static bool bothDevices;       // read pad and keyboard together
    static uint8_t padButton[11];  // pad button per button, entries 4 to 10 used
    static uint8_t keyboardMode;   // 1 keyboard, 0 pad
    static int8_t padNumber;       // which pad
};

struct cInputState {
    static uint16_t now;
    static uint16_t prev;
    static uint16_t pressed;   // now and not prev
    static uint16_t held;      // now and prev
    static uint16_t released;  // prev and not now
    static uint16_t idle;      // neither now nor prev
};

// This frame's button masks, one button at a time.
inline bool buttonPressed(uint16_t button) { return (cInputState::pressed & button) != 0; }
inline bool buttonHeld(uint16_t button) { return (cInputState::held & button) != 0; }

class ProfileIni;
void loadKeyMap();
void applyKeyMap(const ProfileIni& ini);  // the bindings of an already read file
bool saveKeyMap();  // false when the file could not be written (the old one stays)
void updateInput();
int countJoysticks();  // 1 when pad 0 is connected
int getPadNumber(int player);
int getKeyboardMode(int player);
// The bindings the key configuration resets to (not those an absent file gives): pad 0 when it
// is connected, else the keyboard; then saved and read into the masks at once.
void resetKeyMapToDefaults();
// The name of a keyboard scan code as the key configuration shows it, "unknown" for a code
// without one.
const char* getKeyName(int code);

// An INI file read the way the Windows private-profile reader reads integers:
// sections and keys in any case, the leading integer of the value (decimal, or
// 0x / 0o / 0b prefixed, wrapping at 32 bits), the default when the key is
// absent or its value empty.
class ProfileIni {
public:
    void parse(std::string_view text);
    bool loadFile(const char* path);  // false when the file cannot be read (nothing is kept)
    int32_t getInt(std::string_view section, std::string_view key, int32_t defaultValue) const;
    // The value text of a key, nullptr when absent.
    const std::string* find(std::string_view section, std::string_view key) const;

private:
    struct Entry {
        std::string key, value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    std::vector<Section> sections_;
};

// The leading integer of a profile value as the Windows reader converts it.
int32_t profileStringToInt(std::string_view text);

/*
 * Checks how scripted keys and pads become the button masks in cInputState, and how the bindings
 * behind them travel to and from KeyMap.ini. A test typically writes a file or sets cKeyConfig
 * directly, scripts the devices, runs frame() and compares the masks. cKeyConfig and cInputState
 * are static and outlive a test, so the fixture resets them with loadKeyMap() in an empty
 * temporary directory. Loading also looks at the connected pads, so a pad must be plugged in first
 * if pad mode is to survive the load. The last two tests feed text straight to the ini reader.
 */
#include "frame/key_config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "kit/input.h"

namespace {

// The default key map binds these codes to ITEM, JUMP and UP, so a test can press those buttons
// without writing a file.
constexpr int kKeyZ = 44, kKeyX = 45, kKeyUp = 200;

class KeyConfigTest : public ::testing::Test {
protected:
    // The order matters: the scripted devices are cleared and polled first, so that loadKeyMap()
    // does not see a pad left by an earlier test, and the current mask is zeroed last. The
    // template must be a writable array because mkdtemp() replaces its X's in place.
    void SetUp() override {
        char tmpl[] = "/tmp/mosscart_keymap_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        LunaInput::ClearScripted();
        frame();
        loadKeyMap();  // no file: every default
        cInputState::now = 0;
    }
    // KeyMap.ini is named relative to the temporary directory, so it is removed before chdir().
    // The process leaves the directory before rm deletes it, and the deletion is skipped if
    // leaving fails.
    void TearDown() override {
        std::remove("KeyMap.ini");
        std::string cleanup = "rm -rf '" + dir_ + "'";
        if (chdir("/") == 0) std::system(cleanup.c_str());
    }
    // The temporary stream closes at the end of the statement, so a loadKeyMap() right after it
    // reads the whole text. Binary mode keeps \r\n and zero bytes as given.
    static void writeFile(const std::string& text) {
        std::ofstream("KeyMap.ini", std::ios::binary) << text;
    }
    // A file that cannot be opened gives an empty string, not an error.
    static std::string readFile(const char* name = "KeyMap.ini") {
        std::ifstream in(name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // One frame: the devices are polled, then the masks are made.
    static void frame() {
        LunaInput::PollKeyboard();
        LunaInput::PollPads();
        updateInput();
    }
    // Polls at once so that a loadKeyMap() called before the next frame() already finds the pad.
    // The masks stay as they were, since updateInput() is not run.
    static void plugPad(int pad, const PadState& s) {
        LunaInput::ScriptPad(pad, &s);
        LunaInput::PollPads();
    }
    std::string dir_;
};

TEST_F(KeyConfigTest, MasksFollowPressHoldAndRelease) {
    struct Step {
        bool down;
        uint16_t pressed, held, released;
        bool idle;
    };
    // In each row JUMP is in exactly one of the four masks: pressed on the first frame down, held
    // from the second, released on the first frame up, idle from then on.
    const Step steps[] = {
        {false, 0, 0, 0, true},
        {true, Button::JUMP, 0, 0, false},
        {true, 0, Button::JUMP, 0, false},
        {true, 0, Button::JUMP, 0, false},
        {false, 0, 0, Button::JUMP, false},
        {false, 0, 0, 0, true},
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        LunaInput::ScriptKey(kKeyX, s.down);
        frame();
        EXPECT_EQ(cInputState::now, s.down ? Button::JUMP : 0);
        EXPECT_EQ(cInputState::pressed, s.pressed);
        EXPECT_EQ(cInputState::held, s.held);
        EXPECT_EQ(cInputState::released, s.released);
        // The idle mask also carries the other buttons that are up, so JUMP is picked out here and
        // the untouched ITEM is expected to stay idle throughout.
        EXPECT_EQ((cInputState::idle & Button::JUMP) != 0, s.idle);
        EXPECT_EQ(cInputState::idle & Button::ITEM, Button::ITEM);
    }
}

TEST_F(KeyConfigTest, PovSetsDirections) {
    cKeyConfig::keyboardMode = 0;
    struct Case {
        int pov;
        uint16_t bits;
    };
    // Angles are degrees clockwise from up, and -1 means centred. Diagonals set two bits. An angle
    // between the eight positions, such as 30, is not rounded to a neighbour and sets nothing.
    const Case cases[] = {
        {-1, 0},
        {0, Button::UP},
        {45, Button::UP | Button::RIGHT},
        {90, Button::RIGHT},
        {135, Button::DOWN | Button::RIGHT},
        {180, Button::DOWN},
        {225, Button::DOWN | Button::LEFT},
        {270, Button::LEFT},
        {315, Button::UP | Button::LEFT},
        {30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pov);
        PadState s;
        s.pov[0] = c.pov;
        s.pov[1] = 90;  // only the first POV counts
        LunaInput::ScriptPad(0, &s);
        frame();
        EXPECT_EQ(cInputState::now, c.bits);
    }
}

TEST_F(KeyConfigTest, AxisCountsBeyondAThirdOfFullTilt) {
    cKeyConfig::keyboardMode = 0;
    struct Case {
        int x, y;
        uint16_t bits;
    };
    // Full tilt is 65535 and a third of it is 21845. The comparison is strict, so 21845 is still
    // centred and 21846 counts. Negative y is up and negative x is left.
    const Case cases[] = {
        {0, -21845, 0},
        {0, -21846, Button::UP},
        {0, 21845, 0},
        {0, 21846, Button::DOWN},
        {-21845, 0, 0},
        {-21846, 0, Button::LEFT},
        {21846, 0, Button::RIGHT},
        {-65535, 65535, Button::LEFT | Button::DOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        PadState s;
        s.x = c.x;
        s.y = c.y;
        LunaInput::ScriptPad(0, &s);
        frame();
        EXPECT_EQ(cInputState::now, c.bits);
    }
}

// All buttons but one are down, so a binding sets its bit if it names an existing button. Button
// 47 is the last one; 48 and 255 lie past the end and must read as not pressed instead of indexing
// beyond the array.
TEST_F(KeyConfigTest, PadButtonsFollowTheirBindings) {
    cKeyConfig::keyboardMode = 0;
    cKeyConfig::padButton[5] = 1;    // JUMP
    cKeyConfig::padButton[10] = 47;  // MENU on the last button
    cKeyConfig::padButton[4] = 48;   // ITEM on a button that does not exist
    cKeyConfig::padButton[6] = 255;
    PadState s;
    for (auto& b : s.buttons) b = 1;
    s.buttons[2] = 0;  // nothing bound to it
    LunaInput::ScriptPad(0, &s);
    frame();
    EXPECT_TRUE(cInputState::now & Button::JUMP);
    EXPECT_TRUE(cInputState::now & Button::MENU);
    EXPECT_FALSE(cInputState::now & Button::ITEM);
    EXPECT_FALSE(cInputState::now & Button::DASH);
}

// In the first frame both pad 0 and the X key would give JUMP if they were read, so an empty mask
// shows that neither is. The key stays down, and JUMP appears only once pad 1 is plugged in.
TEST_F(KeyConfigTest, PadModeReadsNoKeyboardAndNoOtherPad) {
    cKeyConfig::keyboardMode = 0;
    cKeyConfig::padNumber = 1;
    PadState s;
    s.buttons[1] = 1;
    plugPad(0, s);  // pad 0 holds JUMP, but pad 1 is the chosen one
    LunaInput::ScriptKey(kKeyX, true);
    frame();
    EXPECT_EQ(cInputState::now, 0);
    plugPad(1, s);
    frame();
    EXPECT_EQ(cInputState::now, Button::JUMP);
}

// With no pad connected, pad mode would leave the player without any input, so loading turns the
// mode to 1. The file has no KEY_ITEM, so Z keeps its default binding.
TEST_F(KeyConfigTest, NoPadWithPadModeInFileStillReadsKeyboard) {
    writeFile("[PLAYER1]\nKEYBOARD=0\nPADNO=0\n");
    loadKeyMap();
    EXPECT_EQ(getKeyboardMode(0), 1);
    LunaInput::ScriptKey(kKeyZ, true);
    frame();
    EXPECT_EQ(cInputState::now, Button::ITEM);
}

// In the program's start order: pad 0 is plugged in, the input service starts, the key map is
// read, and only then does the first frame poll the devices.
TEST_F(KeyConfigTest, PadModeKeptWhenPadZeroIsConnected) {
    const PadState idle;
    LunaInput::ScriptPad(0, &idle);
    writeFile("[PLAYER1]\nKEYBOARD=0\nPADNO=0\n");
    // The test itself does not poll: loadKeyMap() has to find the pad with just Start() before it.
    // If the pad looked absent here, the mode would fall back to 1 as in the test above.
    ASSERT_TRUE(LunaInput::Start());
    loadKeyMap();
    EXPECT_EQ(getKeyboardMode(0), 0);
    EXPECT_EQ(getPadNumber(0), 0);
    LunaInput::Stop();
}

TEST_F(KeyConfigTest, BothDevicesTogetherKeepAButtonHeld) {
    plugPad(0, PadState{});
    writeFile("[SYSTEM]\nKEYBOARD=1\n[PLAYER1]\nKEYBOARD=0\n");
    loadKeyMap();
    // KEYBOARD under [SYSTEM] sets bothDevices, while KEYBOARD under [PLAYER1] sets keyboardMode.
    // The two keys share a name but not a meaning.
    ASSERT_TRUE(cKeyConfig::bothDevices);

    LunaInput::ScriptKey(kKeyX, true);  // keyboard first
    frame();
    EXPECT_EQ(cInputState::pressed, Button::JUMP);

    // JUMP passes from the key to the pad within one frame. The devices are merged before the
    // masks are made, so it stays held and is neither released nor pressed again.
    PadState s;
    s.buttons[1] = 1;  // then the pad, while the key goes up
    s.x = 65535;
    LunaInput::ScriptPad(0, &s);
    LunaInput::ScriptKey(kKeyX, false);
    LunaInput::ScriptKey(kKeyUp, true);
    frame();
    EXPECT_EQ(cInputState::held, Button::JUMP);
    EXPECT_EQ(cInputState::pressed, Button::RIGHT | Button::UP);
    EXPECT_EQ(cInputState::now, Button::JUMP | Button::RIGHT | Button::UP);
}

TEST_F(KeyConfigTest, SaveThenLoadGivesTheSameBindings) {
    // Without a connected pad 0 the load would turn the saved keyboardMode 0 into 1 and the
    // comparison below would fail.
    plugPad(0, PadState{});
    const uint8_t keys[11] = {17, 31, 30, 32, 36, 37, 38, 1, 2, 3, 210};
    const uint8_t pads[11] = {0, 0, 0, 0, 11, 12, 13, 14, 15, 47, 16};
    for (bool both : {false, true}) {
        SCOPED_TRACE(both);
        for (int i = 0; i < 11; ++i) {
            cKeyConfig::keyCode[i] = keys[i];
            cKeyConfig::padButton[i] = pads[i];
        }
        cKeyConfig::bothDevices = both;
        cKeyConfig::keyboardMode = 0;
        cKeyConfig::padNumber = 0;
        ASSERT_TRUE(saveKeyMap());

        // Everything is overwritten with different values first, so a match after loading can only
        // come from the file.
        for (auto& k : cKeyConfig::keyCode) k = 0;
        for (auto& b : cKeyConfig::padButton) b = 0;
        cKeyConfig::bothDevices = !both;
        cKeyConfig::keyboardMode = 1;
        loadKeyMap();

        for (int i = 0; i < 11; ++i) EXPECT_EQ(cKeyConfig::keyCode[i], keys[i]) << i;
        // Entries 0 to 3 are the directions, which have no pad button in the file, so the
        // comparison starts at 4.
        for (int i = 4; i < 11; ++i) EXPECT_EQ(cKeyConfig::padButton[i], pads[i]) << i;
        EXPECT_EQ(cKeyConfig::bothDevices, both);
        EXPECT_EQ(cKeyConfig::keyboardMode, 0);
        EXPECT_EQ(cKeyConfig::padNumber, 0);
    }
}

TEST_F(KeyConfigTest, SavedFileLayout) {
    cKeyConfig::padNumber = -3;
    // The array order is UP, DOWN, LEFT, RIGHT, but the file lists KEY_RIGHT before KEY_LEFT.
    // Different values for the two expose a swap: entry 2 must come out as KEY_LEFT=1 and entry 3
    // as KEY_RIGHT=2.
    cKeyConfig::keyCode[2] = 1;  // LEFT
    cKeyConfig::keyCode[3] = 2;  // RIGHT
    ASSERT_TRUE(saveKeyMap());
    EXPECT_EQ(readFile(),
              "[SYSTEM]\nKEYBOARD=0\n[PLAYER1]\nPADNO=-3\nKEYBOARD=1\n"
              "ITEM=0\nJUMP=1\nDASH=2\nIWINDOW=3\nCHANGEF=6\nCHANGEB=7\nMENU=9\n"
              "KEY_UP=200\nKEY_DOWN=208\nKEY_RIGHT=2\nKEY_LEFT=1\nKEY_ITEM=44\nKEY_JUMP=45\n"
              "KEY_DASH=46\nKEY_IWINDOW=47\nKEY_CHANGEF=30\nKEY_CHANGEB=31\nKEY_MENU=57\n");
}

TEST_F(KeyConfigTest, FailedWriteKeepsTheOldFile) {
    writeFile("[PLAYER1]\nKEY_JUMP=17\n");
    // A directory of that name makes opening the temporary file fail. Since saving writes there
    // first, KeyMap.ini must still hold its old text.
    ASSERT_EQ(mkdir("KeyMap.ini.tmp", 0700), 0);  // the temporary file cannot be made
    cKeyConfig::keyCode[5] = 99;
    EXPECT_FALSE(saveKeyMap());
    EXPECT_EQ(readFile(), "[PLAYER1]\nKEY_JUMP=17\n");
    rmdir("KeyMap.ini.tmp");
}

TEST_F(KeyConfigTest, MissingFileOrKeysGiveDefaults) {
    const uint8_t defaultKeys[11] = {200, 208, 203, 205, 44, 45, 46, 47, 30, 31, 57};
    const uint8_t defaultPads[11] = {0, 0, 0, 0, 0, 1, 2, 3, 6, 7, 9};
    // Another player's section does not count, and a key with nothing after the equals sign is
    // treated as absent, not as 0.
    const char* files[] = {nullptr, "", "[PLAYER1]\n", "[PLAYER2]\nKEY_UP=1\nITEM=5\n",
                           "[PLAYER1]\nKEY_UP=\nITEM=\n"};
    for (const char* f : files) {
        SCOPED_TRACE(f ? f : "(no file)");
        std::remove("KeyMap.ini");
        if (f) writeFile(f);
        // 7 is not the default of any entry compared below, so a default that the load failed to
        // store would show.
        for (auto& k : cKeyConfig::keyCode) k = 7;
        for (auto& b : cKeyConfig::padButton) b = 7;
        cKeyConfig::bothDevices = true;
        loadKeyMap();
        for (int i = 0; i < 11; ++i) EXPECT_EQ(cKeyConfig::keyCode[i], defaultKeys[i]) << i;
        for (int i = 4; i < 11; ++i) EXPECT_EQ(cKeyConfig::padButton[i], defaultPads[i]) << i;
        EXPECT_FALSE(cKeyConfig::bothDevices);
        EXPECT_EQ(cKeyConfig::keyboardMode, 1);
        EXPECT_EQ(cKeyConfig::padNumber, 0);
    }
}

TEST_F(KeyConfigTest, PartialFileKeepsDefaultsOfAbsentKeys) {
    // Section and key names match in any letter case, and spaces around the equals sign are
    // dropped. KEY_JUMP is the keyboard binding, while the plain CHANGEB is the pad button.
    writeFile("[player1]\nkey_jump = 16\nChangeB=12\n");
    loadKeyMap();
    EXPECT_EQ(cKeyConfig::keyCode[5], 16);
    EXPECT_EQ(cKeyConfig::padButton[9], 12);
    EXPECT_EQ(cKeyConfig::keyCode[4], 44);
    EXPECT_EQ(cKeyConfig::padButton[5], 1);
}

TEST_F(KeyConfigTest, ValuesAreKeptAsTheirLow8Bits) {
    plugPad(0, PadState{});
    struct Case {
        const char* text;
        uint8_t key;
        int8_t pad;
    };
    // The same text is stored unsigned as a key and signed as a pad number. For example 301 is 256
    // + 45 and leaves 45, and 200 stays 200 as a key but becomes 200 - 256 = -56 as a pad.
    const Case cases[] = {
        {"301", 45, 45},
        {"256", 0, 0},
        {"-1", 255, -1},
        {"200", 200, -56},
        {"4294967295", 255, -1},
        {"99999999999999999999", 255, -1},  // wraps at 32 bits
        {"0x1C9", 0xC9, -55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeFile(std::string("[SYSTEM]\nKEYBOARD=1\n[PLAYER1]\nKEY_MENU=") + c.text + "\nPADNO=" + c.text + "\n");
        loadKeyMap();
        EXPECT_EQ(cKeyConfig::keyCode[10], c.key);
        EXPECT_EQ(cKeyConfig::padNumber, c.pad);
    }
}

TEST_F(KeyConfigTest, SettingsThatReadNoDeviceFallBackToTheKeyboard) {
    plugPad(0, PadState{});
    struct Case {
        const char* file;
        uint8_t mode;
    };
    // Mode 7 selects neither device, and pads -1, 200 and 5 are not connected, so each of these
    // falls back to mode 1. With both devices on, the mode no longer decides what is read, so 7 is
    // kept.
    const Case cases[] = {
        {"[PLAYER1]\nKEYBOARD=7\n", 1},
        {"[PLAYER1]\nKEYBOARD=0\nPADNO=-1\n", 1},
        {"[PLAYER1]\nKEYBOARD=0\nPADNO=200\n", 1},
        {"[PLAYER1]\nKEYBOARD=0\nPADNO=5\n", 1},
        {"[PLAYER1]\nKEYBOARD=0\nPADNO=0\n", 0},
        {"[SYSTEM]\nKEYBOARD=1\n[PLAYER1]\nKEYBOARD=7\n", 7},  // both devices: each is read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        writeFile(c.file);
        loadKeyMap();
        EXPECT_EQ(cKeyConfig::keyboardMode, c.mode);
        LunaInput::ScriptKey(kKeyZ, true);
        frame();
        if (c.mode != 0) {
            EXPECT_EQ(cInputState::now, Button::ITEM);
        }
        LunaInput::ScriptKey(kKeyZ, false);
        frame();
    }
}

TEST_F(KeyConfigTest, HostileFilesNeverCrash) {
    std::string junk;
    // 131 is odd, so every run of 256 steps goes through all byte values, including zero bytes,
    // line breaks and brackets, and gives the same junk on each run.
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 131 + 7) & 0xFF);
    // The explicit length of 23 keeps the zero bytes inside that text; without it the string would
    // end at the first one.
    const std::string files[] = {
        "[PLAYER1]\nPADNO=-1\nKEYBOARD=0\n",
        "[PLAYER1]\nPADNO=200\nITEM=99\nJUMP=48\nMENU=255\n",
        "[PLAYER1]\nKEYBOARD=7\n",
        "[PLAYER1]\nKEY_UP=999999999999999999999999999999999999\nPADNO=-99999999999999\n",
        junk,
        "[PLAYER1]\nKEY_JUMP=" + std::string(1 << 20, '9') + "\n",
        "[" + std::string(1 << 20, 'P') + "\n" + std::string(1 << 20, '=') + "\n",
        std::string("[PLAYER1]\0\nKEY_JUMP\0=3\n", 23),
        "[PLAYER1]\r\nKEY_JUMP=20\r\n",
        "=\n[\n]\n[]\n[PLAYER1\nKEY_JUMP",
    };
    for (const std::string& f : files) {
        writeFile(f);
        loadKeyMap();
        PadState s;
        // With all buttons down, out-of-range bindings such as 48, 99 and 255 are really looked up
        // in the frame below.
        for (auto& b : s.buttons) b = 1;
        LunaInput::ScriptPad(0, &s);
        LunaInput::ScriptKey(kKeyX, true);
        frame();
        // Whatever the file says, some device must remain readable: either the mode is 0 or 1, or
        // both devices are on.
        EXPECT_TRUE(cKeyConfig::keyboardMode <= 1 || cKeyConfig::bothDevices);
        LunaInput::ScriptPad(0, nullptr);
        LunaInput::ScriptKey(kKeyX, false);
        frame();
    }
    writeFile("[PLAYER1]\r\nKEY_JUMP=20\r\n");
    loadKeyMap();
    EXPECT_EQ(cKeyConfig::keyCode[5], 20);
}

// The result says whether pad 0 is there, so a pad in another place does not raise it.
TEST_F(KeyConfigTest, CountsOnlyPadZero) {
    EXPECT_EQ(countJoysticks(), 0);
    plugPad(1, PadState{});
    EXPECT_EQ(countJoysticks(), 0);
    plugPad(0, PadState{});
    EXPECT_EQ(countJoysticks(), 1);
}

TEST(ProfileIniTest, ReadsIntegersAsTheWindowsReader) {
    ProfileIni ini;
    ini.parse(
        "; comment\n"
        "top=1\n"
        "[Sec]\n"
        "  Plain = 12 \n"
        "lead=34abc\n"
        "space=   -7\n"
        "plus=+8\n"
        "hex=0x1F\n"
        "oct=0o17\n"
        "bin=0b101\n"
        "word=abc\n"
        "empty=\n"
        "quoted=\"5\"\n"
        "dup=1\n"
        "dup=2\n"
        "noequals\n"
        "[other]\n"
        "only=9\n"
        "[SEC]\n"
        "late=3\n");
    struct Case {
        const char* section;
        const char* key;
        int32_t expected;
    };
    // The default of -4 tells an absent value from a parsed 0: an empty value gives -4 but a word
    // gives 0. The first of two equal keys wins, a section that appears again is searched too, and
    // a key above the first section cannot be reached through an empty section name.
    const Case cases[] = {
        {"sec", "PLAIN", 12}, {"Sec", "lead", 34}, {"Sec", "space", -7}, {"Sec", "plus", 8},
        {"Sec", "hex", 31},   {"Sec", "oct", 15},  {"Sec", "bin", 5},    {"Sec", "word", 0},
        {"Sec", "empty", -4}, {"Sec", "quoted", 5}, {"Sec", "dup", 1},   {"Sec", "missing", -4},
        {"Sec", "only", -4},  {"other", "only", 9}, {"Sec", "late", 3},  {"", "top", -4},
        {"Sec", "noequals", -4},
    };
    for (const Case& c : cases) EXPECT_EQ(ini.getInt(c.section, c.key, -4), c.expected) << c.section << "/" << c.key;
}

TEST(ProfileIniTest, ConvertsLeadingIntegers) {
    struct Case {
        const char* text;
        int32_t expected;
    };
    // Digits accumulate modulo 2 to the 32nd and the result is read as signed, so 2147483648
    // becomes INT32_MIN and 4294967296 becomes 0. Conversion stops at the first character that
    // does not fit, and no digits at all give 0.
    const Case cases[] = {
        {"0", 0},           {"-0", 0},         {"2147483647", 2147483647}, {"2147483648", INT32_MIN},
        {"-2147483648", INT32_MIN}, {"4294967296", 0}, {"0x", 0},         {"0xFFFFFFFF", -1},
        {"-", 0},           {"12 34", 12},     {"0009", 9},                 {"1234567890123456789012345678901", 1849262357},
    };
    for (const Case& c : cases) EXPECT_EQ(profileStringToInt(c.text), c.expected) << c.text;
}

}  // namespace

/*
 * Exercises the input service from outside: key code translation in both directions, the list of
 * key presses with the key snapshot, and pad state. Input is fed in by injected events, scripted
 * values or a virtual joystick, then taken over by PollKeyboard or PollPads, and read last, so the
 * order feed, poll, read matters throughout. Calls go to one service shared by the whole process,
 * not to an object, which is why the pad tests stop it and clear or detach what they set up.
 */
#include "kit/input.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// SDL scancode numbers (USB usage ids) of a few keys, as the platform reports them.
constexpr int kSdlA = 4, kSdlZ = 29, kSdlX = 27, kSdlSpace = 44, kSdlEscape = 41, kSdlGrave = 53,
              kSdlUp = 82, kSdlDown = 81, kSdlLeft = 80, kSdlRight = 79, kSdlKpEnter = 88, kSdlRctrl = 228,
              kSdlRalt = 230, kSdlInt1 = 135, kSdlInt2 = 136, kSdlInt3 = 137, kSdlInt4 = 138, kSdlInt5 = 139,
              kSdlLang3 = 146, kSdlLang5 = 148, kSdlNonUsBackslash = 100, kSdlF12 = 69, kSdlKpDivide = 84;

TEST(InputKeyTable, MapsScanCodesBothWays) {
    struct Case {
        int dik, sdl;
    };
    const Case cases[] = {
        {0x01, kSdlEscape}, {0x1E, kSdlA},      {0x2C, kSdlZ},       {0x2D, kSdlX},      {0x39, kSdlSpace},
        {0xC8, kSdlUp},     {0xD0, kSdlDown},   {0xCB, kSdlLeft},    {0xCD, kSdlRight},  {0x9C, kSdlKpEnter},
        {0x9D, kSdlRctrl},  {0xB8, kSdlRalt},   {0x29, kSdlGrave},   {0x58, kSdlF12},    {0xB5, kSdlKpDivide},
        {0x56, kSdlNonUsBackslash},
        // Japanese keyboard: ro, kana, yen, henkan, muhenkan, kanji.
        {0x73, kSdlInt1},   {0x70, kSdlInt2},   {0x7D, kSdlInt3},    {0x79, kSdlInt4},   {0x7B, kSdlInt5},
        {0x94, kSdlLang5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LunaInput::SdlScancodeFromDik(c.dik), c.sdl) << c.dik;
        EXPECT_EQ(LunaInput::DikFromSdlScancode(c.sdl), c.dik) << c.dik;
    }
    // Two scancodes lead to 0x70, but 0x70 leads back to 136 alone, so 146 has no round trip and
    // stays out of the table above.
    EXPECT_EQ(LunaInput::DikFromSdlScancode(kSdlLang3), 0x70);  // the kana key as some drivers report it
}

TEST(InputKeyTable, EveryMappedCodeComesBackAndUnknownCodesReadNothing) {
    std::set<int> sdlSeen;
    int mapped = 0;
    for (int dik = 0; dik < 256; ++dik) {
        int sdl = LunaInput::SdlScancodeFromDik(dik);
        // Zero means "no such key", so unmapped codes are passed over here and are not expected to
        // round-trip.
        if (!sdl) continue;
        ++mapped;
        EXPECT_EQ(LunaInput::DikFromSdlScancode(sdl), dik) << dik;
        EXPECT_TRUE(sdlSeen.insert(sdl).second) << dik;
    }
    // Without a lower bound, an empty or shortened table would skip the checks in the loop and
    // still pass.
    EXPECT_GE(mapped, 130);
    // Gaps inside the byte range, then values just outside it and far beyond it, must give 0
    // instead of indexing past a table.
    for (int dik : {0x00, 0x54, 0x55, 0x59, 0x96, 0x97, 0xFF, -1, 256, 100000})
        EXPECT_EQ(LunaInput::SdlScancodeFromDik(dik), 0) << dik;
    for (int sdl : {0, -5, 512, 100000}) EXPECT_EQ(LunaInput::DikFromSdlScancode(sdl), 0) << sdl;
}

TEST(InputKeys, PressesSinceThePreviousPollComeInOrder) {
    LunaInput::InjectKeyEvent(kSdlX, true, false);
    LunaInput::InjectKeyEvent(kSdlX, true, true);  // auto-repeat is not a new press
    LunaInput::InjectKeyEvent(kSdlInt2, true, false);
    LunaInput::InjectKeyEvent(kSdlX, false, false);
    LunaInput::InjectKeyEvent(kSdlEscape, true, false);
    int code = -1;
    EXPECT_FALSE(LunaInput::NextKeyPress(&code));  // nothing before the poll
    LunaInput::PollKeyboard();
    std::vector<int> got;
    while (LunaInput::NextKeyPress(&code)) got.push_back(code);
    // Five events leave three codes: the repeat and the release of X add nothing, and the rest
    // keep the order in which they were injected.
    EXPECT_EQ(got, (std::vector<int>{0x2D, 0x70, 0x01}));

    LunaInput::InjectKeyEvent(kSdlA, true, false);
    LunaInput::PollKeyboard();
    LunaInput::PollKeyboard();  // a press not taken before the next poll is gone
    EXPECT_FALSE(LunaInput::NextKeyPress(&code));
}

TEST(InputKeys, ScriptedKeysShowInTheNextSnapshot) {
    // ScriptKey takes the same codes as IsKeyDown (0x2C is Z), while InjectKeyEvent takes SDL
    // scancodes.
    LunaInput::ScriptKey(0x2C, true);
    EXPECT_FALSE(LunaInput::IsKeyDown(0x2C));
    LunaInput::PollKeyboard();
    EXPECT_TRUE(LunaInput::IsKeyDown(0x2C));
    int code = 0;
    ASSERT_TRUE(LunaInput::NextKeyPress(&code));
    EXPECT_EQ(code, 0x2C);
    LunaInput::ScriptKey(0x2C, true);  // still down: no second press
    LunaInput::PollKeyboard();
    EXPECT_FALSE(LunaInput::NextKeyPress(&code));
    EXPECT_TRUE(LunaInput::IsKeyDown(0x2C));
    LunaInput::ScriptKey(0x2C, false);
    LunaInput::PollKeyboard();
    EXPECT_FALSE(LunaInput::IsKeyDown(0x2C));
    for (int bad : {-1, 256, 1 << 30}) {
        LunaInput::ScriptKey(bad, true);
        EXPECT_FALSE(LunaInput::IsKeyDown(bad));
    }
}

TEST(InputPads, OutOfRangeAndMissingPadsReadNeutral) {
    for (int pad : {-1, 0, 15, 16, 200}) {
        // The fields start with non-neutral values to prove that a failed read still overwrites
        // the caller's struct. A centred hat is -1, since 0 already means up.
        PadState s;
        s.x = 5;
        s.pov[2] = 90;
        s.buttons[3] = 1;
        EXPECT_FALSE(LunaInput::GetPadState(pad, &s));
        EXPECT_EQ(s.x, 0);
        EXPECT_EQ(s.pov[2], -1);
        EXPECT_EQ(s.buttons[3], 0);
    }
    PadState scripted;
    LunaInput::ScriptPad(-1, &scripted);
    LunaInput::ScriptPad(16, &scripted);
    LunaInput::PollPads();
    EXPECT_FALSE(LunaInput::GetPadState(-1, nullptr));
}

// What is plugged in when the service starts is connected at once, before the first frame's poll.
TEST(InputPads, PadPresentAtStartIsConnectedBeforeTheFirstPoll) {
    // The pad is scripted before Start and no PollPads follows, so the button can only have been
    // picked up by Start itself.
    PadState held;
    held.buttons[4] = 1;
    LunaInput::ScriptPad(0, &held);
    ASSERT_TRUE(LunaInput::Start());
    PadState s;
    EXPECT_TRUE(LunaInput::GetPadState(0, &s));
    EXPECT_EQ(s.buttons[4], 1);
    EXPECT_FALSE(LunaInput::GetPadState(1, nullptr));
    LunaInput::Stop();
    LunaInput::ClearScripted();
}

// Plugs a virtual joystick into a started service. Events are pumped before the poll so that the
// poll finds the new device. Tests write through id_ but read pad index 0. TearDown also runs
// after a skip, hence its check for a negative id_.
class InputVirtualPad : public ::testing::Test {
protected:
    void SetUp() override {
        LunaInput::Start();
        id_ = LunaInput::AttachVirtualPad();
        if (id_ < 0) GTEST_SKIP() << "no virtual joystick on this platform";
        LunaInput::PumpEvents();
        LunaInput::PollPads();
    }
    void TearDown() override {
        if (id_ >= 0) LunaInput::DetachVirtualPad(id_);
        LunaInput::Stop();
    }
    int id_ = -1;
};

TEST_F(InputVirtualPad, AxesAreScaledWithADeadZone) {
    struct Case {
        int raw, scaled;
    };
    // Each side is scaled by its own full range and cut toward zero: 16384 * 65535 / 32767 gives
    // 32768, but -16384 * 65535 / 32768 gives -32767. The dead zone fits a limit on the scaled
    // size: -1638 scales to 3275 and reads 0, while 1638 scales to 3276 and passes unchanged.
    const Case cases[] = {
        {0, 0}, {32767, 65535}, {-32768, -65535}, {1637, 0}, {-1638, 0}, {1638, 3276}, {-1639, -3277}, {16384, 32768}, {-16384, -32767},
    };
    for (const Case& c : cases) {
        LunaInput::SetVirtualPadAxis(id_, 0, c.raw);
        LunaInput::SetVirtualPadAxis(id_, 1, c.raw);
        LunaInput::PollPads();
        PadState s;
        ASSERT_TRUE(LunaInput::GetPadState(0, &s));
        EXPECT_EQ(s.x, c.scaled) << c.raw;
        EXPECT_EQ(s.y, c.scaled) << c.raw;
    }
}

TEST_F(InputVirtualPad, HatsReadAsDegrees) {
    struct Case {
        int bits, degrees;
    };
    // The bits are 1 up, 2 right, 4 down and 8 left, and the angle runs clockwise from up: 3 is up
    // plus right, so 45.
    const Case cases[] = {{0, -1}, {1, 0}, {3, 45}, {2, 90}, {6, 135}, {4, 180}, {12, 225}, {8, 270}, {9, 315}};
    for (const Case& c : cases) {
        for (int hat = 0; hat < 4; ++hat) LunaInput::SetVirtualPadHat(id_, hat, hat == 2 ? c.bits : 0);
        LunaInput::PollPads();
        PadState s;
        ASSERT_TRUE(LunaInput::GetPadState(0, &s));
        EXPECT_EQ(s.pov[2], c.degrees) << c.bits;
        EXPECT_EQ(s.pov[0], -1);
    }
}

TEST_F(InputVirtualPad, ButtonsAndPluggingInAndOut) {
    LunaInput::SetVirtualPadButton(id_, 0, true);
    LunaInput::SetVirtualPadButton(id_, 47, true);
    LunaInput::PollPads();
    PadState s;
    ASSERT_TRUE(LunaInput::GetPadState(0, &s));
    EXPECT_EQ(s.buttons[0], 1);
    EXPECT_EQ(s.buttons[1], 0);
    EXPECT_EQ(s.buttons[47], 1);

    LunaInput::DetachVirtualPad(id_);
    // A negative id_ marks that nothing is attached, which keeps TearDown from detaching the same
    // pad twice.
    id_ = -1;
    LunaInput::PumpEvents();
    LunaInput::PollPads();
    EXPECT_FALSE(LunaInput::GetPadState(0, &s));
    // The struct still held the pressed button from the earlier read, so this shows it was reset.
    EXPECT_EQ(s.buttons[0], 0);

    id_ = LunaInput::AttachVirtualPad();
    ASSERT_GE(id_, 0);
    LunaInput::PumpEvents();
    LunaInput::PollPads();
    EXPECT_TRUE(LunaInput::GetPadState(0, &s));
}

}  // namespace

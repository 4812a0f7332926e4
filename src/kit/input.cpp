/*
 * Keeps the keyboard and joystick state that the game asks for by DirectInput key code and pad
 * number. SDL events feed HandleSdlEvent, which queues key presses and opens or closes pads, while
 * PollKeyboard and PollPads take the snapshots that IsKeyDown, NextKeyPress and GetPadState answer
 * from. A press or state change therefore shows up at the next poll, not at once. Scripted keys
 * are merged with the real ones and a scripted pad replaces the real one in its slot. Everything
 * lives in one static state without locks, so calls belong on one thread.
 */
#include "kit/input.h"

#include <SDL.h>

#include <array>
#include <cstring>
#include <deque>
#include <map>
#include <optional>

#include "base/html_log.h"
#include "kit/input_sdl.h"

namespace {

// DirectInput scan codes and the SDL scancodes of the same keys. Several SDL
// scancodes may land on one DirectInput code (the Japanese keyboard's kana key
// shows up as one of three depending on the driver); the first row of a code is
// the one SdlScancodeFromDik gives back.
struct KeyRow {
    uint8_t dik;
    SDL_Scancode sdl;
};
constexpr KeyRow kKeyTable[] = {
    {0x01, SDL_SCANCODE_ESCAPE},
    {0x02, SDL_SCANCODE_1},
    {0x03, SDL_SCANCODE_2},
    {0x04, SDL_SCANCODE_3},
    {0x05, SDL_SCANCODE_4},
    {0x06, SDL_SCANCODE_5},
    {0x07, SDL_SCANCODE_6},
    {0x08, SDL_SCANCODE_7},
    {0x09, SDL_SCANCODE_8},
    {0x0A, SDL_SCANCODE_9},
    {0x0B, SDL_SCANCODE_0},
    {0x0C, SDL_SCANCODE_MINUS},
    {0x0D, SDL_SCANCODE_EQUALS},  // ^ on the Japanese keyboard
    {0x0E, SDL_SCANCODE_BACKSPACE},
    {0x0F, SDL_SCANCODE_TAB},
    {0x10, SDL_SCANCODE_Q},
    {0x11, SDL_SCANCODE_W},
    {0x12, SDL_SCANCODE_E},
    {0x13, SDL_SCANCODE_R},
    {0x14, SDL_SCANCODE_T},
    {0x15, SDL_SCANCODE_Y},
    {0x16, SDL_SCANCODE_U},
    {0x17, SDL_SCANCODE_I},
    {0x18, SDL_SCANCODE_O},
    {0x19, SDL_SCANCODE_P},
    {0x1A, SDL_SCANCODE_LEFTBRACKET},   // @ on the Japanese keyboard
    {0x1B, SDL_SCANCODE_RIGHTBRACKET},  // [
    {0x1C, SDL_SCANCODE_RETURN},
    {0x1D, SDL_SCANCODE_LCTRL},
    {0x1E, SDL_SCANCODE_A},
    {0x1F, SDL_SCANCODE_S},
    {0x20, SDL_SCANCODE_D},
    {0x21, SDL_SCANCODE_F},
    {0x22, SDL_SCANCODE_G},
    {0x23, SDL_SCANCODE_H},
    {0x24, SDL_SCANCODE_J},
    {0x25, SDL_SCANCODE_K},
    {0x26, SDL_SCANCODE_L},
    {0x27, SDL_SCANCODE_SEMICOLON},
    {0x28, SDL_SCANCODE_APOSTROPHE},  // : on the Japanese keyboard
    {0x29, SDL_SCANCODE_GRAVE},       // hankaku/zenkaku
    {0x2A, SDL_SCANCODE_LSHIFT},
    {0x2B, SDL_SCANCODE_BACKSLASH},   // ] on the Japanese keyboard
    {0x2B, SDL_SCANCODE_NONUSHASH},
    {0x2C, SDL_SCANCODE_Z},
    {0x2D, SDL_SCANCODE_X},
    {0x2E, SDL_SCANCODE_C},
    {0x2F, SDL_SCANCODE_V},
    {0x30, SDL_SCANCODE_B},
    {0x31, SDL_SCANCODE_N},
    {0x32, SDL_SCANCODE_M},
    {0x33, SDL_SCANCODE_COMMA},
    {0x34, SDL_SCANCODE_PERIOD},
    {0x35, SDL_SCANCODE_SLASH},
    {0x36, SDL_SCANCODE_RSHIFT},
    {0x37, SDL_SCANCODE_KP_MULTIPLY},
    {0x38, SDL_SCANCODE_LALT},
    {0x39, SDL_SCANCODE_SPACE},
    {0x3A, SDL_SCANCODE_CAPSLOCK},
    {0x3B, SDL_SCANCODE_F1},
    {0x3C, SDL_SCANCODE_F2},
    {0x3D, SDL_SCANCODE_F3},
    {0x3E, SDL_SCANCODE_F4},
    {0x3F, SDL_SCANCODE_F5},
    {0x40, SDL_SCANCODE_F6},
    {0x41, SDL_SCANCODE_F7},
    {0x42, SDL_SCANCODE_F8},
    {0x43, SDL_SCANCODE_F9},
    {0x44, SDL_SCANCODE_F10},
    {0x45, SDL_SCANCODE_NUMLOCKCLEAR},
    {0x46, SDL_SCANCODE_SCROLLLOCK},
    {0x47, SDL_SCANCODE_KP_7},
    {0x48, SDL_SCANCODE_KP_8},
    {0x49, SDL_SCANCODE_KP_9},
    {0x4A, SDL_SCANCODE_KP_MINUS},
    {0x4B, SDL_SCANCODE_KP_4},
    {0x4C, SDL_SCANCODE_KP_5},
    {0x4D, SDL_SCANCODE_KP_6},
    {0x4E, SDL_SCANCODE_KP_PLUS},
    {0x4F, SDL_SCANCODE_KP_1},
    {0x50, SDL_SCANCODE_KP_2},
    {0x51, SDL_SCANCODE_KP_3},
    {0x52, SDL_SCANCODE_KP_0},
    {0x53, SDL_SCANCODE_KP_PERIOD},
    {0x56, SDL_SCANCODE_NONUSBACKSLASH},  // the 102nd key of European keyboards
    {0x57, SDL_SCANCODE_F11},
    {0x58, SDL_SCANCODE_F12},
    {0x64, SDL_SCANCODE_F13},
    {0x65, SDL_SCANCODE_F14},
    {0x66, SDL_SCANCODE_F15},
    // The Japanese keyboard's own keys.
    {0x70, SDL_SCANCODE_INTERNATIONAL2},  // kana
    {0x70, SDL_SCANCODE_LANG3},
    {0x70, SDL_SCANCODE_LANG4},
    {0x73, SDL_SCANCODE_INTERNATIONAL1},  // ro: \ and _
    {0x79, SDL_SCANCODE_INTERNATIONAL4},  // henkan
    {0x7B, SDL_SCANCODE_INTERNATIONAL5},  // muhenkan
    {0x7D, SDL_SCANCODE_INTERNATIONAL3},  // yen
    {0x8D, SDL_SCANCODE_KP_EQUALS},
    {0x90, SDL_SCANCODE_AUDIOPREV},
    {0x94, SDL_SCANCODE_LANG5},           // kanji
    {0x95, SDL_SCANCODE_STOP},
    {0x99, SDL_SCANCODE_AUDIONEXT},
    {0x9C, SDL_SCANCODE_KP_ENTER},
    {0x9D, SDL_SCANCODE_RCTRL},
    {0xA0, SDL_SCANCODE_AUDIOMUTE},
    {0xA0, SDL_SCANCODE_MUTE},
    {0xA1, SDL_SCANCODE_CALCULATOR},
    {0xA2, SDL_SCANCODE_AUDIOPLAY},
    {0xA4, SDL_SCANCODE_AUDIOSTOP},
    {0xAE, SDL_SCANCODE_VOLUMEDOWN},
    {0xB0, SDL_SCANCODE_VOLUMEUP},
    {0xB2, SDL_SCANCODE_AC_HOME},
    {0xB3, SDL_SCANCODE_KP_COMMA},
    {0xB5, SDL_SCANCODE_KP_DIVIDE},
    {0xB7, SDL_SCANCODE_PRINTSCREEN},
    {0xB7, SDL_SCANCODE_SYSREQ},
    {0xB8, SDL_SCANCODE_RALT},
    {0xC5, SDL_SCANCODE_PAUSE},
    {0xC7, SDL_SCANCODE_HOME},
    {0xC8, SDL_SCANCODE_UP},
    {0xC9, SDL_SCANCODE_PAGEUP},
    {0xCB, SDL_SCANCODE_LEFT},
    {0xCD, SDL_SCANCODE_RIGHT},
    {0xCF, SDL_SCANCODE_END},
    {0xD0, SDL_SCANCODE_DOWN},
    {0xD1, SDL_SCANCODE_PAGEDOWN},
    {0xD2, SDL_SCANCODE_INSERT},
    {0xD3, SDL_SCANCODE_DELETE},
    {0xDB, SDL_SCANCODE_LGUI},
    {0xDC, SDL_SCANCODE_RGUI},
    {0xDD, SDL_SCANCODE_APPLICATION},
    {0xDE, SDL_SCANCODE_POWER},
    {0xDF, SDL_SCANCODE_SLEEP},
    {0xE5, SDL_SCANCODE_AC_SEARCH},
    {0xE6, SDL_SCANCODE_AC_BOOKMARKS},
    {0xE7, SDL_SCANCODE_AC_REFRESH},
    {0xE8, SDL_SCANCODE_AC_STOP},
    {0xE9, SDL_SCANCODE_AC_FORWARD},
    {0xEA, SDL_SCANCODE_AC_BACK},
    {0xEB, SDL_SCANCODE_COMPUTER},
    {0xEC, SDL_SCANCODE_MAIL},
    {0xED, SDL_SCANCODE_MEDIASELECT},
};

// Lookup arrays for both directions, built from the table. In both, 0 means no counterpart, which
// works because no row uses code 0 and SDL's scancode 0 is the unknown key. The first row wins:
// INTERNATIONAL2, LANG3 and LANG4 all give 0x70, and 0x70 gives back INTERNATIONAL2.
struct KeyMaps {
    std::array<uint8_t, SDL_NUM_SCANCODES> dikOf{};
    std::array<int, 256> sdlOf{};
    KeyMaps() {
        for (const KeyRow& r : kKeyTable) {
            if (dikOf[r.sdl] == 0) dikOf[r.sdl] = r.dik;
            if (sdlOf[r.dik] == 0) sdlOf[r.dik] = r.sdl;
        }
    }
};
const KeyMaps& keyMaps() {
    static const KeyMaps maps;
    return maps;
}

constexpr size_t kMaxQueuedPresses = 256;  // what a frame's key buffer holds

// A slot for one open joystick. A null handle marks the slot free; a set one is owned here and
// must go through closePad.
struct Pad {
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID instance = -1;
};

// The scripted arrays last until they are changed or cleared, while keys, padStates and
// padConnected are rebuilt from them and from SDL at each poll.
struct InputState {
    bool joystickStarted = false;
    uint8_t keys[256] = {};
    uint8_t scriptedKeys[256] = {};
    std::deque<int> pendingPresses;  // since the last poll
    std::deque<int> presses;         // handed out by NextKeyPress
    Pad pads[LunaInput::kMaxPads];
    std::optional<PadState> scriptedPads[LunaInput::kMaxPads];
    PadState padStates[LunaInput::kMaxPads];
    bool padConnected[LunaInput::kMaxPads] = {};
    std::map<int, SDL_Joystick*> virtualPads;  // test hook handles by instance id
};
InputState& st() {
    static InputState s;
    return s;
}

// When the queue is full the newest press is dropped and the earlier ones stay in order.
// PollKeyboard empties it, so the limit applies between two polls.
void queuePress(int dik) {
    auto& q = st().pendingPresses;
    if (q.size() < kMaxQueuedPresses) q.push_back(dik);
}

// Takes a device index, a position in SDL's current list that can shift as pads come and go. The
// slot therefore remembers the instance id, which stays with the device while it is connected.
void openPad(int deviceIndex) {
    InputState& s = st();
    if (!s.joystickStarted) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0) return;
    // SDL also sends an added event for pads that were there at start, which Start has already
    // opened. Without this test such a pad would fill two slots.
    for (const Pad& p : s.pads)
        if (p.joystick && p.instance == id) return;
    // The lowest free slot is taken, so the other pads keep their numbers when one is unplugged
    // and another plugged in. With all slots in use the new pad is ignored.
    for (Pad& p : s.pads) {
        if (p.joystick) continue;
        p.joystick = SDL_JoystickOpen(deviceIndex);
        if (!p.joystick) return;
        p.instance = SDL_JoystickInstanceID(p.joystick);
        return;
    }
}

void closePad(Pad& p) {
    if (p.joystick) SDL_JoystickClose(p.joystick);
    p = Pad{};
}

void closePadByInstance(SDL_JoystickID id) {
    for (Pad& p : st().pads)
        if (p.joystick && p.instance == id) closePad(p);
}

// Stretches an SDL axis to -65535..65535. The two halves have their own divisors so that 32767 and
// -32768 both reach the full value, and the products still fit a 32-bit int. Results within 3275
// of the centre, about 5 percent, become 0: raw 1637 gives 3274 and so 0, raw 1638 gives 3276 and
// is kept. The rest is not rescaled, so the value jumps at the edge.
int scaleAxis(int raw) {
    int v = raw >= 0 ? raw * 65535 / 32767 : raw * 65535 / 32768;
    if (v >= -3275 && v <= 3275) return 0;
    return v;
}

// Degrees run clockwise from up. A centred hat gives -1, since 0 already means up.
int hatDegrees(Uint8 hat) {
    switch (hat) {
        case SDL_HAT_UP: return 0;
        case SDL_HAT_RIGHTUP: return 45;
        case SDL_HAT_RIGHT: return 90;
        case SDL_HAT_RIGHTDOWN: return 135;
        case SDL_HAT_DOWN: return 180;
        case SDL_HAT_LEFTDOWN: return 225;
        case SDL_HAT_LEFT: return 270;
        case SDL_HAT_LEFTUP: return 315;
        default: return -1;
    }
}

// Controls the joystick lacks keep PadState's default values, and those beyond the two axes, four
// hats and kPadButtons buttons are ignored.
PadState readPad(SDL_Joystick* js) {
    PadState out;
    int axes = SDL_JoystickNumAxes(js);
    if (axes > 0) out.x = scaleAxis(SDL_JoystickGetAxis(js, 0));
    if (axes > 1) out.y = scaleAxis(SDL_JoystickGetAxis(js, 1));
    int hats = SDL_JoystickNumHats(js);
    for (int i = 0; i < 4 && i < hats; ++i) out.pov[i] = hatDegrees(SDL_JoystickGetHat(js, i));
    int buttons = SDL_JoystickNumButtons(js);
    for (int i = 0; i < LunaInput::kPadButtons && i < buttons; ++i)
        out.buttons[i] = SDL_JoystickGetButton(js, i) ? 1 : 0;
    return out;
}

// Null for an unknown id, which turns the virtual pad setters into no-ops.
SDL_Joystick* virtualPad(int id) {
    auto it = st().virtualPads.find(id);
    return it == st().virtualPads.end() ? nullptr : it->second;
}

}  // namespace

// May be called again while running; it then returns at once without polling. A joystick failure
// is logged but does not fail the start.
bool LunaInput::Start() {
    InputState& s = st();
    if (s.joystickStarted) return true;
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        HtmlLog::WriteError("Joystick: %s", SDL_GetError());
        HtmlLog::LineBreak();
    } else {
        s.joystickStarted = true;
        // Pads present at start; later ones arrive as device events.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) openPad(i);
    }
    // A first poll, so the pads plugged in count as connected before the key map is read.
    PollPads();
    return true;  // without pads the keyboard still works
}

// Joystick handles are closed before the subsystem that owns them is shut down. Scripted keys and
// pads are left alone and show again at the next poll; ClearScripted removes those.
void LunaInput::Stop() {
    InputState& s = st();
    for (auto& [id, js] : s.virtualPads) SDL_JoystickClose(js);
    s.virtualPads.clear();
    for (Pad& p : s.pads) closePad(p);
    for (int i = 0; i < kMaxPads; ++i) {
        s.padConnected[i] = false;
        s.padStates[i] = PadState{};
    }
    if (s.joystickStarted) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    s.joystickStarted = false;
    std::memset(s.keys, 0, sizeof s.keys);
    s.pendingPresses.clear();
    s.presses.clear();
}

void LunaInput::HandleSdlEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
            // Auto-repeat would otherwise queue a press again and again while a key is held. Key
            // releases need no case here, because PollKeyboard reads the held state from SDL.
            if (!event.key.repeat) {
                int dik = DikFromSdlScancode(event.key.keysym.scancode);
                if (dik) queuePress(dik);
            }
            break;
        case SDL_JOYDEVICEADDED:
            // For an added device `which` is a device index; for a removed one, below, it is an
            // instance id. The two must not be swapped.
            openPad(event.jdevice.which);
            break;
        case SDL_JOYDEVICEREMOVED:
            closePadByInstance(event.jdevice.which);
            break;
        default:
            break;
    }
}

void LunaInput::PollKeyboard() {
    InputState& s = st();
    // Starting from the scripted keys overwrites the last snapshot, which releases keys no longer
    // held. Real keys are then added on top, so a key is down when either source holds it.
    std::memcpy(s.keys, s.scriptedKeys, sizeof s.keys);
    int count = 0;
    const Uint8* sdlKeys = SDL_GetKeyboardState(&count);
    const KeyMaps& maps = keyMaps();
    if (sdlKeys) {
        // Several scancodes can share one code, so the loop just sets entries; writing a 0 for an
        // idle key could undo another that is down.
        for (int sc = 0; sc < count && sc < SDL_NUM_SCANCODES; ++sc)
            if (sdlKeys[sc] && maps.dikOf[sc]) s.keys[maps.dikOf[sc]] = 1;
    }
    // Replaces the old list, so presses not fetched since the last poll are discarded. The clear
    // is needed because a moved-from deque has no guaranteed contents.
    s.presses = std::move(s.pendingPresses);
    s.pendingPresses.clear();
}

void LunaInput::PollPads() {
    InputState& s = st();
    if (s.joystickStarted) SDL_JoystickUpdate();
    for (int i = 0; i < kMaxPads; ++i) {
        Pad& p = s.pads[i];
        // Checked before the slot is read, so a pulled pad counts as disconnected in this very
        // poll even if its removal event has not been handled yet.
        if (p.joystick && !SDL_JoystickGetAttached(p.joystick)) closePad(p);
        // A scripted state wins over a real pad in the same slot and makes the slot connected
        // without any hardware.
        if (s.scriptedPads[i]) {
            s.padConnected[i] = true;
            s.padStates[i] = *s.scriptedPads[i];
        } else if (p.joystick) {
            s.padConnected[i] = true;
            s.padStates[i] = readPad(p.joystick);
        } else {
            s.padConnected[i] = false;
            s.padStates[i] = PadState{};
        }
    }
}

bool LunaInput::IsKeyDown(int code) {
    if (code < 0 || code > 255) return false;
    return st().keys[code] != 0;
}

// Hands out presses oldest first and removes each one; call it until it returns false. With a null
// pointer the press is still consumed.
bool LunaInput::NextKeyPress(int* code) {
    auto& q = st().presses;
    if (q.empty()) return false;
    if (code) *code = q.front();
    q.pop_front();
    return true;
}

// On a bad number or an unconnected pad the output is reset to defaults, so the caller does not go
// on with stale buttons.
bool LunaInput::GetPadState(int pad, PadState* out) {
    InputState& s = st();
    bool ok = pad >= 0 && pad < kMaxPads && s.padConnected[pad];
    if (out) *out = ok ? s.padStates[pad] : PadState{};
    return ok;
}

void LunaInput::ScriptKey(int dikCode, bool down) {
    if (dikCode < 0 || dikCode > 255) return;
    InputState& s = st();
    // Only the change from up to down counts as a press, so repeated calls with down true queue
    // one. Down and up between two polls still yields the press, although IsKeyDown does not see
    // the key held.
    if (down && !s.scriptedKeys[dikCode]) queuePress(dikCode);
    s.scriptedKeys[dikCode] = down ? 1 : 0;
}

// The state is copied, so the caller's object may go away. Null gives the slot back to the real
// pad; either change shows after the next PollPads.
void LunaInput::ScriptPad(int pad, const PadState* state) {
    if (pad < 0 || pad >= kMaxPads) return;
    if (state)
        st().scriptedPads[pad] = *state;
    else
        st().scriptedPads[pad].reset();
}

// Presses that scripted keys have already queued stay in the queue.
void LunaInput::ClearScripted() {
    InputState& s = st();
    std::memset(s.scriptedKeys, 0, sizeof s.scriptedKeys);
    for (auto& p : s.scriptedPads) p.reset();
}

int LunaInput::SdlScancodeFromDik(int dikCode) {
    if (dikCode < 0 || dikCode > 255) return 0;
    return keyMaps().sdlOf[dikCode];
}

int LunaInput::DikFromSdlScancode(int sdlScancode) {
    if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
    return keyMaps().dikOf[sdlScancode];
}

// Calls the handler directly, past SDL's queue and its keyboard array. A non-repeated down event
// thus queues a press for a mapped key, but IsKeyDown does not change.
void LunaInput::InjectKeyEvent(int sdlScancode, bool down, bool repeat) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(sdlScancode);
    HandleSdlEvent(e);
}

// Empties SDL's whole queue, so events HandleSdlEvent does not treat, such as window events, are
// consumed here as well.
void LunaInput::PumpEvents() {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleSdlEvent(e);
}

// Makes a pad of two axes, kPadButtons buttons and four hats and returns its instance id, or -1.
// The handle kept here lets the setters reach it; a game slot is taken separately, when the added
// event arrives at openPad.
int LunaInput::AttachVirtualPad() {
    if (!st().joystickStarted) return -1;
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, kPadButtons, 4);
    if (index < 0) return -1;
    SDL_Joystick* js = SDL_JoystickOpen(index);
    if (!js) return -1;
    int id = SDL_JoystickInstanceID(js);
    st().virtualPads[id] = js;
    return id;
}

void LunaInput::DetachVirtualPad(int id) {
    SDL_Joystick* js = virtualPad(id);
    if (!js) return;
    st().virtualPads.erase(id);
    SDL_JoystickClose(js);
    // Detaching wants a device index, so the list is searched for the instance id; the index from
    // attaching may have shifted since.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    }
}

void LunaInput::SetVirtualPadAxis(int id, int axis, int value) {
    // Clamped before the cast, so 40000 becomes 32767 and does not wrap to a negative value.
    // PollPads picks the new value up through SDL_JoystickUpdate.
    if (SDL_Joystick* js = virtualPad(id))
        SDL_JoystickSetVirtualAxis(js, axis, static_cast<Sint16>(value < -32768 ? -32768 : value > 32767 ? 32767 : value));
}

void LunaInput::SetVirtualPadButton(int id, int button, bool down) {
    if (SDL_Joystick* js = virtualPad(id)) SDL_JoystickSetVirtualButton(js, button, down ? 1 : 0);
}

// The low four bits are SDL's direction flags, up 1, right 2, down 4 and left 8; 3 is up and
// right, which hatDegrees reads as 45.
void LunaInput::SetVirtualPadHat(int id, int hat, int dirBits) {
    if (SDL_Joystick* js = virtualPad(id)) SDL_JoystickSetVirtualHat(js, hat, static_cast<Uint8>(dirBits & 0x0F));
}

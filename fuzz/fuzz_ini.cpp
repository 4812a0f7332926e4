// The key map reader on arbitrary bytes: parse, apply the bindings, make one frame's masks; then
// the same bytes as "KeyMap.ini" in a folder of our own, read by loadKeyMap as the game reads it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frame/key_config.h"
#include "kit/input.h"
#include "save_folder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    save_fuzz::makeFolder("mosscart_fuzz_keymap_");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ProfileIni ini;
    ini.parse(text);
    static const char* const sections[] = {"SYSTEM", "PLAYER1", "player1", ""};
    static const char* const keys[] = {"KEYBOARD", "PADNO", "ITEM", "KEY_UP", "KEY_MENU", ""};
    for (const char* s : sections)
        for (const char* k : keys) (void)ini.getInt(s, k, 7);
    (void)profileStringToInt(text);

    PadState pad;
    for (auto& b : pad.buttons) b = 1;
    pad.pov[0] = size % 2 ? 45 : -1;
    LunaInput::ScriptPad(0, size % 3 ? &pad : nullptr);
    LunaInput::PollPads();
    applyKeyMap(ini);
    LunaInput::PollKeyboard();
    updateInput();

    save_fuzz::runInFolder("KeyMap.ini", data, size, [] { loadKeyMap(); });
    updateInput();
    return 0;
}

#pragma once
// The game's own texts that have no wording of their own elsewhere (dialogue lines, and in time
// sign and tool-window texts): one UTF-8 table, src/base/game_texts.txt, turned into CP932
// strings by the build. Entries are found by section and key.
#include <cstddef>
#include <string_view>

struct GameTextEntry {
    const char* section;
    const char* key;
    const char* text;  // CP932
};

// The table, sorted by section and then key (made by the build).
extern const GameTextEntry kGameTexts[];
extern const size_t kGameTextCount;

// The text of an entry, nullptr when the table has none.
const char* gameText(std::string_view section, std::string_view key);

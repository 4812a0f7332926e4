/*
 * Finds a text by binary search over the sorted table, comparing section first and key second.
 * lower_bound gives the first entry not below the wanted pair, so equality is tested afterwards.
 */
#include "base/game_texts.h"

#include <algorithm>
#include <tuple>

const char* gameText(std::string_view section, std::string_view key) {
    const GameTextEntry* first = kGameTexts;
    const GameTextEntry* last = kGameTexts + kGameTextCount;
    const auto before = [](const GameTextEntry& e, const std::tuple<std::string_view, std::string_view>& k) {
        return std::tuple<std::string_view, std::string_view>(e.section, e.key) < k;
    };
    const auto wanted = std::make_tuple(section, key);
    const GameTextEntry* it = std::lower_bound(first, last, wanted, before);
    if (it == last || it->section != section || it->key != key) return nullptr;
    return it->text;
}

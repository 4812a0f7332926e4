#pragma once
// The sign posts' texts: a few of the game's own wording here, the rest in the game's text
// table (section "sign", keyed by text id).

constexpr int kSignTextCount = 138;  // text ids 0 to 137

// The text a sign post of text id `id` shows while the player holds `tool`; nullptr for an id
// without a text.
const char* signText(int id, int tool);
// The witch's portrait sign's message.
const char* portraitSignText();

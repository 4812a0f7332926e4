#pragma once
// The tool pick-ups' window texts (the game's text table, sections "tool" and "extratool").

// The text of tool 0 to 11's window, nullptr for a tool without one.
const char* toolWindowText(int tool, bool extraWorld);

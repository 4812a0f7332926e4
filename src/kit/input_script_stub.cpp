#include "kit/input.h"

// Scripted devices for tests, until the input service takes them over.
void LunaInput::ScriptKey(int, bool) {}
void LunaInput::ScriptPad(int, const PadState*) {}

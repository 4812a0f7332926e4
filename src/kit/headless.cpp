#include "kit/headless.h"

#include "kit/input.h"

// Scripted devices go to the input service's own hooks.
void KitTest::ScriptKey(int dikCode, bool down) { LunaInput::ScriptKey(dikCode, down); }
void KitTest::ScriptPad(int pad, const PadState* state) { LunaInput::ScriptPad(pad, state); }

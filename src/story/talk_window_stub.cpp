// The talk window until the dialogue scenes land.
#include "story/talk_window.h"

void cTalkWindow::close() {}

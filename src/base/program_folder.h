#pragma once
// The folder the program runs from: the game's files are looked up relative to it.
#include <string>

namespace ProgramFolder {
// Remembers the folder that Enter goes back to (empty: Enter does nothing).
void Set(const std::string& folder);
// Makes the remembered folder the current one again.
void Enter();
}  // namespace ProgramFolder

#pragma once
// Writing the game's own files so that a file is always either its old or its new complete self:
// the text goes to a temporary file beside it, which then replaces it.
#include <string>

// Writes text as the whole file at path through path + ".tmp": whatever stands at the temporary
// name is removed first, the new one is made afresh as a regular file without waiting on open
// (nothing put there, a pipe or a device, can hold the game up), flushed to the disk and renamed
// over the target; with syncFolder set that folder is flushed too. False when the new file could
// not be written: the failure is then said in the log and on standard error, and the old file
// stays as it was.
bool writeFileWhole(const std::string& path, const std::string& text, const char* syncFolder = nullptr);

// The failure line of a file that could not be written (the log and standard error).
void reportWriteFailure(const std::string& path, int error);

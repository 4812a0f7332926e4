/*
 * Keeps one folder path for the process and changes into it on request.
 */
#include "base/program_folder.h"

#include <unistd.h>

namespace {
std::string remembered;
}

void ProgramFolder::Set(const std::string& folder) { remembered = folder; }

void ProgramFolder::Enter() {
    if (!remembered.empty()) (void)::chdir(remembered.c_str());
}

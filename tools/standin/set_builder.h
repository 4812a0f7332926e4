#pragma once
// Filling the stand-in set, one kind of resource at a time.
#include <filesystem>
#include <string>

#include "data_set.h"

namespace standin {

// Where a resource of the set is stored: a few sit loose or in "data2.bin" so that
// every step of the game's search order is used; the rest go into "data.bin".
Place placeFor(const std::string& name);

bool addPictures(DataSet& set, std::string* error);
bool addSounds(DataSet& set, std::string* error);
// The font files the font tool wrote into fontDir (all of them, by file name).
bool addFontFiles(DataSet& set, const std::filesystem::path& fontDir, std::string* error);

}  // namespace standin

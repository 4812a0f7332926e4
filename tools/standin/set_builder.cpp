#include "set_builder.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <system_error>
#include <thread>

#include "pictures.h"
#include "sounds.h"
#include "standin_tables.h"

namespace standin {

namespace {

bool isSound(const std::string& name) {
    auto ends = [&](const char* ext) {
        std::string e(ext);
        return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    return ends(".wav") || ends(".wwav") || ends(".ogg");
}

}  // namespace

// Names are compared whole, case included; only "BGM/" is a prefix test, so "BGM/gameover.ogg"
// from the effect table is stored with the music.
Place placeFor(const std::string& name) {
    if (name == "img/system/title.png" || name == "SE/jump.wav") return Place::Data2Folder;
    if (name == "img/kobbel.png" || name.rfind("BGM/", 0) == 0) return Place::Data2Archive;
    if (name == "img/mapchip.png" || name == "SE/menufocus.wav") return Place::DataFolder;
    return Place::DataArchive;
}

bool addPictures(DataSet& set, std::string* error) {
    // Sheets are independent, so they are drawn and encoded side by side; the set
    // still receives them in table order.
    const auto& table = imageTable();
    std::vector<std::vector<uint8_t>> encoded(table.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // next++ hands each index to one thread, so each slot of encoded has a single writer and
        // needs no lock, as long as the vector keeps its size.
        for (size_t i = next++; i < table.size(); i = next++) encoded[i] = encodePng(drawSheet(table[i]));
    };
    // hardware_concurrency may return 0, which the clamp raises to 1. The calling thread works
    // too, so n = 4 starts three workers.
    unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < n; ++t) workers.emplace_back(work);
    work();
    for (auto& w : workers) w.join();
    for (size_t i = 0; i < table.size(); ++i) {
        const ImageEntry& e = table[i];
        if (encoded[i].empty()) {
            *error = std::string("could not encode ") + e.name;
            return false;
        }
        // The map chips stay unpacked, so the set holds a plain image as well.
        bool packed = std::string(e.name) != "img/mapchip.png";
        set.add(OutFile{e.name, std::move(encoded[i]), placeFor(e.name), packed});
    }
    return true;
}

bool addSounds(DataSet& set, std::string* error) {
    const auto& effects = soundEffectTable();
    for (size_t i = 0; i < effects.size(); ++i) {
        // The row's index picks both the tone and the stream serial, so moving a row changes the
        // bytes made for it.
        std::vector<uint8_t> bytes = effects[i].ogg ? encodeOgg(makeJingleSamples(), 0x5345 + static_cast<int>(i))
                                                    : makeEffectWav(static_cast<int>(i));
        if (bytes.empty()) {
            *error = std::string("could not encode ") + effects[i].name;
            return false;
        }
        set.add(OutFile{effects[i].name, std::move(bytes), placeFor(effects[i].name), false});
    }
    const auto& music = musicTable();
    for (size_t i = 0; i < music.size(); ++i) {
        std::vector<uint8_t> bytes = encodeOgg(makeLoopSamples(static_cast<int>(i)), 0x4247 + static_cast<int>(i));
        if (bytes.empty()) {
            *error = std::string("could not encode ") + music[i].name;
            return false;
        }
        set.add(OutFile{music[i].name, std::move(bytes), placeFor(music[i].name), false});
    }
    return true;
}

bool addFontFiles(DataSet& set, const std::filesystem::path& fontDir, std::string* error) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(fontDir, ec))
        if (entry.is_regular_file(ec)) files.push_back(entry.path());
    if (ec || files.empty()) {
        *error = "no font files in " + fontDir.string();
        return false;
    }
    // Directory order is unspecified; sorting gives the set the same order on every run.
    std::sort(files.begin(), files.end());
    for (const auto& p : files) {
        std::ifstream in(p, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A file that could not be opened has failbit set without eofbit, which this test catches.
        if (!in && !in.eof()) {
            *error = "could not read " + p.string();
            return false;
        }
        std::string name = p.filename().string();
        // A bare file name has no slash, so placeFor returns DataArchive for each of these files.
        set.add(OutFile{name, std::move(bytes), placeFor(name), !isSound(name)});
    }
    return true;
}

}  // namespace standin

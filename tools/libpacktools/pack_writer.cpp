/*
 * Builds a pack archive as one byte image, then puts it on disk through a temporary file. The
 * image is an 8-byte head (the tag and the entry count), a table of fixed-size rows sorted by key,
 * then the stored data in the same order. buildPack does the checks and the layout, and writePack
 * only saves what it returns. Keys and stored names both come from normalizeName, so two spellings
 * that normalise alike collide and are refused.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/pack_name.h"
#include "packtools.h"

namespace {
void putLe32(uint8_t* p, uint32_t x) {
    // Low byte first whatever the host's byte order: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(x >> (8 * i));
}

void fail(std::string* err, const std::string& text) {
    if (err) *err = text;
}

// 64 bytes of name, then four 32-bit words at 64, 68, 72 and 76.
constexpr size_t kEntrySize = 80;
}  // namespace

// The game's own rule, so the keys written are the keys it looks up.
std::string packtools::normalizeName(const std::string& name) {
    return PackPath::NormalizeBytes(name.data(), name.size());
}

uint32_t packtools::nameKey(const std::string& name) { return PackPath::KeyOfNormalized(normalizeName(name)); }

bool packtools::buildPack(const std::vector<PackEntryInput>& entries, std::vector<uint8_t>* image,
                          std::string* err) {
    struct Item {
        uint32_t key;
        // Points into the caller's vector, which has to stay unchanged while the image is built.
        const PackEntryInput* in;
        std::vector<uint8_t> packed;
    };
    std::vector<Item> items;
    items.reserve(entries.size());
    for (const auto& e : entries) items.push_back({nameKey(e.name), &e, {}});
    // Sorting puts equal keys side by side, so comparing neighbours is enough to find a duplicate.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    for (size_t i = 1; i < items.size(); ++i) {
        if (items[i].key == items[i - 1].key) {
            fail(err, "\"" + items[i - 1].in->name + "\" and \"" + items[i].in->name + "\" have the same key");
            return false;
        }
    }
    // Data starts right after the table: two entries give 8 + 80 * 2 = 168.
    uint64_t offset = 8 + uint64_t(kEntrySize) * items.size();
    uint64_t total = offset;
    for (auto& it : items) {
        if (it.in->lzss) it.packed = lzssEncode(it.in->data);
        total += it.in->lzss ? it.packed.size() : it.in->data.size();
    }
    // Offsets and stored sizes are 32-bit fields. The total is summed in 64 bits so that it can't
    // wrap before this test, and image is still untouched when it fails.
    if (total > 0xFFFFFFFFull) {
        fail(err, "the archive would be larger than 4 GB");
        return false;
    }
    std::vector<uint8_t>& img = *image;
    img.assign(size_t(offset), 0);
    img.reserve(size_t(total));
    std::memcpy(img.data(), "PACK", 4);
    putLe32(img.data() + 4, uint32_t(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        const std::vector<uint8_t>& stored = it.in->lzss ? it.packed : it.in->data;
        // Taken afresh for each row and used only before the insert below, which moves the end of
        // the image.
        uint8_t* e = img.data() + 8 + kEntrySize * i;
        // The first 64 bytes keep the normalised name (cut to 63 bytes) for whoever inspects the
        // archive; the word at 68 keeps the size before packing. The game reads neither.
        const std::string n = normalizeName(it.in->name);
        std::memcpy(e, n.data(), std::min<size_t>(n.size(), 63));
        putLe32(e + 64, it.key);
        putLe32(e + 68, uint32_t(it.in->data.size()));
        // The current end of the image is where this entry's data will land, so the offset is
        // written before the data is appended.
        putLe32(e + 72, uint32_t(img.size()));
        putLe32(e + 76, uint32_t(stored.size()));
        img.insert(img.end(), stored.begin(), stored.end());
    }
    return true;
}

bool packtools::writePack(const std::vector<PackEntryInput>& entries, const std::string& out, std::string* err) {
    std::vector<uint8_t> img;
    if (!buildPack(entries, &img, err)) return false;
    const std::string tmp = out + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        fail(err, "cannot write " + tmp);
        return false;
    }
    bool ok = std::fwrite(img.data(), 1, img.size(), f) == img.size();
    // The close comes first in the expression so that it also runs after a short write. Buffered
    // bytes can still fail to reach the disk here.
    ok = (std::fclose(f) == 0) && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, out, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        fail(err, "cannot write " + out);
        return false;
    }
    return true;
}

/*
 * Tests the LZSS decoder on streams built by hand, at random and by the encoder. StreamBuilder
 * assembles packed bytes item by item, decode runs the real decoder, and ringDecode runs a
 * reference decoder whose result serves as the expected one for random input. The streams assume a
 * 4096-byte ring of zeros whose writing starts at 0xFF0, so the positions passed to ref are ring
 * positions, not distances.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "base/lzss.h"
#include "packtools.h"
#include "support/lzss_reference.h"
#include "support/pack_test_files.h"

namespace {

// Builds packed files item by item: literals and references (ring position, length 3 to 18).
struct StreamBuilder {
    std::vector<uint8_t> bytes;
    size_t flagAt = 0;
    // Starts at 8, a full group, so that the first item opens a flag byte. An empty stream
    // therefore has no flag byte at all.
    int items = 8;

    explicit StreamBuilder(uint32_t decodedSize) {
        bytes = {'L', 'Z', 'S', 'S'};
        // The size follows the tag as four bytes, lowest first.
        for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(decodedSize >> (8 * i)));
    }
    void nextItem(bool literal) {
        // Each flag byte covers the next eight items and sits before them, so it is reserved now
        // and filled in as they arrive. An index is kept because push_back may move the storage.
        if (items == 8) {
            flagAt = bytes.size();
            bytes.push_back(0);
            items = 0;
        }
        // The lowest bit belongs to the first item, and a set bit means literal: a literal
        // followed by a reference gives 0x01.
        if (literal) bytes[flagAt] |= uint8_t(1u << items);
        ++items;
    }
    StreamBuilder& lit(uint8_t b) {
        nextItem(true);
        bytes.push_back(b);
        return *this;
    }
    // Packs 12 bits of position and 4 bits of length into two bytes. ref(0x123, 5) gives 0x23 and
    // 0x12: the low position byte, then the top position bits with length 5 - 3 = 2. The length
    // must be 3 to 18, or it would spill into the position bits.
    StreamBuilder& ref(uint32_t position, uint32_t length) {
        nextItem(false);
        bytes.push_back(uint8_t(position & 0xFF));
        bytes.push_back(uint8_t(((position >> 4) & 0xF0) | (length - 3)));
        return *this;
    }
};

// The reference decoder behind a header check: the yardstick for the real one.
bool ringDecode(const std::vector<uint8_t>& in, std::vector<uint8_t>* out) {
    // The size test comes first, so the tag and the size bytes are not read from a short buffer.
    if (in.size() < 8 || std::memcmp(in.data(), "LZSS", 4) != 0) return false;
    const uint32_t total = in[4] | (in[5] << 8) | (in[6] << 16) | (uint32_t(in[7]) << 24);
    return lzssReferenceDecode(in.data(), in.size(), total, out);
}

std::vector<uint8_t> decode(const std::vector<uint8_t>& packed, bool* ok) {
    const int64_t n = Lzss::GetDecodedSize(packed.data(), packed.size());
    // Filled with 0xAA so that a byte the decoder fails to write shows up as a difference. A
    // refused header gives an empty buffer and ok = false.
    std::vector<uint8_t> out(n > 0 ? size_t(n) : 0, 0xAA);
    *ok = n >= 0 && Lzss::Decode(packed.data(), packed.size(), out.data(), out.size());
    return out;
}

}  // namespace

TEST(Lzss, DecodedSizeFromHeader) {
    const std::vector<uint8_t> good = StreamBuilder(0x01020304).bytes;
    EXPECT_EQ(Lzss::GetDecodedSize(good.data(), good.size()), 0x01020304);
    const std::vector<uint8_t> wrongTag = {'L', 'Z', 'S', 'X', 1, 0, 0, 0};
    EXPECT_EQ(Lzss::GetDecodedSize(wrongTag.data(), wrongTag.size()), -1);
    EXPECT_EQ(Lzss::GetDecodedSize(good.data(), 7), -1);  // header cut short
    EXPECT_EQ(Lzss::GetDecodedSize(nullptr, 0), -1);
}

TEST(Lzss, HandBuiltStreams) {
    struct Case {
        const char* what;
        std::vector<uint8_t> packed;
        std::vector<uint8_t> expected;
    };
    // One literal plus the 18 copies of the longest reference.
    const std::vector<uint8_t> a19(19, 'A');
    // The overlapping cases depend on copying byte by byte. For 'q' and ref(0xFEF, 3), the copy
    // reads the cleared slot 0xFEF, then 'q' at 0xFF0, then the zero it has just written at 0xFF1,
    // giving q, 0, q, 0.
    std::vector<Case> cases = {
        {"decoded size 0 reads no stream", StreamBuilder(0).bytes, {}},
        {"reference into the never-written ring gives zeros", StreamBuilder(5).ref(0x123, 5).bytes,
         {0, 0, 0, 0, 0}},
        {"reference at the write position reads the cleared slot", StreamBuilder(3).ref(0xFF0, 3).bytes, {0, 0, 0}},
        {"position - 1 with length 18 repeats the last byte", StreamBuilder(19).lit('A').ref(0xFF0, 18).bytes, a19},
        {"stops inside a reference when the size is reached", StreamBuilder(5).lit('x').lit('y').ref(0xFF0, 18).bytes,
         packTestBytes("xyxyx")},
        {"unneeded items of a flag group and trailing bytes are ignored",
         [] {
             auto b = StreamBuilder(2).lit('o').lit('k').bytes;
             b.insert(b.end(), {1, 2, 3, 4, 5});
             return b;
         }(),
         packTestBytes("ok")},
        {"zeros before the first byte, then the byte", StreamBuilder(4).lit('q').ref(0xFEF, 3).bytes,
         {'q', 0, 'q', 0}},
        {"nine items use a second flag byte",
         StreamBuilder(9).lit('1').lit('2').lit('3').lit('4').lit('5').lit('6').lit('7').lit('8').lit('9').bytes,
         packTestBytes("123456789")},
    };
    for (const Case& c : cases) {
        bool ok = false;
        const std::vector<uint8_t> got = decode(c.packed, &ok);
        EXPECT_TRUE(ok) << c.what;
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(Lzss, DecodeNeverWritesPastTheDecodedSize) {
    const auto packed = StreamBuilder(5).lit('x').lit('y').ref(0xFF0, 18).bytes;
    // The buffer is larger than the decoded size on purpose: the reference asks for 18 bytes, only
    // 3 fit in the size of 5, and bytes 5 to 15 must keep 0xEE.
    std::vector<uint8_t> out(16, 0xEE);
    ASSERT_TRUE(Lzss::Decode(packed.data(), packed.size(), out.data(), out.size()));
    for (size_t i = 5; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE) << i;
}

TEST(Lzss, BrokenStreamsFail) {
    struct Case {
        const char* what;
        std::vector<uint8_t> packed;
        size_t outSize;  // 0: the decoded size
    };
    // Drops bytes from the end. Dropping 1 splits a reference, dropping 2 removes it while its
    // flag bit still announces it.
    const auto cut = [](std::vector<uint8_t> v, size_t drop) {
        v.resize(v.size() - drop);
        return v;
    };
    std::vector<Case> cases = {
        {"missing tag", {'l', 'z', 's', 's', 1, 0, 0, 0, 0xFF, 'a'}, 0},
        {"ends where a flag byte should be", StreamBuilder(9).lit('1').lit('2').lit('3').lit('4').lit('5').lit('6')
                                                 .lit('7').lit('8').bytes, 0},
        {"ends at a literal", cut(StreamBuilder(2).lit('a').lit('b').bytes, 1), 0},
        {"ends between the two bytes of a reference", cut(StreamBuilder(4).lit('a').ref(0xFF0, 3).bytes, 1), 0},
        {"ends before a reference", cut(StreamBuilder(4).lit('a').ref(0xFF0, 3).bytes, 2), 0},
        {"empty stream with a size", StreamBuilder(1).bytes, 0},
        {"decoded size above the cap", StreamBuilder(Lzss::kMaxDecodedSize + 1).lit('a').bytes, 1},
        {"output smaller than the decoded size", StreamBuilder(3).lit('a').lit('b').lit('c').bytes, 2},
    };
    for (const Case& c : cases) {
        const int64_t n = Lzss::GetDecodedSize(c.packed.data(), c.packed.size());
        // At least one byte, because a refused header gives -1, which can't be used as a size.
        std::vector<uint8_t> out(c.outSize ? c.outSize : size_t(std::max<int64_t>(n, 1)));
        EXPECT_FALSE(Lzss::Decode(c.packed.data(), c.packed.size(), out.data(), out.size())) << c.what;
    }
}

// Random streams with references anywhere in the ring, decoded both ways.
TEST(Lzss, AgreesWithTheRingOnRandomStreams) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        // Up to 11999 bytes, so longer streams wrap round the 4096-byte ring more than once. Size
        // 0 is possible and yields a bare header.
        const uint32_t size = rng() % 12000;
        StreamBuilder b(size);
        uint32_t made = 0;
        while (made < size) {
            if (rng() % 2) {
                b.lit(uint8_t(rng()));
                ++made;
            } else {
                const uint32_t len = 3 + rng() % 16;
                // Near distances (short patterns, overlapping copies), the full ring, or anywhere.
                const uint32_t writePos = (0xFF0 + made) & 0xFFF;
                const uint32_t pick = rng() % 4;
                // Pick 0 stays within 24 bytes, often shorter than the length, so the copy reads
                // its own output. Pick 1 gives 4094 to 4096, where 4096 lands on the write
                // position itself, the oldest slot. Pick 2 takes a random distance.
                const uint32_t dist = pick == 0 ? 1 + rng() % 24 : pick == 1 ? 4096 - rng() % 3 : rng() % 4096;
                b.ref(pick == 3 ? rng() % 4096 : (writePos - dist) & 0xFFF, len);
                // May pass size by up to 17; both decoders must then stop inside the last
                // reference.
                made += len;
            }
        }
        std::vector<uint8_t> want;
        ASSERT_TRUE(ringDecode(b.bytes, &want));
        bool ok = false;
        EXPECT_EQ(decode(b.bytes, &ok), want) << "round " << round;
        EXPECT_TRUE(ok);
    }
}

TEST(Lzss, EncoderRoundTrips) {
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    };
    // 4097 bytes is one more than the ring holds, so the first byte is overwritten before the data
    // ends.
    std::vector<Case> cases = {
        {"empty", {}},
        {"one byte", {42}},
        {"zeros", std::vector<uint8_t>(10000, 0)},
        {"one byte repeated", std::vector<uint8_t>(5000, 0x5C)},
        {"random", packTestRandom(70000, 1)},
        {"image-like", packTestImageLike(300000, 2)},
        {"just over the ring", packTestImageLike(4097, 3)},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> packed = packtools::lzssEncode(c.data);
        bool ok = false;
        const std::vector<uint8_t> got = decode(packed, &ok);
        EXPECT_TRUE(ok) << c.what;
        EXPECT_TRUE(got == c.data) << c.what;
        std::vector<uint8_t> viaRing;
        // The packed data also goes through the reference decoder, so an error shared by the
        // encoder and the real decoder can't cancel itself out.
        EXPECT_TRUE(ringDecode(packed, &viaRing)) << c.what;
        EXPECT_TRUE(viaRing == c.data) << c.what;
    }
}

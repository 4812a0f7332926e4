/*
 * Makes sound files in memory and looks through raw output files for silence. The two generators
 * build 16-bit samples and hand them to the WAV and Ogg Vorbis writers; the same arguments give
 * the same samples. The readers go through a file in blocks of 64 KB, so its length does not
 * matter.
 */
#include "support/sound_test_files.h"

#include "sound_files.h"

#include <algorithm>
#include <cmath>
#include <fstream>

std::vector<uint8_t> soundTestWav(int rate, int channels, int frames, int amplitude, int periodFrames) {
    // A period of 50 gives 25 frames up and 25 down. The lower limit of 1 keeps a period of 1 from
    // dividing by zero; a period of 0 or less gives a constant level.
    const int half = periodFrames / 2 > 0 ? periodFrames / 2 : 1;
    std::vector<int16_t> samples;
    // Negative counts become 0 before the cast, which would otherwise turn them into huge sizes.
    samples.reserve(static_cast<size_t>(std::max(frames, 0)) * static_cast<size_t>(std::max(channels, 0)));
    for (int f = 0; f < frames; ++f) {
        const int s = (periodFrames > 0 && (f / half) % 2) ? -amplitude : amplitude;
        for (int c = 0; c < channels; ++c) samples.push_back(static_cast<int16_t>(s));
    }
    return wavFile16(samples, rate, channels);
}

std::vector<uint8_t> soundTestOgg(int rate, int frames, float amplitude, uint32_t seed) {
    uint32_t noise = seed * 2654435761u + 1;
    std::vector<int16_t> samples;
    samples.reserve(static_cast<size_t>(std::max(frames, 0)));
    for (int i = 0; i < frames; ++i) {
        noise = noise * 1103515245u + 12345u;
        // Fifteen bits of the generator's state, scaled to the range from -0.5 to just under 0.5.
        const float n = static_cast<float>((noise >> 16) & 0x7FFF) / 32768.0f - 0.5f;
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        // Tone and noise together reach at most 0.75 of the amplitude: 0.15 for an amplitude of
        // 0.2.
        const float v = amplitude * (0.5f * std::sin(2.0f * 3.14159265f * 440.0f * t) + 0.5f * n);
        samples.push_back(static_cast<int16_t>(std::clamp(std::lround(v * 32768.0f), -32768L, 32767L)));
    }
    return oggVorbisFile(samples, rate, 0.4f, static_cast<int>(seed));
}

// A file that cannot be opened gives false, but a start at or past the end gives true, as no byte
// is left to check.
bool soundTestAllZero(const std::string& rawPath, uint64_t fromByte) {
    std::ifstream in(rawPath, std::ios::binary);
    if (!in) return false;
    in.seekg(static_cast<std::streamoff>(fromByte));
    char buf[65536];
    while (in) {
        // The last block is usually short and ends the loop, yet gcount still tells how many bytes
        // arrived.
        in.read(buf, sizeof buf);
        const std::streamsize n = in.gcount();
        for (std::streamsize i = 0; i < n; ++i)
            if (buf[i] != 0) return false;
    }
    return true;
}

int64_t soundTestLastNonZero(const std::string& rawPath) {
    std::ifstream in(rawPath, std::ios::binary);
    int64_t last = -1, offset = 0;
    char buf[65536];
    while (in) {
        in.read(buf, sizeof buf);
        const std::streamsize n = in.gcount();
        for (std::streamsize i = 0; i < n; ++i)
            if (buf[i] != 0) last = offset + i;
        offset += n;
    }
    return last;
}

// Opened at its end, the file's read position is its size; a file that cannot be opened counts as
// 0.
uint64_t soundTestFileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? static_cast<uint64_t>(in.tellg()) : 0;
}

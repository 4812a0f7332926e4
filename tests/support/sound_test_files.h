#pragma once
// Sound files made on the fly for the sound service's tests.
#include <cstdint>
#include <string>
#include <vector>

// A 16-bit PCM WAV file holding a square wave of the given amplitude.
std::vector<uint8_t> soundTestWav(int rate, int channels, int frames, int amplitude, int periodFrames);
// An Ogg Vorbis file of a tone with a little noise, `frames` long, mono.
std::vector<uint8_t> soundTestOgg(int rate, int frames, float amplitude, uint32_t seed);
// Every byte of a raw 16-bit output file after `fromByte` is zero.
bool soundTestAllZero(const std::string& rawPath, uint64_t fromByte);
// Offset of the last non-zero byte of a file, -1 when there is none.
int64_t soundTestLastNonZero(const std::string& rawPath);
uint64_t soundTestFileSize(const std::string& path);

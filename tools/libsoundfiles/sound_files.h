#pragma once
// Sound files written from 16-bit samples: PCM WAV and Ogg Vorbis.
#include <cstdint>
#include <vector>

// A 16-bit PCM WAV file; `samples` are interleaved when there is more than one channel.
std::vector<uint8_t> wavFile16(const std::vector<int16_t>& samples, int rate, int channels);

// A mono Ogg Vorbis file at the given VBR quality (-0.1 to 1.0), in one logical stream
// with the given serial number: the same samples and settings give the same bytes.
// Empty when the encoder refuses the settings.
std::vector<uint8_t> oggVorbisFile(const std::vector<int16_t>& monoSamples, int rate, float quality, int serial);

#pragma once
// Quiet stand-in sounds: WAV tones for the effects, Ogg Vorbis loops for the music.
#include <cstdint>
#include <vector>

namespace standin {

constexpr int kSampleRate = 22050;

// A short tone, different for every index (pitch and pattern), as 16-bit mono WAV.
std::vector<uint8_t> makeEffectWav(int index);

// A short quiet arpeggio that loops cleanly, different for every index.
std::vector<int16_t> makeLoopSamples(int index);
// A falling three-note jingle (the game-over cue).
std::vector<int16_t> makeJingleSamples();

// Ogg Vorbis with a fixed stream serial number: the same samples give the same bytes.
// Empty on failure.
std::vector<uint8_t> encodeOgg(const std::vector<int16_t>& samples, int serial);

}  // namespace standin

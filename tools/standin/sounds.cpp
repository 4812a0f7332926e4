#include "sounds.h"

#include "sound_files.h"

#include <algorithm>
#include <cmath>

namespace standin {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Vorbis quality of the stand-in music and jingles.
constexpr float kOggQuality = 0.1f;

// Appends a sine note with short linear fades at both ends, so it starts and ends
// at silence.
void appendNote(std::vector<int16_t>& out, double freq, double seconds, double level) {
    int n = static_cast<int>(seconds * kSampleRate);
    int fade = std::min(n / 4, kSampleRate / 100);
    for (int i = 0; i < n; ++i) {
        double env = 1.0;
        if (i < fade) env = static_cast<double>(i) / fade;
        if (n - 1 - i < fade) env = std::min(env, static_cast<double>(n - 1 - i) / fade);
        double v = std::sin(2.0 * kPi * freq * i / kSampleRate) * env * level;
        out.push_back(static_cast<int16_t>(std::lround(v * 32767.0)));
    }
}

double semitone(double base, int steps) { return base * std::pow(2.0, steps / 12.0); }

}  // namespace

std::vector<uint8_t> makeEffectWav(int index) {
    // 29 pitches, each once as a single beep and once as a rising pair.
    int pitch = index % 29;
    bool pair = (index / 29) % 2 == 1;
    double f = semitone(440.0, pitch);
    std::vector<int16_t> s;
    if (pair) {
        appendNote(s, f, 0.08, 0.12);
        appendNote(s, semitone(f, 7), 0.10, 0.12);
    } else {
        appendNote(s, f, 0.15, 0.12);
    }
    return wavFile16(s, kSampleRate, 1);
}

std::vector<int16_t> makeLoopSamples(int index) {
    static const int kSteps[8] = {0, 4, 7, 12, 7, 4, 0, -5};
    double root = semitone(220.0, (index * 5) % 12);
    std::vector<int16_t> s;
    for (int i = 0; i < 8; ++i) appendNote(s, semitone(root, kSteps[(i + index) % 8]), 0.5, 0.08);
    return s;
}

std::vector<int16_t> makeJingleSamples() {
    std::vector<int16_t> s;
    appendNote(s, 440.0, 0.3, 0.1);
    appendNote(s, semitone(440.0, -3), 0.3, 0.1);
    appendNote(s, semitone(440.0, -7), 0.6, 0.1);
    return s;
}

std::vector<uint8_t> encodeOgg(const std::vector<int16_t>& samples, int serial) {
    return oggVorbisFile(samples, kSampleRate, kOggQuality, serial);
}

}  // namespace standin

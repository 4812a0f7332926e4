#include "sounds.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace standin {

namespace {

constexpr double kPi = 3.14159265358979323846;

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

void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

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
    return encodeWav(s);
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

std::vector<uint8_t> encodeWav(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> b;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, kSampleRate);
    put32(b, kSampleRate * 2);
    put16(b, 2);
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataBytes);
    for (int16_t v : samples) put16(b, static_cast<uint16_t>(v));
    return b;
}

std::vector<uint8_t> encodeOgg(const std::vector<int16_t>& samples, int serial) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kSampleRate, 0.1f) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);

    auto writePage = [&out](const ogg_page& og) {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };

    ogg_packet header, headerComm, headerCode;
    vorbis_analysis_headerout(&vd, &vc, &header, &headerComm, &headerCode);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &headerComm);
    ogg_stream_packetin(&os, &headerCode);
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0) writePage(og);

    constexpr size_t kChunk = 1024;
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        size_t n = std::min(kChunk, samples.size() - pos);
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) buf[0][i] = samples[pos + i] / 32768.0f;
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (!eos && ogg_stream_pageout(&os, &og) != 0) {
                    writePage(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        if (n == 0 && !eos) {
            // Everything was handed over; push out what is left.
            while (ogg_stream_flush(&os, &og) != 0) {
                writePage(og);
                if (ogg_page_eos(&og)) eos = true;
            }
            eos = true;
        }
    }

    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

}  // namespace standin

#include "support/sound_test_files.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace {
void put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void putTag(std::vector<uint8_t>& v, const char* tag) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(tag[i]));
}
void appendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
}  // namespace

std::vector<uint8_t> soundTestWav(int rate, int channels, int frames, int amplitude, int periodFrames) {
    const uint32_t dataBytes = static_cast<uint32_t>(frames * channels * 2);
    std::vector<uint8_t> v;
    putTag(v, "RIFF");
    put32(v, 36 + dataBytes);
    putTag(v, "WAVE");
    putTag(v, "fmt ");
    put32(v, 16);
    put16(v, 1);
    put16(v, static_cast<uint16_t>(channels));
    put32(v, static_cast<uint32_t>(rate));
    put32(v, static_cast<uint32_t>(rate * channels * 2));
    put16(v, static_cast<uint16_t>(channels * 2));
    put16(v, 16);
    putTag(v, "data");
    put32(v, dataBytes);
    for (int f = 0; f < frames; ++f) {
        const int s = (periodFrames > 0 && (f / (periodFrames / 2 > 0 ? periodFrames / 2 : 1)) % 2) ? -amplitude : amplitude;
        for (int c = 0; c < channels; ++c) put16(v, static_cast<uint16_t>(static_cast<int16_t>(s)));
    }
    return v;
}

std::vector<uint8_t> soundTestOgg(int rate, int frames, float amplitude, uint32_t seed) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, rate, 0.4f) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, static_cast<int>(seed));

    ogg_packet header, comments, codes;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codes);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codes);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) appendPage(out, page);

    uint32_t noise = seed * 2654435761u + 1;
    int written = 0;
    bool eos = false;
    while (!eos) {
        const int chunk = std::min(1024, frames - written);
        if (chunk > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, chunk);
            for (int i = 0; i < chunk; ++i) {
                noise = noise * 1103515245u + 12345u;
                const float n = static_cast<float>((noise >> 16) & 0x7FFF) / 32768.0f - 0.5f;
                const float t = static_cast<float>(written + i) / static_cast<float>(rate);
                buffer[0][i] = amplitude * (0.5f * std::sin(2.0f * 3.14159265f * 440.0f * t) + 0.5f * n);
            }
            written += chunk;
            vorbis_analysis_wrote(&vd, chunk);
        } else {
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    appendPage(out, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

bool soundTestAllZero(const std::string& rawPath, uint64_t fromByte) {
    std::ifstream in(rawPath, std::ios::binary);
    if (!in) return false;
    in.seekg(static_cast<std::streamoff>(fromByte));
    char buf[65536];
    while (in) {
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

uint64_t soundTestFileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    return in ? static_cast<uint64_t>(in.tellg()) : 0;
}

/*
 * Turns 16-bit samples into complete sound files held in memory. The WAV writer emits a fixed
 * header and the samples low byte first. The Ogg writer drives libvorbis and libogg: samples go in
 * by chunks, the encoder hands back packets, and libogg gathers these into pages that are appended
 * to the result. Its header packets have to come before any audio, and the end of input has to be
 * announced so that the stream is closed properly.
 */
#include "sound_files.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace {

void put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

}  // namespace

std::vector<uint8_t> wavFile16(const std::vector<int16_t>& samples, int rate, int channels) {
    std::vector<uint8_t> b;
    // The vector counts the samples of all channels together, so the channel count plays no part
    // here.
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The bytes that follow this field: 4 for the form name, 24 for the format chunk, 8 for the
    // data chunk's head, then the samples. Three samples give 36 + 6 = 42.
    put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, static_cast<uint32_t>(channels));
    put32(b, static_cast<uint32_t>(rate));
    put32(b, static_cast<uint32_t>(rate * channels * 2));  // bytes a second
    put16(b, static_cast<uint32_t>(channels * 2));         // bytes a frame
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataBytes);
    for (int16_t v : samples) put16(b, static_cast<uint16_t>(v));
    return b;
}

std::vector<uint8_t> oggVorbisFile(const std::vector<int16_t>& monoSamples, int rate, float quality, int serial) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, rate, quality) != 0) {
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
    // Flushing forces the headers out even though they don't fill a page, so audio starts on a
    // fresh page as the Vorbis mapping requires.
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0) writePage(og);

    constexpr size_t kChunk = 1024;
    size_t pos = 0;
    bool eos = false;
    while (!eos) {
        const size_t n = std::min(kChunk, monoSamples.size() - pos);
        // A count of zero tells the encoder that the input has ended, which makes it mark the last
        // packet. Empty input comes here on the first pass.
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            // Scales to the encoder's float range: -32768 becomes -1.0 and 32767 stays just under
            // 1.0.
            for (size_t i = 0; i < n; ++i) buf[0][i] = monoSamples[pos + i] / 32768.0f;
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        // One chunk may complete no block or several, since the encoder buffers samples until it
        // has enough to analyse.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                // Gives out a page only when libogg judges it full enough or the stream has ended,
                // so packets may wait here across chunks.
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
            // Ends the loop even if no page carried the end mark.
            eos = true;
        }
    }

    // The stream's parts are cleared before the vorbis_info they were set up from, which libvorbis
    // wants cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

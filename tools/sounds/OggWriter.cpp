/*
 * Encodes interleaved float samples with libvorbis and stores them in an Ogg file. Three header
 * packets go out first, then the samples pass through the encoder in blocks, and its packets are
 * gathered into pages and written as they fill. An empty block tells the encoder to finish, and
 * the page marked as end of stream stops the loop. Failing to open the file or refused settings
 * return false with a message in error.
 */
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

bool WriteOggVorbis(const std::string& path, const std::vector<float>& samples, int channels, int rate,
                    float quality, std::string& error) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    // The file is already open and truncated here, so refused settings still replace an existing
    // file with an empty one.
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        std::fclose(out);
        error = "the encoder refuses these settings";
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "tileforge sounds");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x7446);  // fixed serial: the same input gives the same file
    ogg_packet header, comment, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comment, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comment);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    // Flushing, not pageout, forces the headers onto pages of their own; Vorbis audio must begin
    // on a fresh page.
    while (ogg_stream_flush(&os, &page)) {
        std::fwrite(page.header, 1, page.header_len, out);
        std::fwrite(page.body, 1, page.body_len, out);
    }

    // Division drops an incomplete last frame: 5 samples in 2 channels make 2 frames.
    const long frames = static_cast<long>(samples.size() / channels);
    long at = 0;
    bool eos = false;
    while (!eos) {
        // 2500 frames go in as 1024, 1024 and 452, then 0. Empty input starts at 0.
        const long n = at < frames ? std::min(1024L, frames - at) : 0;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (long i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = samples[(at + i) * channels + c];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &page)) {
                    std::fwrite(page.header, 1, page.header_len, out);
                    std::fwrite(page.body, 1, page.body_len, out);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // Ends the loop even if no end page came out above.
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &page)) {
                std::fwrite(page.header, 1, page.header_len, out);
                std::fwrite(page.body, 1, page.body_len, out);
                if (ogg_page_eos(&page)) eos = true;
            }
            eos = true;
        }
    }
    // The info goes last because the encoder state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    std::fclose(out);
    return true;
}

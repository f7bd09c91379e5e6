/*
 * Encodes a sine tone with libvorbis and writes it as Ogg pages. WriteToneOgg sends the three
 * header packets first, then feeds samples in chunks; after each chunk Drain turns finished blocks
 * into packets and WritePages moves full pages to the file. An end mark and a last flush push out
 * what is still held.
 */
#include "tests/OggFixtures.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace
{

// Without flush only pages libogg considers full are written; with it, a partly filled page goes
// out too.
void WritePages(ogg_stream_state* stream, std::ofstream& out, const bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(stream, &page) != 0 : ogg_stream_pageout(stream, &page) != 0)
    {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }
}

void Drain(vorbis_dsp_state* dsp, vorbis_block* block, ogg_stream_state* stream, std::ofstream& out)
{
    // One chunk may complete several blocks or none, and a block may yield several packets, hence
    // the two loops.
    while (vorbis_analysis_blockout(dsp, block) == 1)
    {
        vorbis_analysis(block, nullptr);
        vorbis_bitrate_addblock(block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(dsp, &packet) != 0)
        {
            ogg_stream_packetin(stream, &packet);
            WritePages(stream, out, false);
        }
    }
}

}

bool WriteToneOgg(const std::string& path, const ToneShape& tone)
{
    std::ofstream out(path, std::ios::binary);
    if (!out)
    {
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, tone.channels, tone.rate, 0.4f) != 0)
    {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushed so that the audio starts on a new page, as the Vorbis mapping for Ogg requires.
    WritePages(&stream, out, true);

    const int    frames = static_cast<int>(tone.seconds * static_cast<float>(tone.rate));
    const int    chunk = 4096;
    const double step = 2.0 * M_PI * tone.frequency / tone.rate;
    // Half a second at 48000 is 24000 frames: five chunks of 4096, then one of 3520.
    for (int done = 0; done < frames; done += chunk)
    {
        const int count = std::min(chunk, frames - done);
        float**   buffer = vorbis_analysis_buffer(&dsp, count);
        for (int i = 0; i < count; ++i)
        {
            // The phase counts from the start of the tone, not of the chunk, so no click appears
            // where chunks meet.
            const float sample = tone.amplitude * static_cast<float>(std::sin(step * (done + i)));
            for (int c = 0; c < tone.channels; ++c)
            {
                buffer[c][i] = sample;
            }
        }
        vorbis_analysis_wrote(&dsp, count);
        Drain(&dsp, &block, &stream, out);
    }
    // A count of zero tells the encoder the input has ended; the last blocks come out only after
    // this.
    vorbis_analysis_wrote(&dsp, 0);
    Drain(&dsp, &block, &stream, out);
    WritePages(&stream, out, true);

    // Taken down in reverse order of setup, since the block refers to the dsp state and that to
    // info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return static_cast<bool>(out);
}

/*
 * Decodes whole Ogg Vorbis files to 16-bit interleaved samples with vorbisfile. DecodeOggFile
 * opens the file through stdio, gives the stream to the library by way of four small callbacks and
 * lets ReadAll collect the samples; a failure leaves the output empty. DecodeOggFiles runs that
 * same function on several threads, which share an atomic index and write to separate elements of
 * the output vectors.
 */
#include "platform/audio/OggDecoder.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <thread>

namespace audio
{

namespace
{

size_t ReadStream(void* into, size_t size, size_t count, void* stream)
{
    return std::fread(into, size, count, static_cast<FILE*>(stream));
}

int SeekStream(void* stream, ogg_int64_t offset, int whence)
{
    return std::fseek(static_cast<FILE*>(stream), static_cast<long>(offset), whence);
}

int CloseStream(void* stream)
{
    return std::fclose(static_cast<FILE*>(stream));
}

long TellStream(void* stream)
{
    return std::ftell(static_cast<FILE*>(stream));
}

Result OpenResult(const int code)
{
    switch (code)
    {
    case OV_ENOTVORBIS:
        return Result::FileNotVorbis;
    case OV_EREAD:
        return Result::FileUnreadable;
    default:
        return Result::FileDamaged;
    }
}

Result ReadAll(OggVorbis_File* file, DecodedAudio* decoded)
{
    const vorbis_info* const info = ov_info(file, -1);
    if (info == nullptr || info->rate <= 0)
    {
        return Result::FileDamaged;
    }
    // Checked before anything is stored, so an unsupported file leaves channels at 0.
    if (info->channels < 1 || info->channels > 2)
    {
        return Result::FileUnsupported;
    }
    decoded->channels = info->channels;
    decoded->rate = static_cast<int>(info->rate);

    // Reserve from the declared length so a whole file is one allocation.
    const ogg_int64_t frames = ov_pcm_total(file, -1);
    if (frames > 0)
    {
        decoded->samples.reserve(static_cast<size_t>(frames) * decoded->channels);
    }
    char block[16384];
    int  section = 0;
    for (;;)
    {
        // Asks for little-endian, two-byte, signed samples. A call may fill only part of the
        // block, so the returned byte count decides how much is kept: 4096 bytes are 2048 samples,
        // or 1024 stereo frames.
        const long bytes = ov_read(file, block, sizeof(block), 0, 2, 1, &section);
        if (bytes == 0)
        {
            return Result::Ok;
        }
        if (bytes == OV_HOLE)
        {
            continue;    // a gap in the stream; the rest still decodes
        }
        if (bytes < 0)
        {
            return Result::FileDamaged;
        }
        const int16_t* const first = reinterpret_cast<const int16_t*>(block);
        decoded->samples.insert(decoded->samples.end(), first, first + bytes / 2);
    }
}

}

Result DecodeOggFile(const std::string& path, DecodedAudio* decoded)
{
    if (decoded == nullptr)
    {
        return Result::InvalidParam;
    }
    *decoded = DecodedAudio();
    FILE* const stream = std::fopen(path.c_str(), "rb");
    if (stream == nullptr)
    {
        return errno == ENOENT ? Result::FileNotFound : Result::FileUnreadable;
    }
    OggVorbis_File file;
    const int opened = ov_open_callbacks(stream, &file, nullptr, 0, ov_callbacks{ReadStream, SeekStream, CloseStream, TellStream});
    if (opened != 0)
    {
        // A failed open leaves the stream with the caller, so it is closed here and ov_clear is
        // not called.
        std::fclose(stream);
        return OpenResult(opened);
    }
    const Result result = ReadAll(&file, decoded);
    ov_clear(&file);    // closes the stream too
    if (result != Result::Ok)
    {
        *decoded = DecodedAudio();
    }
    return result;
}

int DecodeThreadCount()
{
    const unsigned cores = std::thread::hardware_concurrency();
    // The core count is 0 when the platform cannot tell, which becomes 1; 32 cores give 8.
    return static_cast<int>(std::clamp(cores, 1u, 8u));
}

void DecodeOggFiles(const std::vector<std::string>& paths, std::vector<DecodedAudio>* decoded,
                    std::vector<Result>* results)
{
    decoded->assign(paths.size(), DecodedAudio());
    results->assign(paths.size(), Result::Ok);
    std::atomic<size_t> next = 0;
    const auto work = [&]
    {
        // The atomic increment gives each index to one thread only, and a thread ends once its
        // index is past the last path.
        for (size_t i = next++; i < paths.size(); i = next++)
        {
            (*results)[i] = DecodeOggFile(paths[i], &(*decoded)[i]);
        }
    };
    // The calling thread works too, so it is taken off the count: 8 cores and 3 paths give 2
    // helpers, and no paths give -1, which starts none.
    const int                helpers = std::min(DecodeThreadCount(), static_cast<int>(paths.size())) - 1;
    std::vector<std::thread> threads;
    for (int i = 0; i < helpers; ++i)
    {
        threads.emplace_back(work);
    }
    work();
    // The helpers use this function's locals by reference, so it must not return before they end.
    for (std::thread& thread : threads)
    {
        thread.join();
    }
}

}

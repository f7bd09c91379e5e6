#pragma once

#include "platform/audio/AudioTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace audio
{

// A whole file decoded to 16-bit interleaved samples.
struct DecodedAudio
{
    std::vector<int16_t> samples;
    int                  channels = 0;
    int                  rate = 0;
};

// Reads an Ogg Vorbis file whole; mono and stereo only.
Result DecodeOggFile(const std::string& path, DecodedAudio* decoded);

// The same for several files at once, on a few threads; the results line up
// with the paths.
void DecodeOggFiles(const std::vector<std::string>& paths, std::vector<DecodedAudio>* decoded,
                    std::vector<Result>* results);

// How many files DecodeOggFiles works on at a time.
int DecodeThreadCount();

}

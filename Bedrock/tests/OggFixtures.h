#pragma once

#include <string>

// Writes a sine tone as an Ogg Vorbis file; false when the file cannot be written.
struct ToneShape
{
    float seconds = 1.0f;
    float frequency = 440.0f;
    float amplitude = 0.5f;
    int   channels = 1;
    int   rate = 48000;
};

bool WriteToneOgg(const std::string& path, const ToneShape& tone);

#pragma once

#include "platform/audio/AudioTypes.h"

#include <vector>

namespace audio
{

class Sound;

struct FadePoint
{
    Clock clock = 0;
    float volume = 1.0f;
};

// One of the system's fixed playback voices, behind every Channel handle.
struct Voice
{
    unsigned               source = 0;
    unsigned               generation = 0;    // counts up each time the voice is freed
    bool                   busy = false;
    bool                   paused = false;
    bool                   held = false;      // before its delayed start
    bool                   mute = false;
    float                  volume = 1.0f;
    float                  appliedGain = -1.0f;
    bool                   is3D = false;
    const Sound*           sound = nullptr;
    std::vector<FadePoint> fades;             // in clock order
    Clock                  delayStart = 0;
    Clock                  delayEnd = 0;
    bool                   hasDelayEnd = false;
    bool                   stopAtEnd = false;
};

}

#pragma once

#include "platform/audio/AudioTypes.h"

namespace audio
{

class System;

// A sound decoded whole into one buffer of the system; owned by the system.
class Sound
{
public:
    Result SetMode(unsigned mode);
    Result GetMode(unsigned* mode) const;
    // -1 loops forever, 0 plays once; takes effect on the next play.
    Result SetLoopCount(int count);
    Result GetLoopCount(int* count) const;
    Result GetLength(unsigned* frames) const;
    Result GetFormat(int* channels, int* rate) const;
    // Stops the channels that play it and frees it.
    Result Release();

private:
    friend class System;

    Sound(System* owner, unsigned buffer, unsigned mode, unsigned frames, int channels, int rate);
    bool Loops() const;

    System*  system = nullptr;
    unsigned buffer = 0;
    unsigned mode = ModeLoopOff | Mode2D;
    int      loopCount = -1;
    unsigned frames = 0;
    int      channels = 0;
    int      rate = 0;
};

}

#pragma once

#include "platform/PlatformTypes.h"

#include <SDL2/SDL_events.h>

// The display's pointer put on a client pixel of a window without telling
// the program, then held still: while one lives, no motion event of the
// display reaches the program, as with a mouse nobody touches.
class StillPointer
{
public:
                    StillPointer(HWND window, int x, int y);
                    ~StillPointer();

    StillPointer(const StillPointer&) = delete;
    StillPointer& operator=(const StillPointer&) = delete;

private:
    SDL_EventFilter previousFilter = nullptr;
    void*           previousData = nullptr;
};

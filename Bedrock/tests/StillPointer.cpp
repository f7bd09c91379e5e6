#include "tests/StillPointer.h"

#include <SDL2/SDL.h>

namespace
{

int KeepOutMotion(void*, SDL_Event* event)
{
    return event->type == SDL_MOUSEMOTION ? 0 : 1;
}

}

StillPointer::StillPointer(HWND window, int x, int y)
{
    SDL_GetEventFilter(&previousFilter, &previousData);
    // Setting a filter also drops what is queued: the motion already there.
    SDL_SetEventFilter(&KeepOutMotion, nullptr);
    if (window != nullptr)
    {
        SDL_WarpMouseInWindow(window, x, y);
        SDL_PumpEvents();
    }
}

StillPointer::~StillPointer()
{
    SDL_SetEventFilter(previousFilter, previousData);
}

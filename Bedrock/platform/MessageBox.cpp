/*
 * Shows a text in an SDL message box, or prints it where no box can be shown.
 */
#include "platform/MessageBox.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

namespace
{

bool HasDisplay()
{
    // Checked first, so a set CI rules out the box even with a display.
    const char* const ci = std::getenv("CI");
    if (ci != nullptr && ci[0] != '\0')
    {
        return false;
    }
    const char* const x11 = std::getenv("DISPLAY");
    const char* const wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

}

namespace platform
{

void ShowMessageBox(const std::string& text, const std::string& caption)
{
    // A box that SDL fails to open also falls through to standard error, without the caption.
    if (HasDisplay()
        && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, caption.c_str(), text.c_str(), nullptr) == 0)
    {
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
}

}

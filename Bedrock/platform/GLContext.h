#pragma once

#include "platform/PlatformTypes.h"

// The OpenGL context of a window over SDL, in place of the Windows pixel
// format, rendering context and buffer swap. The window's pixel format was
// chosen when it was made (CreateWindow).
namespace platform
{

// An OpenGL 4.5 core context on the window, made current; null, with one line
// on standard error, when the driver cannot give one or there is no window.
HGLRC   CreateGLContext(HDC deviceContext);
// False when the context cannot be made current on the window.
bool    MakeCurrent(HDC deviceContext, HGLRC context);
// Presents the back buffer of the window.
void    SwapBuffers(HDC deviceContext);
// Asks the current context to present once a display refresh; false where
// the driver gives no swap interval.
bool    RequestVerticalSync();
void    DeleteGLContext(HGLRC context);
// An OpenGL context is current on this thread.
bool    HasCurrentContext();

}

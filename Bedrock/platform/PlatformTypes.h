#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The handle and message types the engine is written against, mapped onto
// SDL and Linux. SDL draws OpenGL straight into the window, so the device
// context is the window itself.
struct SDL_Window;

typedef SDL_Window*  HWND;
typedef SDL_Window*  HDC;
typedef void*        HGLRC;      // an SDL_GLContext
typedef void*        HMODULE;    // a dlopen handle
typedef void*        HINSTANCE;  // no module instances here: always null

typedef uint32_t     UINT;
typedef uintptr_t    WPARAM;
typedef intptr_t     LPARAM;
typedef intptr_t     LRESULT;

typedef LRESULT (*WindowProc)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The files of one drop on a window, in drop order, as full paths.
struct DropList
{
    std::vector<std::string> paths;
};

typedef const DropList* HDROP;

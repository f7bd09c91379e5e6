#pragma once
// An OpenGL 4.5 context on a small window of its own, for the benchmarks
// that draw.

#include "platform/GLContext.h"
#include "platform/SystemWindow.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <string>

namespace bench
{

// Empty when the context is current; else why there is none.
inline std::string OpenGLWindow(const char* title)
{
    if (!platform::StartVideo())
    {
        return "no display";
    }
    const HWND window = platform::CreateWindow(title, 64, 64, platform::DefWindowProc);
    const HGLRC context = platform::CreateGLContext(window);
    glewExperimental = GL_TRUE;
    if (context == nullptr || glewInit() != GLEW_OK)
    {
        return "no OpenGL 4.5 context";
    }
    // glewInit can leave an error from probing the profile.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    return "";
}

// False, with the case marked as skipped, when the fixture could not be made.
inline bool FixtureReady(benchmark::State& state, const std::string& error)
{
    if (!error.empty())
    {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

} // namespace bench

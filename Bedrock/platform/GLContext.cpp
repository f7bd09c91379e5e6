/*
 * Wraps SDL's OpenGL calls and turns away a null window or context before it reaches SDL.
 * CreateGLContext comes first, MakeCurrent binds the context to the calling thread, and
 * RequestVerticalSync then acts on whichever context is current.
 */
#include "platform/GLContext.h"

#include <SDL2/SDL.h>

#include <iostream>

namespace platform
{

HGLRC CreateGLContext(HDC deviceContext)
{
    if (deviceContext == nullptr)
    {
        std::cerr << "No OpenGL context: no window\n";
        return nullptr;
    }
    // Every shader of the renderer is written for this version.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // SDL applies the attributes when it creates a context, so they must be set before this call.
    const SDL_GLContext context = SDL_GL_CreateContext(deviceContext);
    if (context == nullptr)
    {
        std::cerr << "No OpenGL 4.5 core context: " << SDL_GetError() << '\n';
        return nullptr;
    }
    return context;
}

bool MakeCurrent(HDC deviceContext, HGLRC context)
{
    return deviceContext != nullptr && context != nullptr && SDL_GL_MakeCurrent(deviceContext, context) == 0;
}

bool RequestVerticalSync()
{
    // An interval of 1 ties each swap to a screen refresh; a driver may refuse it, which gives
    // false.
    return SDL_GL_SetSwapInterval(1) == 0;
}

void SwapBuffers(HDC deviceContext)
{
    if (deviceContext != nullptr)
    {
        SDL_GL_SwapWindow(deviceContext);
    }
}

void DeleteGLContext(HGLRC context)
{
    if (context != nullptr)
    {
        SDL_GL_DeleteContext(context);
    }
}

bool HasCurrentContext()
{
    // Asked before the video subsystem starts, SDL answers null.
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GL_GetCurrentContext() != nullptr;
}

}

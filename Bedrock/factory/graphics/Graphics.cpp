#include "factory/graphics/Graphics.h"

#include "runtime/FactoryInterface.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <cstdlib>
#include <iostream>

graphics& graphics::GetInstance()
{
    static graphics instance;
    return instance;
}

void graphics::Resize(int width_, int height_)
{
    // The viewport and the render targets follow once the renderer owns a
    // context.
    width = width_;
    height = height_;
}

bool graphics::FindTextureIndex(const std::string& name, int& index) const
{
    for (const std::map<int, std::string>::value_type& texture : textureNames)
    {
        if (texture.second == name)
        {
            index = texture.first;
            return true;
        }
    }
    return false;
}

void graphics::SwitchCam()
{
    const ComponentMap& components = GetFactory()->GetComponentMap();
    const ComponentMap::const_iterator cameras = components.find("CameraComponent");
    if (cameras == components.end() || cameras->second.empty())
    {
        return;
    }
    sceneCameraID = cameras->second.begin()->first;
}

namespace
{

struct ContextVersion
{
    int major;
    int minor;
    int profile;
};

// Newest first; the last asks for whatever the driver gives.
const ContextVersion CONTEXT_VERSIONS[] =
{
    { 4, 5, SDL_GL_CONTEXT_PROFILE_CORE },
    { 3, 3, SDL_GL_CONTEXT_PROFILE_CORE },
    { 2, 1, 0 },
};

SDL_GLContext CreateContext(HWND window)
{
    for (const ContextVersion& version : CONTEXT_VERSIONS)
    {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, version.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, version.minor);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, version.profile);
        const SDL_GLContext context = SDL_GL_CreateContext(window);
        if (context != nullptr)
        {
            return context;
        }
    }
    std::cerr << "No OpenGL context: " << SDL_GetError() << '\n';
    return nullptr;
}

} // namespace

void graphics::Init()
{
}

bool graphics::SetUp(HWND window_, thread_pool* pool)
{
    window = window_;
    threadPool = pool;
    if (window == nullptr)
    {
        return false;
    }
    context = CreateContext(window);
    if (context == nullptr)
    {
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    // Core profiles need the experimental path to find every function.
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK)
    {
        std::exit(1);
    }
    // glewInit can leave an error from probing the profile.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    return true;
}

void graphics::Render(float)
{
    ++renderCount;
    // No model is queued for background loading, so the loading phase ends
    // with the first frame.
    assetsLoading = false;
    if (context == nullptr)
    {
        return;
    }
    SDL_GL_MakeCurrent(window, context);
    glViewport(0, 0, width, height);
    glClearColor(0.08f, 0.09f, 0.14f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void graphics::Draw()
{
    ++presentCount;
    if (context != nullptr)
    {
        SDL_GL_SwapWindow(window);
    }
}

void graphics::CleanUp()
{
}

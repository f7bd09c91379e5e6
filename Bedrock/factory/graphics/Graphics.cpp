#include "factory/graphics/Graphics.h"

#include "factory/graphics/GLError.h"
#include "platform/GLContext.h"

#include <GL/glew.h>

int renderWidth = 1920;
int renderHeight = 1080;

graphics& graphics::GetInstance()
{
    static graphics instance;
    return instance;
}

graphics::graphics()
{
    quadVertices[0] = MathLib::ZVector2(-1.0f, -1.0f);
    quadVertices[1] = MathLib::ZVector2(1.0f, -1.0f);
    quadVertices[2] = MathLib::ZVector2(-1.0f, 1.0f);
    quadVertices[3] = MathLib::ZVector2(1.0f, 1.0f);
    loadedTextureFiles.max_load_factor(1.0f);
    loadedTextureFiles.rehash(8);
}

bool graphics::HasContext() const
{
    return !contexts.empty();
}

void graphics::Init()
{
}

void graphics::Render(float)
{
    ++renderCount;
    if (followSceneCamera)
    {
        SwitchCam();
    }
    UpdateLoadQueue();
    if (!HasContext())
    {
        // Without a context the camera still moves and batches still go.
        UpdateViewProjection();
        ClearLines();
        return;
    }
    platform::MakeCurrent(deviceContexts.front(), contexts.front());
    CHECK_GL_ERROR();
    UpdateViewProjection();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glClearColor(0.08f, 0.09f, 0.14f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    DrawLineBatches();
}

void graphics::Draw()
{
    ++presentCount;
    if (HasContext())
    {
        platform::SwapBuffers(deviceContexts.front());
    }
}

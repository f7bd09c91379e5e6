/*
 * Holds the renderer's single instance, its start-up state and the present that ends a frame.
 */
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
    // Bottom left, bottom right, top left, top right: the order DrawQuad's strip needs to cover
    // the screen.
    quadVertices[0] = MathLib::ZVector2(-1.0f, -1.0f);
    quadVertices[1] = MathLib::ZVector2(1.0f, -1.0f);
    quadVertices[2] = MathLib::ZVector2(-1.0f, 1.0f);
    quadVertices[3] = MathLib::ZVector2(1.0f, 1.0f);
    // FXAA keeps the texel size of the start-up render size.
    inverseRenderSize = MathLib::ZVector3(1.0f / static_cast<float>(renderWidth),
                                          1.0f / static_cast<float>(renderHeight), 0.0f);
    // Headless frames fill these as set-up would.
    lights.assign(static_cast<size_t>(maxLights), LightRecord());
    // The size matches the slot limit DrawObject checks before it writes an entry.
    transparentList.assign(500, TransparentEntry());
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

void graphics::Draw()
{
    // Skips one present only, and leaves presentCount alone for it.
    if (presentHeld)
    {
        presentHeld = false;
        return;
    }
    ++presentCount;
    if (HasContext())
    {
        platform::SwapBuffers(deviceContexts.front());
    }
}

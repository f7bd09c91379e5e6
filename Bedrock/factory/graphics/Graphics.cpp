#include "factory/graphics/Graphics.h"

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

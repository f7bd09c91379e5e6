/*
 * Keeps one table that ties a button texture to a render size, with the row index as the common
 * key. RowOfTexture and RowOfSize search it, and Choose compares the wanted row with the
 * remembered one before calling the function it was given. That function does the actual resizing,
 * so Choose itself does not touch the renderer.
 */
#include "ui/ChangeReso.h"

#include "factory/graphics/Graphics.h"
#include "reflection/ClassRegistry.h"

#include <string>

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<ChangeReso>(), true);

struct Resolution
{
    const char* texture;
    int         width;
    int         height;
};

// The position is the index callers pass to Choose, so reordering the rows changes what those
// numbers mean.
const Resolution cResolutions[] = {
    { "highestResBtn", 1920, 1080 },
    { "highResBtn", 1600, 900 },
    { "mediumResBtn", 1280, 720 },
    { "lowResBtn", 640, 480 },
};
const int cRowCount = static_cast<int>(sizeof(cResolutions) / sizeof(cResolutions[0]));

} // namespace

Component* ChangeReso::GetClass()
{
    return new ChangeReso();
}

Component* ChangeReso::Clone()
{
    return new ChangeReso(*this);
}

ChangeReso::~ChangeReso() = default;

// The game renders at its loaded size, not at the first row's: starting
// from the size in force keeps every button working.
void ChangeReso::Start()
{
    // A size of 1600 x 900 gives 1; 800 x 600 gives -1, which equals no row, so each of them can
    // then be chosen.
    resolutionIndex = RowOfSize(renderWidth, renderHeight);
}

bool ChangeReso::Choose(const int row, const Change& change)
{
    if (row < 0 || row >= cRowCount || row == resolutionIndex)
    {
        return false;
    }
    // An empty function is skipped, yet the row is still recorded and true returned.
    if (change)
    {
        change(cResolutions[row].width, cResolutions[row].height);
    }
    resolutionIndex = row;
    return true;
}

int ChangeReso::RowOfTexture(const std::string& base)
{
    for (int row = 0; row < cRowCount; ++row)
    {
        if (base == cResolutions[row].texture)
        {
            return row;
        }
    }
    return -1;
}

int ChangeReso::RowOfSize(const int width, const int height)
{
    for (int row = 0; row < cRowCount; ++row)
    {
        if (cResolutions[row].width == width && cResolutions[row].height == height)
        {
            return row;
        }
    }
    return -1;
}

void ChangeReso::RenderAt(const int width, const int height)
{
    graphics::GetInstance().ChangeResolution(width, height);
}

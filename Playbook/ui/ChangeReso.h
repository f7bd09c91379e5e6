#pragma once

#include "runtime/Monobehaviour.h"

#include <functional>

// The settings panel's render size: the row of the size last chosen, so
// that choosing it again does nothing. The rows, by index: 1920 x 1080,
// 1600 x 900, 1280 x 720, 640 x 480.
class ChangeReso : public Monobehaviour
{
public:
    using Change = std::function<void(int width, int height)>;

    ChangeReso() = default;
    ChangeReso(const ChangeReso& other) = default;

    Component* GetClass() override;
    Component* Clone() override;
               ~ChangeReso() override;

    // The row of the render size in force, -1 when it is none of them.
    void       Start() override;
    // Changes to the row's size unless it is the one in force; whether it
    // changed.
    bool       Choose(int row, const Change& change);

    // The row of the button texture's base name, -1 for none.
    static int RowOfTexture(const std::string& base);
    static int RowOfSize(int width, int height);
    // The renderer's own change of size.
    static void RenderAt(int width, int height);

    int        resolutionIndex = 1;
};

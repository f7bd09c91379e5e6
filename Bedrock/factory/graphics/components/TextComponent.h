#pragma once

#include "runtime/Component.h"

#include "math/Vector4.h"

#include <string>

// What the text manager draws for one text.
class TextData
{
public:
    // Centred on x instead of starting at x.
    bool              centered = false;
    // Stored and saved; nothing draws it.
    bool              glitch = false;
    // -1 the left or bottom edge of the window, 1 the right or top edge.
    float             x = 0.0f;
    float             y = 0.0f;
    float             scale = 1.0f;
    // Wrap width in unscaled pixels; negative keeps one line.
    float             x_wrap = -1.0f;
    std::string       text = "Text";
    // 0 to 255 per channel.
    MathLib::ZVector4 color = MathLib::ZVector4(255.0f, 255.0f, 255.0f, 255.0f);
    std::string       font = "Vanlose_SimpleType.ttf";
};

// A text on the screen, drawn in the 2D pass while enabled.
class TextComponent : public Component
{
public:
    TextComponent();
    TextComponent(const TextComponent& other) = default;

    Component* GetClass() override;
    Component* Clone() override;
    void       AddToImGUIPlusPlus() override;
    // Lists the component with the text manager once, when it has an owner.
    void       Init() override;
               ~TextComponent() override;

    TextData   m_data;
    bool       text_enabled = true;
};

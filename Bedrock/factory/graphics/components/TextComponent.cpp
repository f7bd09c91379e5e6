/*
 * Holds one screen text and keeps its id listed with the text manager, from Init until
 * destruction. The font is the one part of the text data that is not registered as a variable.
 */
#include "factory/graphics/components/TextComponent.h"

#include "factory/graphics/TextManager.h"

TextComponent::TextComponent()
{
    AddVariable("text_enabled", &text_enabled);
    AddVariable("m_data.centered", &m_data.centered);
    AddVariable("m_data.glitch", &m_data.glitch);
    AddVariable("m_data.x_wrap", &m_data.x_wrap);
    AddVariable("m_data.x", &m_data.x);
    AddVariable("m_data.y", &m_data.y);
    AddVariable("m_data.scale", &m_data.scale);
    AddVariable("m_data.text", &m_data.text);
    AddVariable("m_data.color", &m_data.color);
}

Component* TextComponent::GetClass()
{
    return new TextComponent();
}

Component* TextComponent::Clone()
{
    return new TextComponent(*this);
}

void TextComponent::AddToImGUIPlusPlus()
{
}

void TextComponent::Init()
{
    if (owner != nullptr)
    {
        TextManager::AddTextComponentId(componentID);
    }
}

TextComponent::~TextComponent()
{
    // Mirrors the condition in Init: a component without an owner was not listed there, so there
    // is no id to take back.
    if (owner != nullptr)
    {
        TextManager::RemoveTextComponentId(componentID);
    }
}

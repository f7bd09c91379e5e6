#include "factory/graphics/components/SpriteComponent.h"

SpriteComponent::SpriteComponent()
{
    AddVariable("textureName", &textureName);
    AddVariable("sliceX", &sliceX);
    AddVariable("sliceY", &sliceY);
    AddVariable("currentFrame", &currentFrame);
    AddVariable("startFrame", &startFrame);
    AddVariable("endFrame", &endFrame);
    AddVariable("isPlaying", &isPlaying);
    AddVariable("playOnce", &playOnce);
    AddVariable("bounceBack", &bounceBack);
    AddVariable("speed", &speed);
    AddVariable("X", &X);
    AddVariable("Y", &Y);
    AddVariable("color", &color);
    AddVariable("isUI", &isUI);
    AddVariable("billboarded", &billboarded);
    AddVariable("sortOrder", &sortOrder);
    AddVariable("fullScreen", &fullScreen);
    AddVariable("HasMask", &HasMask);
    // Chosen through the component's own panel.
    AddVariable("MaskTexture", &MaskTexture, cHidden);
    AddVariable("MaskPosition", &MaskPosition);
    AddVariable("MaskScale", &MaskScale);
}

Component* SpriteComponent::GetClass()
{
    return new SpriteComponent();
}

Component* SpriteComponent::Clone()
{
    return new SpriteComponent(*this);
}

void SpriteComponent::AddToImGUIPlusPlus()
{
}

SpriteComponent::~SpriteComponent() = default;

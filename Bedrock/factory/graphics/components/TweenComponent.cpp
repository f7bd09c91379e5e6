#include "factory/graphics/components/TweenComponent.h"

TweenComponent::TweenComponent()
{
    AddVariable("startPos", &startPos);
    AddVariable("endPos", &endPos);
    AddVariable("steps", &steps);
    AddVariable("isTweening", &isTweening);
    AddVariable("Sequence", &Sequence);
}

Component* TweenComponent::GetClass()
{
    return new TweenComponent();
}

Component* TweenComponent::Clone()
{
    return new TweenComponent(*this);
}

void TweenComponent::AddToImGUIPlusPlus()
{
}

TweenComponent::~TweenComponent() = default;

#include "factory/graphics/components/CameraComponent.h"

CameraComponent::CameraComponent()
{
    AddVariable("nearPlane", &nearPlane);
    AddVariable("farPlane", &farPlane);
    AddVariable("fovAngle", &fovAngle);
    AddVariable("topPlane", &topPlane);
    AddVariable("bottomPlane", &bottomPlane);
    AddVariable("rightPlane", &rightPlane);
    AddVariable("leftPlane", &leftPlane);
}

Component* CameraComponent::GetClass()
{
    return new CameraComponent();
}

Component* CameraComponent::Clone()
{
    return new CameraComponent(*this);
}

void CameraComponent::AddToImGUIPlusPlus()
{
}

CameraComponent::~CameraComponent() = default;

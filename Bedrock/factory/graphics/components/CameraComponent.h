#pragma once

#include "runtime/Component.h"

#include "physics/Shapes.h"

// A scene camera whose pose the renderer's camera can take.
class CameraComponent : public Component
{
public:
    CameraComponent();
    CameraComponent(const CameraComponent& other) = default;

    Component*   GetClass() override;
    Component*   Clone() override;
    void         AddToImGUIPlusPlus() override;
                 ~CameraComponent() override;

    // The frustum from the owner's pose and the render camera's near-plane
    // rectangle, scaled out to this camera's near and far distances. An
    // owner without a Transform leaves it as it is.
    void         UpdateFrustum();

    float        nearPlane = 0.4f;
    float        farPlane = 1000.0f;
    // Saved and shown; the renderer does not use it.
    float        fovAngle = 80.0f;
    // The edges of the near-plane rectangle.
    float        topPlane = 0.2f;
    float        bottomPlane = -0.2f;
    float        rightPlane = 0.3f;
    float        leftPlane = -0.3f;
    // The camera's world-space frustum.
    FrustumShape frustum;
};

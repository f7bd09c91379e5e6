/*
 * Rebuilds a camera's world-space frustum on request. UpdateFrustum turns the owner's Transform
 * into a view matrix, sends the corners of the normalised screen rectangle through the renderer at
 * this camera's near and far distances, and gives the eight points to the frustum shape. It has to
 * run again after the pose or either distance changes.
 */
#include "factory/graphics/components/CameraComponent.h"

#include "factory/graphics/Graphics.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

using MathLib::ZMatrix4;
using MathLib::ZVector2;
using MathLib::ZVector3;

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

void CameraComponent::UpdateFrustum()
{
    Transform* const transform = owner != nullptr ? owner->GetComponent<Transform>() : nullptr;
    if (transform == nullptr)
    {
        return;
    }
    const ZMatrix4 model = transform->ApplyTRS();
    const ZVector3 eye = transform->m_world_pos;
    ZMatrix4 eyeView;
    // The camera looks along its negative z axis: with an unrotated, unscaled model an eye at (0,
    // 0, 5) gets the target (0, 0, 4).
    eyeView.LookAt(eye, eye - model.Basis3Z(), model.Basis3Y());

    const graphics& renderer = graphics::GetInstance();
    const ZVector2 rectangle[4] = { ZVector2(-1.0f, -1.0f), ZVector2(1.0f, -1.0f), ZVector2(1.0f, 1.0f),
                                    ZVector2(-1.0f, 1.0f) };
    ZVector3 corners[8];
    for (int i = 0; i < 4; ++i)
    {
        // Near corners fill 0 to 3 and far corners 4 to 7 in the same winding, so i and i + 4 end
        // the same side edge: (1, 1) gives corners 2 and 6.
        corners[i] = renderer.Screen2World(rectangle[i], nearPlane, true, eyeView).GetVec3();
        corners[i + 4] = renderer.Screen2World(rectangle[i], farPlane, true, eyeView).GetVec3();
    }
    // The near and far planes pass through the centres of their rectangles.
    const ZVector3 nearCentre = renderer.Screen2World(ZVector2(0.0f, 0.0f), nearPlane, true, eyeView).GetVec3();
    const ZVector3 farCentre = renderer.Screen2World(ZVector2(0.0f, 0.0f), farPlane, true, eyeView).GetVec3();
    frustum.SetFromCorners(corners, eye, eye, nearCentre, farCentre);
}

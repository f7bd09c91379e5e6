/*
 * Derives the view and projection from the renderer's camera, converts points between world and
 * normalized device coordinates, and copies a scene object's pose into the camera. A switch
 * changes only the camera; the stored matrices follow at the next UpdateViewProjection, and
 * World2Screen works from the old ones until then.
 */
#include "factory/graphics/Graphics.h"

#include "factory/graphics/components/CameraComponent.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <iostream>

using MathLib::ZMatrix4;
using MathLib::ZVector2;
using MathLib::ZVector4;

void graphics::UpdateViewProjection()
{
    view.LookAt(camera.Position, camera.Position + camera.Front, camera.Up);
    projection = camera.GetProjectionMatrix();
}

ZVector2 graphics::World2Screen(const ZVector4& point) const
{
    const ZVector4 clip = MathLib::Transform(projection, MathLib::Transform(view, point));
    // The perspective divide needs a point whose clip w is not 0.
    return ZVector2(clip.x / clip.w, clip.y / clip.w);
}

ZVector4 graphics::Screen2World(const ZVector2& ndc, float depth, bool useMatrix, const ZMatrix4& matrix) const
{
    const ZMatrix4 eyeToWorld = (useMatrix ? matrix : view).Inverted();
    const Camera& c = camera;
    // Maps -1 to the left plane and 1 to the right: with planes at -1 and 3, ndc.x = 0 gives 1.
    float x = (c.rightPlane - c.leftPlane) * (ndc.x + 1.0f) / 2.0f + c.leftPlane;
    float y = (c.topPlane - c.bottomPlane) * (ndc.y + 1.0f) / 2.0f + c.bottomPlane;
    float z = -c.nearPlane;
    // A depth of -1 asks for the point on the near plane itself.
    if (depth != -1.0f)
    {
        // Sideways distance grows with depth along a ray from the eye: near 0.5 and depth 10 scale
        // x and y by 20.
        const float scale = depth / c.nearPlane;
        x *= scale;
        y *= scale;
        z = -depth;
    }
    // The eye-space point (x, y, z, 1) as a row vector times the matrix.
    return eyeToWorld.rows[0] * x + eyeToWorld.rows[1] * y + eyeToWorld.rows[2] * z + eyeToWorld.rows[3];
}

void graphics::SwitchCam()
{
    // Set before the lookups, so it holds even when no camera is found.
    followSceneCamera = true;
    const ComponentMap& components = GetFactory()->GetComponentMap();
    const ComponentMap::const_iterator cameras = components.find("CameraComponent");
    if (cameras == components.end() || cameras->second.empty())
    {
        return;
    }
    const CameraComponent* const lens = dynamic_cast<const CameraComponent*>(cameras->second.begin()->second);
    // The pose comes first, so a failure leaves the lens planes untouched as well.
    if (lens == nullptr || !TakeCameraPose(lens->owner))
    {
        return;
    }
    camera.nearPlane = lens->nearPlane;
    camera.farPlane = lens->farPlane;
    camera.topPlane = lens->topPlane;
    camera.bottomPlane = lens->bottomPlane;
    camera.rightPlane = lens->rightPlane;
    camera.leftPlane = lens->leftPlane;
}

void graphics::SwitchCam(GameObject* object)
{
    followSceneCamera = true;
    // Null passes through so that TakeCameraPose reports it. The lens planes are not copied in
    // this overload.
    if (object != nullptr && object->GetComponent<CameraComponent>() == nullptr)
    {
        return;
    }
    TakeCameraPose(object);
}

bool graphics::TakeCameraPose(GameObject* object)
{
    if (object == nullptr)
    {
        std::cerr << "SwitchCam: no camera object; the camera stays as it is\n";
        return false;
    }
    Transform* const transform = object->GetComponent<Transform>();
    if (transform == nullptr)
    {
        std::cerr << "SwitchCam: camera object \"" << object->GetName()
                  << "\" has no Transform; the camera stays as it is\n";
        return false;
    }
    // The position as the last matrix update left it: a moving camera's
    // eye is a frame behind its direction.
    camera.Position = transform->m_world_pos;
    const ZMatrix4 model = transform->ApplyTRS();
    // The camera looks down its object's negative z axis.
    camera.Front = -model.Basis3Z();
    camera.Up = model.Basis3Y();
    return true;
}

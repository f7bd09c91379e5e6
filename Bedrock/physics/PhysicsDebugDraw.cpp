/*
 * Turns the listed colliders and the scene camera's frustum into coloured lines for the renderer,
 * for as long as drawing is switched on. DebugDraw gathers shapes in the shared DebugShapeList,
 * hands their lines to the renderer and then empties the list, so a shape must be added before
 * that hand-over to show in the same call. DrawColliders fills the list from one collider list at
 * a time. ToggleKeyPressed decides when the switch flips and remembers the input frame it last
 * acted in.
 */
#include "physics/PhysicsSystem.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/CameraComponent.h"
#include "physics/BoxCollider.h"
#include "physics/CapsuleCollider.h"
#include "physics/DebugShape.h"
#include "physics/MeshCollider.h"
#include "physics/SphereCollider.h"
#include "platform/InputManager.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"

using MathLib::ZVector3;
using MathLib::ZVector4;

bool debugDrawOn = false;

namespace
{

const float cShapeAlpha = 200.0f;

// The scene camera with the lowest component id, if any.
CameraComponent* FirstCamera()
{
    ComponentMap& store = GetFactory()->GetComponentMap();
    const ComponentMap::iterator group = store.find("CameraComponent");
    if (group == store.end())
    {
        return nullptr;
    }
    // The cast skips an entry that is not a camera; an empty group ends in null, and DebugDraw
    // then leaves the frustum out.
    for (const ComponentGroup::value_type& entry : group->second)
    {
        if (CameraComponent* const camera = dynamic_cast<CameraComponent*>(entry.second))
        {
            return camera;
        }
    }
    return nullptr;
}

} // namespace

void PhysicsSystem::DebugDraw()
{
    if (!debugDrawOn)
    {
        // The press that switches drawing on draws nothing itself; the first shapes come with the
        // next call.
        if (ToggleKeyPressed())
        {
            debugDrawOn = true;
        }
        return;
    }
    DebugShapeList& list = DebugShapeList::GetInstance();
    if (CameraComponent* const camera = FirstCamera())
    {
        camera->UpdateFrustum();
        list.AddFrustum(camera->frustum).Color(ZVector4(ZVector3::Magenta, cShapeAlpha));
    }
    DrawColliders(colliderList);
    DrawColliders(playerOnlyList);

    graphics& renderer = graphics::GetInstance();
    for (const DebugShape& shape : list.shapes)
    {
        renderer.AddLines(shape.lines, MathLib::ZMatrix4::cIdentity, shape.color);
    }
    // The list is a singleton and outlives this call, so without this the next call would submit
    // the same shapes again.
    list.Clear();

    if (ToggleKeyPressed())
    {
        // The lines of this very call have gone to the renderer already, so switching off has to
        // clear them there too.
        renderer.ClearLines();
        debugDrawOn = false;
        list.Clear();
    }
}

// The shape of the owner's collider of the collider's kind, red while it
// collides; capsules always caramel. "toDraw" is not consulted.
void PhysicsSystem::DrawColliders(const std::vector<Collider*>& list)
{
    DebugShapeList& shapes = DebugShapeList::GetInstance();
    for (Collider* const collider : list)
    {
        // A slot is null when its collider left, or the list was cleared, during detection.
        if (collider == nullptr || collider->owner == nullptr)
        {
            continue;
        }
        GameObject& owner = *collider->owner;
        const ZVector4 colour(collider->colliding ? ZVector3::Red : ZVector3::Green, cShapeAlpha);
        switch (collider->colliderType)
        {
        case 0:
            if (BoxCollider* const box = owner.GetComponent<BoxCollider>())
            {
                shapes.AddBox(box->m_box).Color(colour);
            }
            break;
        case 1:
            if (SphereCollider* const sphere = owner.GetComponent<SphereCollider>())
            {
                shapes.AddSphere(sphere->m_sphere).Color(colour);
            }
            break;
        case 2:
            if (MeshCollider* const mesh = owner.GetComponent<MeshCollider>())
            {
                shapes.AddBox(mesh->bc).Color(colour);
            }
            break;
        case 3:
            if (CapsuleCollider* const capsule = owner.GetComponent<CapsuleCollider>())
            {
                shapes.AddCapsule(capsule->c).Color(ZVector4(ZVector3::Caramel, cShapeAlpha));
            }
            break;
        default:
            break;
        }
    }
}

// The frame may draw more than once (the editor's pause, the first playing
// frame): a press counts in the first call of its input frame only.
bool PhysicsSystem::ToggleKeyPressed()
{
    if (inputManager == nullptr || !inputManager->GetKey("ctrl") || !inputManager->GetKeyDown("q"))
    {
        return false;
    }
    const unsigned long long frame = inputManager->UpdateCount();
    // With the count at 7, the first call stores 7 and returns true, and a second call at 7
    // returns false. The flag is needed because toggleFrame starts at 0, which would otherwise
    // swallow a press at count 0.
    if (toggleHandled && toggleFrame == frame)
    {
        return false;
    }
    toggleHandled = true;
    toggleFrame = frame;
    return true;
}

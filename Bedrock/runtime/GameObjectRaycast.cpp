#include "runtime/GameObject.h"

#include "physics/BoxCollider.h"
#include "physics/Shapes.h"
#include "physics/SphereCollider.h"
#include "runtime/FactoryInterface.h"
#include "runtime/Transform.h"

#include <algorithm>

using MathLib::ZVector3;

namespace
{

bool HasTag(const std::vector<std::string>& tags, const std::string& tag)
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The squared distance from the origin to the near side of a sphere of the
// given radius around the centre, along the line to the centre.
float NearSideDistanceSq(const ZVector3& origin, const ZVector3& centre, float radius)
{
    const ZVector3 towards = centre - origin;
    const ZVector3 unit = towards / towards.Length();
    return (towards - unit * radius).LengthSq();
}

// A sphere behind the origin, or one the line passes by, is missed.
bool RayHitsSphere(const ZVector3& origin, const ZVector3& direction, const Sphere& sphere)
{
    const ZVector3 m = origin - sphere.mCenter;
    const float b = m.Dot(direction);
    const float c = m.Dot(m) - sphere.mRadius * sphere.mRadius;
    if (b > 0.0f && c > 0.0f)
    {
        return false;
    }
    return b * b - c >= 0.0f;
}

float ShortestAxis(const OBB& box)
{
    return std::min({ box.u[0].Length(), box.u[1].Length(), box.u[2].Length() });
}

// tags null: every other family, world positions and the Transform's box;
// tags given: only those tags, own family included, local positions and the
// box collider's own box.
GameObjectHolder CastRay(const GameObject& caster, const ZVector3& origin, const ZVector3& direction,
                         float maxDistance, const std::vector<std::string>* tags)
{
    Interface::FactoryInterface* const factory = GetFactory();
    GameObjectHolder result;
    float best = maxDistance * maxDistance;
    for (const GameObjectMap::value_type& group : factory->GetGameObjectMap())
    {
        for (const GameObjectGroup::value_type& filed : group.second)
        {
            GameObject* const object = filed.second;
            GameObject** const entry = factory->GetGameObjectHandleByID(filed.first);
            if (object == nullptr || entry == nullptr || *entry == nullptr || filed.first == caster.id)
            {
                continue;
            }
            if (tags == nullptr ? object->familyID == caster.familyID : !HasTag(*tags, object->tag))
            {
                continue;
            }
            Transform* const transform = object->GetComponent<Transform>();
            if (transform == nullptr)
            {
                continue;
            }
            // An object with both colliders is tested as a sphere.
            SphereCollider* const sphere = object->GetComponent<SphereCollider>();
            BoxCollider* const box = sphere == nullptr ? object->GetComponent<BoxCollider>() : nullptr;
            if (sphere == nullptr && box == nullptr)
            {
                continue;
            }
            const ZVector3 position = tags == nullptr ? transform->m_world_pos : transform->m_position;
            const float radius = sphere != nullptr ? sphere->m_sphere.mRadius : ShortestAxis(box->m_box);
            const float distanceSq = NearSideDistanceSq(origin, position, radius);
            if (!(distanceSq < best))
            {
                continue;
            }
            transform->ApplyTRS();
            float along = 0.0f;
            const bool hit = sphere != nullptr
                                 ? RayHitsSphere(origin, direction, sphere->m_sphere)
                                 : RayObb(origin, direction, tags == nullptr ? transform->m_box : box->m_box, along);
            if (hit)
            {
                result = entry;
                best = distanceSq;
            }
        }
    }
    return result;
}

} // namespace

GameObjectHolder GameObject::Raycast(ZVector3 origin, ZVector3 direction, float maxDistance)
{
    return CastRay(*this, origin, direction, maxDistance, nullptr);
}

GameObjectHolder GameObject::Raycast(ZVector3 origin, ZVector3 direction, float maxDistance,
                                     std::vector<std::string> tags)
{
    return CastRay(*this, origin, direction, maxDistance, &tags);
}

/*
 * Each contact is checked on both sides for an object tagged "Boss", and the one found is kept as
 * a handle with its transform for other code to read.
 */
#include "player/BeamCol.h"

#include "physics/Collision.h"
#include "reflection/ClassRegistry.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<BeamCol>(), true);

} // namespace

Component* BeamCol::GetClass()
{
    return new BeamCol();
}

Component* BeamCol::Clone()
{
    return new BeamCol(*this);
}

BeamCol::~BeamCol() = default;

void BeamCol::OnCollisionEnter(Collision collision)
{
    // Side B is tried only when side A is no boss, so A wins if both are.
    if (!Remember(collision.transformA))
    {
        Remember(collision.transformB);
    }
}

// True when that side is a boss, remembered now or before.
bool BeamCol::Remember(Transform* const side)
{
    GameObject* const object = side != nullptr ? side->owner : nullptr;
    if (object == nullptr || object->tag != "Boss")
    {
        return false;
    }
    // Repeated contact with the same boss changes nothing.
    if (hitBoss == nullptr || hitBoss->id != object->id)
    {
        hitBoss = GetFactory()->GetGameObjectHandleByID(object->id);
        bossTransform = side;
    }
    return true;
}

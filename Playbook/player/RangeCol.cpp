/*
 * Latches onto the first suitable object that touches its owner and records it as a raw pointer, a
 * handle and a Transform. Once latched is set, by a contact here or by other code, later contacts
 * change nothing.
 */
#include "player/RangeCol.h"

#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<RangeCol>(), true);

} // namespace

Component* RangeCol::GetClass()
{
    return new RangeCol();
}

Component* RangeCol::Clone()
{
    return new RangeCol(*this);
}

RangeCol::~RangeCol() = default;

// Only the first object of the contact is considered.
void RangeCol::OnCollisionEnter(Collision collision)
{
    GameObject* const other = collision.transformA != nullptr ? collision.transformA->owner : nullptr;
    if (latched || other == nullptr || other == owner ||
        !(other->tag == "Enemy" || other->tag == "Boss" || other->tag == "ClawHP"))
    {
        return;
    }
    latched = true;
    target = other;
    targetHandle = GetFactory()->GetGameObjectHandleByID(other->id);
    targetTransform = other->GetComponent<Transform>();
    targetIsBoss = other->tag == "Boss";
}

bool RangeCol::TargetGiven() const
{
    // The pointer is not cleared when the object goes, so this stays true while TargetTransform
    // turns null; together they tell a lost target from none.
    return target != nullptr;
}

Transform* RangeCol::TargetTransform() const
{
    return ComponentOf<Transform>(targetHandle);
}

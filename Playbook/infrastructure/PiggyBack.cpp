/*
 * Copies another object's world position to the owner each frame and can then turn the owner
 * towards a target. Update applies its sources in a fixed order, the named object first and the
 * held one second, so the later one wins. Objects known by name are looked up on every Update, and
 * a failed lookup skips just its own step.
 */
#include "infrastructure/PiggyBack.h"

#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<PiggyBack>(), true);

Transform* TransformNamed(const std::string& name)
{
    GameObject* const object = GetFactory()->FindGameObject(name);
    return ComponentOf<Transform>(object);
}

} // namespace

PiggyBack::PiggyBack()
{
    Reflect();
}

PiggyBack::PiggyBack(const PiggyBack& other)
    : Monobehaviour(other)
    , objToFollow(other.objToFollow)
    , objToLookAt(other.objToLookAt)
    , followHolder(other.followHolder)
    , lookAt(other.lookAt)
    , flip(other.flip)
    , followHolderActive(other.followHolderActive)
{
    Reflect();
}

void PiggyBack::Reflect()
{
    AddVariable("objToFollow", &objToFollow);
    AddVariable("objToLookAt", &objToLookAt);
    AddVariable("lookAt", &lookAt);
    AddVariable("flip", &flip);
}

Component* PiggyBack::GetClass()
{
    return new PiggyBack();
}

Component* PiggyBack::Clone()
{
    return new PiggyBack(*this);
}

PiggyBack::~PiggyBack() = default;

void PiggyBack::Update()
{
    Transform* const transform = owner->GetComponent<Transform>();
    if (transform == nullptr)
    {
        return;
    }
    // If nothing is found under the name, the owner keeps its present position.
    if (const Transform* const followed = TransformNamed(objToFollow))
    {
        transform->m_position = followed->m_world_pos;
    }
    // Needs both the flag and a handle. When it applies, it overwrites the position taken from the
    // named object above.
    if (followHolderActive && followHolder != nullptr)
    {
        if (const Transform* const followed = (*followHolder)->GetComponent<Transform>())
        {
            transform->m_position = followed->m_world_pos;
        }
    }
    // Comes last, once the owner's position for this frame is settled.
    if (lookAt)
    {
        GameObject* const target = GetFactory()->FindGameObject(objToLookAt);
        if (target != nullptr)
        {
            transform->LookAt(target, flip, MathLib::ZVector3(0.0f, 1.0f, 0.0f));
        }
    }
}

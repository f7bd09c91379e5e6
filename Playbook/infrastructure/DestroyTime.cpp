/*
 * Removes its object after a delay run as a coroutine. Start launches DestroyRoutine and, if
 * asked, detaches the object from its parent; the routine then waits, optionally silences the
 * emitters and waits again, and finally destroys the owner. The coroutine is bound to that same
 * owner, so it ends with the object if something else destroys it first.
 */
#include "infrastructure/DestroyTime.h"

#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "infrastructure/Coroutines.h"
#include "infrastructure/Missing.h"
#include "infrastructure/PiggyBack.h"
#include "reflection/ClassRegistry.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

namespace
{

// The comma expression registers the type during static initialisation and then gives the constant
// its value.
[[maybe_unused]] const bool cRegistered = (RegisterComponentType<DestroyTime>(), true);

// An emit interval no emitter reaches: emission stops.
const float cStoppedEmitRate = 99999.0f;

void StopEmitter(GameObject* object)
{
    ParticleEmitterComponent* const emitter = object->GetComponent<ParticleEmitterComponent>();
    if (emitter != nullptr)
    {
        emitter->EmitRate = cStoppedEmitRate;
    }
}

} // namespace

DestroyTime::DestroyTime()
{
    Reflect();
}

DestroyTime::DestroyTime(const DestroyTime& other)
    : Monobehaviour(other)
    , TimeToDestroy(other.TimeToDestroy)
    , partDelayTime(other.partDelayTime)
    , particleDelay(other.particleDelay)
    , autoUnparent(other.autoUnparent)
    , particleChildren(other.particleChildren)
{
    Reflect();
}

void DestroyTime::Reflect()
{
    // The address of this instance's field is registered, which is why the copy constructor must
    // call Reflect again.
    AddVariable("TimeToDestroy", &TimeToDestroy);
    AddVariable("partDelayTime", &partDelayTime);
    AddVariable("particleDelay", &particleDelay);
    AddVariable("autoUnparent", &autoUnparent);
}

Component* DestroyTime::GetClass()
{
    return new DestroyTime();
}

Component* DestroyTime::Clone()
{
    return new DestroyTime(*this);
}

DestroyTime::~DestroyTime() = default;

void DestroyTime::Start()
{
    StartCoroutine(DestroyRoutine(), owner);
    if (autoUnparent)
    {
        LeaveParent();
    }
}

void DestroyTime::LeaveParent()
{
    // Fetched before RemoveParent, because the follow handle and the parent's Transform are still
    // needed from it.
    GameObject* const parent = owner->GetParent();
    if (parent == nullptr)
    {
        return;
    }
    PiggyBack* const follower = owner->GetComponent<PiggyBack>();
    if (follower != nullptr)
    {
        follower->followHolder = GetFactory()->GetGameObjectHandleByID(parent->id);
        follower->followHolderActive = true;
    }
    owner->RemoveParent();
    Transform* const transform = owner->GetComponent<Transform>();
    Transform* const parentTransform = parent->GetComponent<Transform>();
    if (transform == nullptr || parentTransform == nullptr)
    {
        ReportMissing("DestroyTime", "Transform to keep the place of \"" + owner->name + "\"");
        return;
    }
    transform->m_position = parentTransform->m_world_pos;
}

ZEnum<void> DestroyTime::DestroyRoutine()
{
    // With TimeToDestroy 2 and partDelayTime 0.5 the emitters stop at 2 s and the object goes at
    // 2.5 s, leaving particles already emitted half a second to fade.
    if (particleDelay)
    {
        // A cloned component arrives with the handles of the one it was copied from, so they are
        // dropped before the owner's present children are listed.
        particleChildren.clear();
        for (GameObject* const child : owner->GetChildren())
        {
            if (child != nullptr)
            {
                particleChildren.push_back(GetFactory()->GetGameObjectHandleByID(child->id));
            }
        }
        co_yield WaitSeconds(TimeToDestroy);
        for (const GameObjectHolder& child : particleChildren)
        {
            if (child != nullptr)
            {
                StopEmitter(*child);
            }
        }
        StopEmitter(owner);
        co_yield WaitSeconds(partDelayTime);
    }
    else
    {
        co_yield WaitSeconds(TimeToDestroy);
    }
    owner->Destroy();
}

/*
 * Multiplies its object's scale by a fixed factor each frame up to a limit, and destroys the
 * object when its time is up. The two are independent: an object may stop growing long before it
 * is destroyed.
 */
#include "enemies/BH_ScalingBehaviour.h"

#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<BH_ScalingBehaviour>(), true);

} // namespace

BH_ScalingBehaviour::BH_ScalingBehaviour()
{
    Reflect();
}

BH_ScalingBehaviour::BH_ScalingBehaviour(const BH_ScalingBehaviour& other)
    : Monobehaviour(other)
    , scalingRate(other.scalingRate)
    , duration(other.duration)
    , maxScale(other.maxScale)
    , elapsed(other.elapsed)
{
    Reflect();
}

void BH_ScalingBehaviour::Reflect()
{
    AddVariable("scalingRate", &scalingRate);
    AddVariable("duration", &duration);
    AddVariable("maxScale", &maxScale);
}

Component* BH_ScalingBehaviour::GetClass()
{
    return new BH_ScalingBehaviour();
}

Component* BH_ScalingBehaviour::Clone()
{
    return new BH_ScalingBehaviour(*this);
}

BH_ScalingBehaviour::~BH_ScalingBehaviour() = default;

void BH_ScalingBehaviour::Start()
{
    elapsed = 0.0f;
}

// The factor goes on once per frame, not by the step.
void BH_ScalingBehaviour::Update()
{
    elapsed += ZTime::GetInstance().deltaTime;
    Transform* const transform = ComponentOf<Transform>(owner);
    // The limit is tested before the multiplication, so the final scale can exceed it: from 1 with
    // rate 1.1 and limit 2, the eighth step goes from about 1.95 to 2.14 and is the last. A rate
    // of 0 means no scaling, and would otherwise collapse the object to nothing.
    if (transform != nullptr && scalingRate != 0.0f && maxScale > transform->m_scale.x)
    {
        transform->m_scale *= scalingRate;
    }
    if (duration > 0.0f && elapsed >= duration)
    {
        owner->Destroy();
    }
}

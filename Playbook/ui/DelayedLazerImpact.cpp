#include "ui/DelayedLazerImpact.h"

#include "reflection/ClassRegistry.h"
#include "runtime/GameObject.h"
#include "runtime/ZTime.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<DelayedLazerImpact>(), true);

} // namespace

Component* DelayedLazerImpact::GetClass()
{
    return new DelayedLazerImpact();
}

Component* DelayedLazerImpact::Clone()
{
    return new DelayedLazerImpact(*this);
}

DelayedLazerImpact::~DelayedLazerImpact() = default;

void DelayedLazerImpact::Update()
{
    timer += ZTime::GetInstance().deltaTime;
    if (timer > delay)
    {
        owner->Destroy();
    }
}

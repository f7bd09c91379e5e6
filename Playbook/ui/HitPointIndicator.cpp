#include "ui/HitPointIndicator.h"

#include "reflection/ClassRegistry.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<HitPointIndicator>(), true);

} // namespace

Component* HitPointIndicator::GetClass()
{
    return new HitPointIndicator();
}

Component* HitPointIndicator::Clone()
{
    return new HitPointIndicator(*this);
}

HitPointIndicator::~HitPointIndicator() = default;

void HitPointIndicator::AddTarget(const GameObjectHolder target)
{
    watched.push_back(target);
}

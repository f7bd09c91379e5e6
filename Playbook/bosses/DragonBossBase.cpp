/*
 * Registers a component type, creates and copies it, and leaves both hit handlers empty, so a hit
 * does nothing here.
 */
#include "bosses/DragonBossBase.h"

#include "reflection/ClassRegistry.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<DragonBossBase>(), true);

} // namespace

Component* DragonBossBase::GetClass()
{
    return new DragonBossBase();
}

Component* DragonBossBase::Clone()
{
    return new DragonBossBase(*this);
}

DragonBossBase::~DragonBossBase() = default;

void DragonBossBase::OnHit()
{
}

void DragonBossBase::OnShieldHit()
{
}

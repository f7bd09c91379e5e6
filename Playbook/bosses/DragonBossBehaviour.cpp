/*
 * Registers the top-down stage as a component type and makes fresh or copied instances; it adds no
 * state of its own.
 */
#include "bosses/DragonBossBehaviour.h"

#include "reflection/ClassRegistry.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<DragonBossBehaviour>(), true);

} // namespace

Component* DragonBossBehaviour::GetClass()
{
    return new DragonBossBehaviour();
}

Component* DragonBossBehaviour::Clone()
{
    return new DragonBossBehaviour(*this);
}

DragonBossBehaviour::~DragonBossBehaviour() = default;

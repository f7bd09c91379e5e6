#include "reflection/SharedRegistrations.h"

#include "factory/graphics/components/JointComponent.h"
#include "factory/graphics/components/TrailRenderer.h"
#include "platform/AudioSource.h"

namespace
{

// The engine's start-up registrations, in the order they run, before those of
// the behaviours library and of the program. The six core classes follow when
// RegisterCoreComponents is first called.
bool RegisterEngineComponents()
{
    RegisterComponentType<AudioSource>();
    RegisterComponentType<TrailRenderer>();
    RegisterComponentType<JointComponent>();
    RegisterSharedEngineClasses();
    return true;
}

[[maybe_unused]] const bool cEngineComponentsRegistered = RegisterEngineComponents();

} // namespace

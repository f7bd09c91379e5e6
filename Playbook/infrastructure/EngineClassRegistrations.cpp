#include "reflection/SharedRegistrations.h"

#include "factory/graphics/components/TrailRenderer.h"

namespace
{

// The engine classes this library registers as well.
bool RegisterEngineClasses()
{
    RegisterComponentType<TrailRenderer>();
    RegisterSharedEngineClasses();
    return true;
}

[[maybe_unused]] const bool cEngineClassesRegistered = RegisterEngineClasses();

} // namespace

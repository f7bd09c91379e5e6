/*
 * Registers two empty component types and supplies their creation and copying, so that objects can
 * carry them by name.
 */
#include "player/MissleMarkers.h"

#include "reflection/ClassRegistry.h"

namespace
{

[[maybe_unused]] const bool cPingRegistered = (RegisterComponentType<MisslePing>(), true);
[[maybe_unused]] const bool cLockOnRegistered = (RegisterComponentType<MissleLockOn>(), true);

} // namespace

Component* MisslePing::GetClass()
{
    return new MisslePing();
}

Component* MisslePing::Clone()
{
    // The implicit copy constructor is enough here, as the class adds no fields to register.
    return new MisslePing(*this);
}

MisslePing::~MisslePing() = default;

Component* MissleLockOn::GetClass()
{
    return new MissleLockOn();
}

Component* MissleLockOn::Clone()
{
    return new MissleLockOn(*this);
}

MissleLockOn::~MissleLockOn() = default;

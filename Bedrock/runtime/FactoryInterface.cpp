#include "runtime/FactoryInterface.h"

#include "math/FreeListAllocator.h"

namespace Interface
{

FactoryInterface::~FactoryInterface() = default;

// Out of line on purpose: every binary must reach this one map, never a copy
// of its own.
ClassDataMap& FactoryInterface::GetClassDataMap()
{
    static ClassDataMap registry;
    return registry;
}

FreeListAllocator& FactoryInterface::GetAllocator(int)
{
    return GetGlobalAllocator();
}

} // namespace Interface

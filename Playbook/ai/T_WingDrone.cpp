#include "ai/T_WingDrone.h"

#include "reflection/ClassRegistry.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<T_WingDrone>(), true);

} // namespace

Component* T_WingDrone::GetClass()
{
    return new T_WingDrone();
}

Component* T_WingDrone::Clone()
{
    return new T_WingDrone(*this);
}

T_WingDrone::~T_WingDrone() = default;

void T_WingDrone::Start()
{
}

void T_WingDrone::Update()
{
    if (treeEnabled)
    {
        TickRoot();
    }
}

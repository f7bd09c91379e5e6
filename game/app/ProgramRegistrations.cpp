#include "app/ProgramRegistrations.h"

#include "ai/BehaviourTree.h"
#include "reflection/ClassRegistry.h"

void RegisterProgramClasses()
{
    RegisterComponentType<T_Fighter>();
    RegisterComponentType<T_FighterMissile>();
    RegisterComponentType<T_WingDrone>();
}

namespace
{

[[maybe_unused]] const bool cProgramClassesRegistered = (RegisterProgramClasses(), true);

} // namespace

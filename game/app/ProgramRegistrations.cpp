/*
 * Registers three component types while the program's statics are built.
 */
#include "app/ProgramRegistrations.h"

#include "ai/T_Fighter.h"
#include "ai/T_FighterMissile.h"
#include "ai/T_Test.h"
#include "ai/T_WingDrone.h"
#include "reflection/ClassRegistry.h"

void RegisterProgramClasses()
{
    RegisterComponentType<T_Fighter>();
    RegisterComponentType<T_FighterMissile>();
    RegisterComponentType<T_WingDrone>();
}

namespace
{

// The comma expression drops the void call's result and yields true to initialise the constant.
[[maybe_unused]] const bool cProgramClassesRegistered = (RegisterProgramClasses(), true);

} // namespace

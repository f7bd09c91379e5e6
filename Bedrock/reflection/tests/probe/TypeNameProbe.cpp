/*
 * Calls the reflection templates from inside the probe library, so the table, the registration and
 * the typed read use this library's own instances.
 */
#include "reflection/tests/probe/TypeNameProbe.h"

std::vector<TypeWordCase> ProbeTypeWordTable()
{
    return ComputeTypeWordTable();
}

void ProbeAssign(VarPair& slot, MathLib::ZVector3* member)
{
    AssignVariable(slot, std::pair<std::string, MathLib::ZVector3*>(VariableTypeWord<MathLib::ZVector3>(), member));
}

MathLib::ZVector3* ProbeRead(const VarEntry& entry)
{
    return AnyCastOrNew<MathLib::ZVector3>(&entry);
}

#pragma once

#include "reflection/ReflectedVariable.h"
#include "reflection/tests/probe/TypeWordTable.h"

#include "math/Vector3.h"

#include <vector>

#define PROBE_API __attribute__((visibility("default")))

// The word table as the probe library computes it.
PROBE_API std::vector<TypeWordCase> ProbeTypeWordTable();

// Registration and typed access done by the probe's own instances, as a
// behaviours library does for the entries the engine reads.
PROBE_API void               ProbeAssign(VarPair& slot, MathLib::ZVector3* member);
PROBE_API MathLib::ZVector3* ProbeRead(const VarEntry& entry);

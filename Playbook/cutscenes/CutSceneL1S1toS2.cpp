/*
 * Registers the cutscene component and supplies new and copied instances of it; the class adds no
 * per-frame behaviour of its own.
 */
#include "cutscenes/CutSceneL1S1toS2.h"

#include "reflection/ClassRegistry.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<CutSceneL1S1toS2>(), true);

} // namespace

Component* CutSceneL1S1toS2::GetClass()
{
    return new CutSceneL1S1toS2();
}

Component* CutSceneL1S1toS2::Clone()
{
    return new CutSceneL1S1toS2(*this);
}

CutSceneL1S1toS2::~CutSceneL1S1toS2() = default;

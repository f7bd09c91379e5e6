#include "ui/LVL1S2BGM.h"

#include "reflection/ClassRegistry.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<LVL1S2BGM>(), true);

} // namespace

Component* LVL1S2BGM::GetClass()
{
    return new LVL1S2BGM();
}

Component* LVL1S2BGM::Clone()
{
    return new LVL1S2BGM(*this);
}

LVL1S2BGM::~LVL1S2BGM() = default;

void LVL1S2BGM::PlayFinalTrack()
{
    finalPlaying = true;
}

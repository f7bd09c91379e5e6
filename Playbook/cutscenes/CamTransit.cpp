#include "cutscenes/CamTransit.h"

#include "reflection/ClassRegistry.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<CamTransit>(), true);

} // namespace

Component* CamTransit::GetClass()
{
    return new CamTransit();
}

Component* CamTransit::Clone()
{
    return new CamTransit(*this);
}

CamTransit::~CamTransit() = default;

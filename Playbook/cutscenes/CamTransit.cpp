#include "cutscenes/CamTransit.h"

#include "reflection/ClassRegistry.h"

#include <utility>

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

void CamTransit::StartTransit(const int newMode, const int newSide, CamTransitConfig settings, bool)
{
    if (inTransit)
    {
        return;
    }
    mode = newMode;
    side = newSide;
    config = std::move(settings);
}

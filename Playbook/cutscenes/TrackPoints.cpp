/*
 * Registers the track point type and exposes its num as a variable, in the copy as well as the
 * original, for Mgr to order the camera's track by.
 */
#include "cutscenes/TrackPoints.h"

#include "reflection/ClassRegistry.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<TrackPoints>(), true);

} // namespace

TrackPoints::TrackPoints()
{
    Reflect();
}

TrackPoints::TrackPoints(const TrackPoints& other)
    : Monobehaviour(other)
    , num(other.num)
{
    Reflect();
}

void TrackPoints::Reflect()
{
    AddVariable("num", &num);
}

Component* TrackPoints::GetClass()
{
    return new TrackPoints();
}

Component* TrackPoints::Clone()
{
    return new TrackPoints(*this);
}

TrackPoints::~TrackPoints() = default;

/*
 * Turns a view direction into three perpendicular unit axes and stores them on the component for
 * others to read. SetLookAt is static and writes to the instance it is given, so whoever moves the
 * camera also publishes its view.
 */
#include "cutscenes/CamAxis.h"

#include "reflection/ClassRegistry.h"

#include <cmath>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<CamAxis>(), true);

} // namespace

CamAxis::CamAxis()
{
    Reflect();
}

CamAxis::CamAxis(const CamAxis& other)
    : Monobehaviour(other)
    , endVecLookAt(other.endVecLookAt)
    , endVecLookAt_X(other.endVecLookAt_X)
    , endVecLookAt_Y(other.endVecLookAt_Y)
{
    Reflect();
}

void CamAxis::Reflect()
{
    AddVariable("endVecLookAt", &endVecLookAt);
    AddVariable("endVecLookAt_X", &endVecLookAt_X);
    AddVariable("endVecLookAt_Y", &endVecLookAt_Y);
}

Component* CamAxis::GetClass()
{
    return new CamAxis();
}

Component* CamAxis::Clone()
{
    return new CamAxis(*this);
}

CamAxis::~CamAxis() = default;

void CamAxis::SetLookAt(CamAxis& axis, ZVector3 direction)
{
    // No view to take axes from: the readers keep unit axes.
    const float length = direction.Length();
    if (!std::isfinite(length) || length == 0.0f)
    {
        return;
    }
    direction = direction / length;
    // An up vector parallel to the view would make the cross product zero and leave no sideways
    // axis.
    const bool vertical = direction == ZVector3(0.0f, -1.0f, 0.0f) || direction == ZVector3(0.0f, 1.0f, 0.0f);
    const ZVector3 up = vertical ? ZVector3(0.0f, 0.0f, -1.0f) : ZVector3(0.0f, 1.0f, 0.0f);
    axis.endVecLookAt = direction;
    // X has to come first, since Y is built from it. A view along (0, 0, -1) gives X = (1, 0, 0)
    // and Y = (0, 1, 0); straight down gives Y = (0, 0, -1).
    axis.endVecLookAt_X = direction.Cross(up).Normalized();
    axis.endVecLookAt_Y = axis.endVecLookAt_X.Cross(direction).Normalized();
}

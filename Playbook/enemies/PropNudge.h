#pragma once

#include "math/Vector3.h"

// One fixed step of a scripted prop back toward its rest value: down only
// when at least a step above, then up when below, so it settles within one
// step above the target.
inline float Nudge(float value, const float target, const float step)
{
    if (value > target)
    {
        value -= step;
    }
    if (target > value)
    {
        value += step;
    }
    return value;
}

// The tilts (Transform "m_rotationAxis") nudged in the order z, y, x.
inline void NudgeTilt(MathLib::ZVector3& tilt, const MathLib::ZVector3& rest, const float stepZ, const float stepY,
                      const float stepX)
{
    tilt.z = Nudge(tilt.z, rest.z, stepZ);
    tilt.y = Nudge(tilt.y, rest.y, stepY);
    tilt.x = Nudge(tilt.x, rest.x, stepX);
}

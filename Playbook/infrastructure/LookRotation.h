#pragma once

#include "math/Vector3.h"

// The Euler angles, in degrees, of a look rotation built from a viewing
// direction and an up vector; bosses orient their parts with them.

// Looking from position towards target. The yaw comes out as 180 minus the
// extracted angle.
MathLib::ZVector3 LookAtToEuler(const MathLib::ZVector3& position, const MathLib::ZVector3& target,
                                const MathLib::ZVector3& up);

// Looking along direction, without the 180 correction.
MathLib::ZVector3 DirectionToEuler(const MathLib::ZVector3& direction, const MathLib::ZVector3& up);

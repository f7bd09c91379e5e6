/*
 * Holds the shared identity and builds a rotation from an axis and an angle in radians.
 */
#include "math/Matrix3.h"

#include <cmath>

namespace MathLib
{

const ZMatrix3 ZMatrix3::cIdentity(ZVector3(1.0f, 0.0f, 0.0f),
                                   ZVector3(0.0f, 1.0f, 0.0f),
                                   ZVector3(0.0f, 0.0f, 1.0f));

void ZMatrix3::Rotate(float x, float y, float z, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    // A quarter turn about z (c = 0, s = 1) gives row 0 = (0, 1, 0): x turns onto y.
    rows[0].Set(x * x * t + c, x * y * t + z * s, x * z * t - y * s);
    rows[1].Set(x * y * t - z * s, y * y * t + c, y * z * t + x * s);
    rows[2].Set(x * z * t + y * s, y * z * t - x * s, z * z * t + c);
}

}

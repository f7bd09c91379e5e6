#include "infrastructure/LookRotation.h"

#include "math/MathFunctions.h"

#include <cmath>

using MathLib::ZVector3;

namespace
{

// The angles of the rotation whose rows are x, y and z, in radians. A row x
// of exactly (+-1, ., .) has no yaw of its own; a NaN takes the general path.
ZVector3 ExtractAngles(const ZVector3& x, const ZVector3& y, const ZVector3& z)
{
    if (x.x == 1.0f || x.x == -1.0f)
    {
        return ZVector3(0.0f, std::atan2(x.z, 0.0f), 0.0f);
    }
    return ZVector3(std::asin(y.x), std::atan2(-z.x, x.x), std::atan2(-y.z, y.y));
}

ZVector3 InDegrees(const ZVector3& radians)
{
    return ZVector3(MathLib::RadToDeg(radians.x), MathLib::RadToDeg(radians.y), MathLib::RadToDeg(radians.z));
}

} // namespace

ZVector3 LookAtToEuler(const ZVector3& position, const ZVector3& target, const ZVector3& up)
{
    const ZVector3 d = (target - position).Normalized();
    const ZVector3 z = -d;
    const ZVector3 x = d.Cross(up).Normalized();
    const ZVector3 y = x.Cross(d).Normalized();
    const ZVector3 angles = InDegrees(ExtractAngles(x, y, z));
    return ZVector3(angles.x, 180.0f - angles.y, angles.z);
}

ZVector3 DirectionToEuler(const ZVector3& direction, const ZVector3& up)
{
    const ZVector3 z = (-direction).Normalized();
    const ZVector3 x = z.Cross(up).Normalized();
    const ZVector3 y = x.Cross(z).Normalized();
    return InDegrees(ExtractAngles(x, y, z));
}

#include "factory/graphics/Camera.h"

#include <cmath>

namespace
{

const float cRadiansPerDegree = 0.017453292f;

MathLib::ZVector3 NormalisedUnlessZero(const MathLib::ZVector3& v)
{
    return v.Length() == 0.0f ? v : v / v.Length();
}

} // namespace

void Camera::UpdateCameraVectors()
{
    const float yaw = Yaw * cRadiansPerDegree;
    const float pitch = Pitch * cRadiansPerDegree;
    Front = NormalisedUnlessZero(
        MathLib::ZVector3(std::cos(yaw) * std::cos(pitch), std::sin(pitch), std::sin(yaw) * std::cos(pitch)));
    Right = NormalisedUnlessZero(Front.Cross(WorldUp));
    Up = NormalisedUnlessZero(Right.Cross(Front));
}

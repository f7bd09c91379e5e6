/*
 * Holds the quaternion operations that go beyond component arithmetic: normalising, exponent and
 * logarithm, turning vectors, stepping by an angular velocity and conversion to matrices.
 * Normalized goes through Normalize, and RotateVector through RotatedVector, so each rule sits in
 * one place. Matrices carry the turned axes as basis vectors 0 to 2 and the translation as 3.
 */
#include "math/Quaternion.h"

#include "math/MathFunctions.h"
#include "math/Rotation.h"

#include <cmath>

namespace MathLib
{

const ZQuaternion ZQuaternion::cIdentity(0.0f, 0.0f, 0.0f, 1.0f);

float ZQuaternion::Normalize()
{
    const float lengthSq = LengthSq();
    if (lengthSq == 0.0f)
    {
        *this = cIdentity;
        return 0.0f;
    }
    // (0, 0, 3, 4) has squared length 25, becomes (0, 0, 0.6, 0.8) and yields 0.2.
    const float invLength = 1.0f / std::sqrt(lengthSq);
    *this *= invLength;
    return invLength;
}

ZQuaternion ZQuaternion::Normalized() const
{
    ZQuaternion result = *this;
    result.Normalize();
    return result;
}

ZQuaternion ZQuaternion::Exponent() const
{
    ZQuaternion result(x, y, z, 0.0f);
    const float angle = std::sqrt(x * x + y * y + z * z);
    if (angle > 1e-8f)
    {
        result.w = std::cos(angle);
        const float scale = std::sin(angle) / angle;
        result.x *= scale;
        result.y *= scale;
        result.z *= scale;
    }
    return result;
}

ZQuaternion ZQuaternion::Logarithm() const
{
    ZQuaternion result(x, y, z, 0.0f);
    const float angle = std::acos(ClampNearOne(w));
    const float sinAngle = std::sin(angle);
    if (std::fabs(sinAngle) > 1e-8f)
    {
        // For z and w of 0.7071 the angle is 0.7854 and the scale 1.1107, which gives z = 0.7854,
        // half of a quarter turn.
        const float scale = angle / sinAngle;
        result.x *= scale;
        result.y *= scale;
        result.z *= scale;
    }
    return result;
}

void ZQuaternion::RotateVector(ZVector3* v) const
{
    *v = RotatedVector(*v);
}

ZVector3 ZQuaternion::RotatedVector(const ZVector3& v) const
{
    // The conjugate stands in for the inverse, so a quaternion of length 2 would also stretch the
    // vector by 4.
    const ZQuaternion turned = *this * ZQuaternion(v.x, v.y, v.z, 0.0f) * Conjugated();
    return ZVector3(turned.x, turned.y, turned.z);
}

void ZQuaternion::Integrate(const ZVector3& omega, float dt)
{
    const ZVector3 step = omega * dt;
    // With omega on the left, it is given in the frame that vectors are turned into.
    const ZQuaternion spin = ZQuaternion(step.x, step.y, step.z, 0.0f) * *this;
    *this += 0.5f * spin;
}

ZMatrix4 ZQuaternion::getMat() const
{
    const float xx = x * x;
    const float yy = y * y;
    const float zz = z * z;
    const float ww = w * w;
    // Dividing by n cancels the length. A quarter turn about z, (0, 0, 0.7071, 0.7071), sends the
    // x axis to (0, 1, 0).
    const float n = xx + yy + zz + ww;

    ZMatrix4 m;
    m.SetBasis(0, (xx + ww - yy - zz) / n, 2.0f * (x * y + w * z) / n, 2.0f * (x * z - w * y) / n, 0.0f);
    m.SetBasis(1, 2.0f * (x * y - w * z) / n, (ww - xx + yy - zz) / n, 2.0f * (y * z + w * x) / n, 0.0f);
    m.SetBasis(2, 2.0f * (x * z + w * y) / n, 2.0f * (y * z - w * x) / n, (ww - xx - yy + zz) / n, 0.0f);
    m.SetBasis(3, 0.0f, 0.0f, 0.0f, 1.0f);
    return m;
}

void ZMatrix4::BuildTransform(const ZVector3& translation, const ZQuaternion& rotation, const ZVector3& scale)
{
    const ZMatrix3 r = ToMatrix3(rotation);
    // Each scale component stretches one row, so scaling precedes the turn.
    SetBasis(0, r.rows[0] * scale.x, 0.0f);
    SetBasis(1, r.rows[1] * scale.y, 0.0f);
    SetBasis(2, r.rows[2] * scale.z, 0.0f);
    SetBasis(3, translation, 1.0f);
}

}

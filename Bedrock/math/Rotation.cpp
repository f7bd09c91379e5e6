/*
 * Converts rotations between quaternion, matrix and axis-angle forms, and measures, blends and
 * limits turns between directions or orientations. The conversions share one layout, in which row
 * r of a matrix is the image of axis r, so the matrix and quaternion routines must keep matching
 * signs to stay inverses. RotateTowards measures an angle, turns the permitted step into a
 * fraction of it and hands that to Slerp. CreateDiagonalizer repeats single-axis turns for up to
 * 50 steps, rebuilding the turned matrix from its quaternion each time.
 */
#include "math/Rotation.h"

#include "math/MathFunctions.h"

#include <algorithm>
#include <cmath>

namespace MathLib
{

namespace
{
    const float cPi = 3.1415927f;
    const float cTwoPi = 6.2831855f;

    // Folds an angle above pi back by a full turn and takes its size.
    float FoldAngle(float angle)
    {
        // An angle of 5.0 becomes 5.0 - 6.283 = -1.283 and comes back as 1.283, the same turn
        // taken the short way round. One subtraction is enough for the 0 to 2 pi range of the
        // quaternion Angle.
        if (angle > cPi)
        {
            angle -= cTwoPi;
        }
        return std::fabs(angle);
    }

    // Swaps two components and negates one so that the dot product with n cancels: (2, 1, 0) gives
    // (-1, 2, 0), and -2 + 2 = 0. The test for the largest component keeps the result non-zero for
    // a non-zero n, because when x is not the largest, y or z cannot be zero as well.
    ZVector3 FirstBasisVector(const ZVector3& n)
    {
        const float ax = std::fabs(n.x);
        if (ax >= std::fabs(n.y) && ax >= std::fabs(n.z))
        {
            return ZVector3(-n.y, n.x, 0.0f);
        }
        return ZVector3(0.0f, n.z, -n.y);
    }

    // D = Q^T a Q, with X(r, c) element c of row r.
    ZMatrix3 RotateInto(const ZMatrix3& a, const ZMatrix3& q)
    {
        ZMatrix3 d;
        for (unsigned r = 0; r < 3; ++r)
        {
            for (unsigned c = 0; c < 3; ++c)
            {
                float sum = 0.0f;
                for (unsigned u = 0; u < 3; ++u)
                {
                    for (unsigned v = 0; v < 3; ++v)
                    {
                        sum += q.rows[u][r] * a.rows[u][v] * q.rows[v][c];
                    }
                }
                d.rows[r][c] = sum;
            }
        }
        return d;
    }
}

ZMatrix3 ToMatrix3(const ZQuaternion& q)
{
    const float x = q.x;
    const float y = q.y;
    const float z = q.z;
    const float w = q.w;
    // A quarter turn about z, (0, 0, 0.7071, 0.7071), gives the first row (0, 1, 0), so x turns to
    // y. Each term is a product of two components, so q and -q give the same matrix.
    return ZMatrix3(ZVector3(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y)),
                    ZVector3(2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x)),
                    ZVector3(2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y)));
}

void ToMatrix3(const ZQuaternion& q, ZMatrix3* out)
{
    *out = ToMatrix3(q);
}

ZMatrix4 ToMatrix4(const ZQuaternion& q)
{
    return ToMatrix4(ToMatrix3(q));
}

void ToMatrix4(const ZQuaternion& q, ZMatrix4* out)
{
    *out = ToMatrix4(q);
}

ZMatrix3 ToMatrix3(const ZVector4& axisAngle)
{
    return ToMatrix3(axisAngle.GetVec3(), axisAngle.w);
}

void ToMatrix3(const ZVector4& axisAngle, ZMatrix3* out)
{
    *out = ToMatrix3(axisAngle);
}

ZMatrix3 ToMatrix3(const ZVector3& axis, float angle)
{
    ZMatrix3 m;
    m.Rotate(axis, angle);
    return m;
}

void ToMatrix3(const ZVector3& axis, float angle, ZMatrix3* out)
{
    *out = ToMatrix3(axis, angle);
}

// Expects a pure rotation. Scale is not removed: twice the identity has trace 6 and yields w =
// sqrt(7) / 2 = 1.32, which is no longer a unit quaternion. Each branch divides by a component
// known to be large, and that component comes out positive.
ZQuaternion ToQuaternion(const ZMatrix3& m)
{
    const float m00 = m.rows[0].x;
    const float m11 = m.rows[1].y;
    const float m22 = m.rows[2].z;
    const float trace = m00 + m11 + m22;

    ZQuaternion q;
    // For a rotation the trace is 4w^2 - 1, so a positive trace means |w| is above one half and
    // can be divided by.
    if (trace > 0.0f)
    {
        // Here trace + 1 is 4w^2, so s is 1 / (4w), and each off-diagonal difference, such as 4wx,
        // reduces to its component. The identity has trace 3, s = 0.25 and w = 1.
        const float s = 0.5f / std::sqrt(trace + 1.0f);
        q.w = s * (trace + 1.0f);
        q.x = (m.rows[1].z - m.rows[2].y) * s;
        q.y = (m.rows[2].x - m.rows[0].z) * s;
        q.z = (m.rows[0].y - m.rows[1].x) * s;
    }
    else if (m00 > m11 && m00 > m22)
    {
        // u is 4x^2. A half turn about x has diagonal (1, -1, -1), so u = 4, s = 0.25 and x = 1,
        // where dividing by w would mean dividing by zero.
        const float u = m00 - m11 - m22 + 1.0f;
        const float s = 0.5f / std::sqrt(u);
        q.x = s * u;
        q.y = (m.rows[1].x + m.rows[0].y) * s;
        q.z = (m.rows[2].x + m.rows[0].z) * s;
        q.w = (m.rows[1].z - m.rows[2].y) * s;
    }
    else if (m22 < m11)
    {
        // u is 4y^2. A tie between the x and y diagonals above z also lands here, since the
        // previous test is strict.
        const float u = m11 - m00 - m22 + 1.0f;
        const float s = 0.5f / std::sqrt(u);
        q.y = s * u;
        q.x = (m.rows[1].x + m.rows[0].y) * s;
        q.z = (m.rows[2].y + m.rows[1].z) * s;
        q.w = (m.rows[2].x - m.rows[0].z) * s;
    }
    else
    {
        // u is 4z^2. The remaining ties end here: a third of a turn about (1, 1, 1) has an
        // all-zero diagonal, so u = 1, s = 0.5 and z = 0.5.
        const float u = m22 - m00 - m11 + 1.0f;
        const float s = 0.5f / std::sqrt(u);
        q.z = s * u;
        q.x = (m.rows[0].z + m.rows[2].x) * s;
        q.y = (m.rows[2].y + m.rows[1].z) * s;
        q.w = (m.rows[0].y - m.rows[1].x) * s;
    }
    return q;
}

void ToQuaternion(const ZMatrix3& m, ZQuaternion* out)
{
    *out = ToQuaternion(m);
}

ZQuaternion ToQuaternion(const ZMatrix4& m)
{
    return ToQuaternion(ToMatrix3(m));
}

void ToQuaternion(const ZMatrix4& m, ZQuaternion* out)
{
    *out = ToQuaternion(m);
}

ZQuaternion ToQuaternion(const ZVector3& v)
{
    return ZQuaternion(v.x, v.y, v.z, 0.0f);
}

void ToQuaternion(const ZVector3& v, ZQuaternion* out)
{
    *out = ToQuaternion(v);
}

ZQuaternion ToQuaternion(const ZVector4& axisAngle)
{
    return ToQuaternion(axisAngle.GetVec3(), axisAngle.w);
}

void ToQuaternion(const ZVector4& axisAngle, ZQuaternion* out)
{
    *out = ToQuaternion(axisAngle);
}

ZQuaternion ToQuaternion(const ZVector3& axis, float angle)
{
    // The quaternion holds the half angle, and its length is 1 only if axis has length 1. A
    // quarter turn about z gives (0, 0, 0.7071, 0.7071).
    const float s = std::sin(angle * 0.5f);
    return ZQuaternion(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
}

void ToQuaternion(const ZVector3& axis, float angle, ZQuaternion* out)
{
    *out = ToQuaternion(axis, angle);
}

ZVector4 ToAxisAngle(const ZQuaternion& q)
{
    ZVector4 result;
    ToAxisAngle(q, &result);
    return result;
}

void ToAxisAngle(const ZQuaternion& q, ZVector4* out)
{
    ZVector3 axis;
    float angle = 0.0f;
    ToAxisAngle(q, &axis, &angle);
    *out = ZVector4(axis, angle);
}

void ToAxisAngle(const ZQuaternion& q, ZVector3* axis, float* angle)
{
    const ZQuaternion n = q.Normalized();
    *angle = 2.0f * ArcCos(n.w);
    const float sinHalf = std::sqrt(1.0f - n.w * n.w);
    // The sine of the half angle is the length of the vector part. Below 5e-4, a turn of about
    // 0.001 radians, dividing by it would mostly magnify rounding error.
    const float scale = std::fabs(sinHalf) < 5e-4f ? 1.0f : 1.0f / sinHalf;
    *axis = ZVector3(n.x * scale, n.y * scale, n.z * scale);
}

float Angle(const ZVector2& a, const ZVector2& b)
{
    return ArcCos(Dot(a, b));
}

float Angle(const ZVector3& a, const ZVector3& b)
{
    return ArcCos(Dot(a, b));
}

float Angle(const ZQuaternion& a, const ZQuaternion& b)
{
    const float d = Dot(a, b);
    if (d == 0.0f)
    {
        return 0.0f;
    }
    return 2.0f * ArcCos(d);
}

float SignedAngle(const ZVector3& from, const ZVector3& to, const ZVector3& axis)
{
    // side points to the negative side of the turn. With from = x and axis = z it is -y, so to = y
    // gives s = -1 and a result of +pi/2.
    ZVector3 side = Cross(from, axis);
    side.AttemptNormalize();
    // Rounding can push the dot product of two unit vectors just past 1, where acos would return
    // NaN.
    const float c = std::clamp(Dot(to, from), -1.0f, 1.0f);
    const float s = std::clamp(Dot(to, side), -1.0f, 1.0f);
    const float angle = std::acos(c);
    return s > 0.0f ? -angle : angle;
}

ZVector2 Slerp(const ZVector2& a, const ZVector2& b, float t)
{
    const float d = Dot(a, b);
    const float angle = ArcCos(d);
    // Removing the part of b along a leaves the direction of travel; at angle * t, cosine and sine
    // then weigh a and that direction.
    ZVector2 r = b - a * d;
    const float length = r.Length();
    if (length == 0.0f)
    {
        // Parallel or opposite: any perpendicular will do; turn counterclockwise.
        r = ZVector2(-a.y, a.x);
    }
    else
    {
        r /= length;
    }
    return a * std::cos(angle * t) + r * std::sin(angle * t);
}

ZVector3 Slerp(const ZVector3& a, const ZVector3& b, float t)
{
    const float d = Dot(a, b);
    const float angle = ArcCos(d);
    ZVector3 r = b - a * d;
    // With a equal to b the remainder is zero, Normalize leaves it alone, and the result is still
    // a.
    r.Normalize();
    return a * std::cos(angle * t) + r * std::sin(angle * t);
}

ZQuaternion Slerp(const ZQuaternion& a, const ZQuaternion& b, float t)
{
    const float d = Dot(a, b);
    const float e = std::fabs(d);
    float sa;
    float sb;
    // The sine weights divide by sin(angle), which vanishes as the inputs meet, so nearly equal
    // rotations use linear weights instead.
    if (1.0f - e > 1e-5f)
    {
        const float angle = ArcCos(e);
        const float sinAngle = std::sin(angle);
        sa = std::sin((1.0f - t) * angle) / sinAngle;
        sb = std::sin(t * angle) / sinAngle;
    }
    else
    {
        sa = 1.0f - t;
        sb = t;
    }
    // q and -q are the same rotation, so flipping b's weight takes the shorter arc. At t = 1 this
    // returns -b rather than b.
    if (d < 0.0f)
    {
        sb = -sb;
    }
    return sa * a + sb * b;
}

ZQuaternion Lerp(const ZQuaternion& a, const ZQuaternion& b, float t)
{
    // The blend runs along the straight chord, so it is shorter than unit length between the ends
    // and must be normalised.
    ZQuaternion result = (1.0f - t) * a + t * b;
    result.Normalize();
    return result;
}

ZVector2 RotateTowards(const ZVector2& from, const ZVector2& to, float maxAngle)
{
    // The 2D Normalized divides without a guard, so neither input may be zero.
    const ZVector2 a = from.Normalized();
    const ZVector2 b = to.Normalized();
    const float angle = FoldAngle(ArcCos(Dot(a, b)));
    if (angle > 1e-7f)
    {
        // With maxAngle 0.1 and an angle of 0.4, t is 0.25; a limit beyond the angle is capped at
        // 1 and ends on b.
        return Slerp(a, b, std::min(1.0f, maxAngle / angle));
    }
    return b;
}

ZVector3 RotateTowards(const ZVector3& from, const ZVector3& to, float maxAngle)
{
    const ZVector3 a = from.Normalized();
    const ZVector3 b = to.Normalized();
    const float angle = FoldAngle(ArcCos(Dot(a, b)));
    if (angle > 1e-7f)
    {
        return Slerp(a, b, std::min(1.0f, maxAngle / angle));
    }
    return b;
}

ZQuaternion RotateTowards(const ZQuaternion& from, const ZQuaternion& to, float maxAngle)
{
    // Folding makes the measured angle agree with Slerp's shorter arc. A dot of -0.5 measures
    // 4.189, which folds to 2.094, the same as for a dot of +0.5.
    const float angle = FoldAngle(Angle(from, to));
    if (angle > 1e-7f)
    {
        return Slerp(from, to, std::min(1.0f, maxAngle / angle));
    }
    return to;
}

// v is n x u, so u, v and n form a right-handed set. *u is written before n is read again, so n
// must not be the vector u points to.
void GenerateOrthonormalBasis(const ZVector3& n, ZVector3* u, ZVector3* v)
{
    *u = FirstBasisVector(n);
    u->Normalize();
    *v = Cross(n, *u);
    // n need not be unit length, and its length carries into the cross product.
    v->Normalize();
}

// Differs from the other version only in its cut-off: AttemptNormalize still divides at lengths
// between 1e-8 and 1e-5, which Normalize leaves alone.
void DebugGenerateOrthonormalBasis(const ZVector3& n, ZVector3* u, ZVector3* v)
{
    *u = FirstBasisVector(n);
    u->AttemptNormalize();
    *v = Cross(n, *u);
    v->AttemptNormalize();
}

// Jacobi iteration: each step zeroes the largest off-diagonal element of
// Q^T a Q with a quaternion turn about the remaining axis.
ZQuaternion CreateDiagonalizer(const ZMatrix3& a)
{
    ZQuaternion q = ZQuaternion::cIdentity;
    for (int step = 0; step < 50; ++step)
    {
        // Turning the original a afresh each time keeps rounding error from building up in d.
        const ZMatrix3 d = RotateInto(a, ToMatrix3(q));
        // Component n holds the element coupling the two axes other than n. Reading one half is
        // enough because d is symmetric when a is.
        const ZVector3 off(d.rows[2][1], d.rows[2][0], d.rows[1][0]);
        const float ax = std::fabs(off.x);
        const float ay = std::fabs(off.y);
        const float az = std::fabs(off.z);
        const unsigned n = (ax > ay && ax > az) ? 0u : (ay > az ? 1u : 2u);
        // When the largest element is zero the matrix is already diagonal, and the division below
        // would have a zero divisor.
        if (off[n] == 0.0f)
        {
            break;
        }
        const unsigned e1 = (n + 1) % 3;
        const unsigned e2 = (n + 2) % 3;
        // With diagonals 2 and 3 and an off-diagonal of 1, theta is 0.5, t is 0.618 and c is
        // 0.851, a turn of about 31.7 degrees.
        float theta = (d.rows[e2][e2] - d.rows[e1][e1]) / (2.0f * off[n]);
        const float sign = GetSign(theta);
        theta *= sign;
        // Beyond 1e6 the added 1 is lost in float precision, and skipping the square avoids
        // overflow.
        const float g = theta < 1e6f ? std::sqrt(theta * theta + 1.0f) : theta;
        const float t = sign / (theta + g);
        const float c = 1.0f / std::sqrt(t * t + 1.0f);
        // A cosine that rounds to 1 means the turn is too small to change anything, so more steps
        // would not help.
        if (c == 1.0f)
        {
            break;
        }
        ZQuaternion r(0.0f, 0.0f, 0.0f, 0.0f);
        // Half-angle identity: sin(h / 2) = sqrt((1 - cos h) / 2), giving the quaternion part
        // directly from c.
        r[n] = sign * std::sqrt((1.0f - c) * 0.5f);
        r.w = std::sqrt(1.0f - r[n] * r[n]);
        if (r.w == 1.0f)
        {
            break;
        }
        // D is Q^T a Q with Q's rows the turned axes, so the new turn must act
        // on D itself: it goes on the left (r after q), not on the right.
        q = r * q;
        // Repeated products drift from unit length, and ToMatrix3 relies on it at the next step.
        q.Normalize();
    }
    return q;
}

}

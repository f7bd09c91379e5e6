/*
 * Converts Euler angles in any of 24 axis orders to quaternions and matrices, and matrices and
 * quaternions back to angles. Unpack turns the order code into axis indices and flags, so one
 * formula for repeated and one for unrepeated orders serve them all. Rotating frames are handled
 * by exchanging the outer angles and odd parity by changing signs, and the way back undoes both.
 * Quaternion and 4x4 sources go through a 3x3 matrix first.
 */
#include "math/EulerAngles.h"

#include "math/Matrix3.h"
#include "math/Matrix4.h"
#include "math/Quaternion.h"
#include "math/Rotation.h"

#include <cmath>
#include <utility>

namespace MathLib
{

namespace
{
    // Sixteen float epsilons: below it the second angle is taken as gimbal lock.
    const float cGimbalThreshold = 1.9073486e-6f;
    const float cTwoPi = 6.2831855f;
    const float cPi = 3.1415927f;

    // The order code unpacked: first, second and third axis (i, j, h), where
    // h is the axis the third turn would use were the order not repeated.
    struct EulerOrderParts
    {
        int  i;
        int  j;
        int  h;
        bool oddParity;
        bool repeated;
        bool rotatingFrame;
    };

    // ZYXs is code 20, binary 10100: static, not repeated, odd. That gives i = 2, j = next[3] = 1
    // and h = next[2] = 0, the axes Z, Y, X. The three indices are always different.
    EulerOrderParts Unpack(EulerOrders::Enum order)
    {
        static const int firstAxis[4] = { 0, 1, 2, 0 };
        // The fourth entry repeats the wrap-around, because the index reaches 3 when the first
        // axis is 2.
        static const int next[4] = { 1, 2, 0, 1 };
        const unsigned code = static_cast<unsigned>(order);

        EulerOrderParts parts;
        parts.rotatingFrame = (code & 1u) != 0;
        parts.repeated = (code & 2u) != 0;
        parts.oddParity = (code & 4u) != 0;
        const int parity = parts.oddParity ? 1 : 0;
        parts.i = firstAxis[(code >> 3) & 3u];
        parts.j = next[parts.i + parity];
        parts.h = next[parts.i + 1 - parity];
        return parts;
    }

    // M[a][b] in the column-vector notation of the conversions is element a
    // of row b here.
    void SetM(ZMatrix3* m, int a, int b, float value)
    {
        m->rows[b][a] = value;
    }

    float GetM(const ZMatrix3& m, int a, int b)
    {
        return m.rows[b][a];
    }

    // Adds or takes off whole turns. The callers here pass results of atan2, so the loops seldom
    // run; a NaN fails both comparisons and is returned as it is.
    float Wrap(float angle)
    {
        while (angle < -cPi)
        {
            angle += cTwoPi;
        }
        while (angle > cPi)
        {
            angle -= cTwoPi;
        }
        return angle;
    }
}

ZEulerAngles::ZEulerAngles(float x_, float y_, float z_, EulerOrders::Enum order_)
    : x(x_), y(y_), z(z_), order(order_)
{
}

ZQuaternion ToQuaternion(const ZEulerAngles& e)
{
    const EulerOrderParts p = Unpack(e.order);
    float ex = e.x;
    float ey = e.y;
    float ez = e.z;
    // A rotating-frame order equals the static order with its outer angles exchanged, so the
    // formulas below need only the static case.
    if (p.rotatingFrame)
    {
        std::swap(ex, ez);
    }
    // Only the middle angle changes sign here. Together with the flip of a[p.j] at the end, this
    // matches the negation of all three angles in ToMatrix3.
    if (p.oddParity)
    {
        ey = -ey;
    }

    // A unit quaternion holds the sine and cosine of half the turn.
    const float ci = std::cos(ex * 0.5f);
    const float cj = std::cos(ey * 0.5f);
    const float ch = std::cos(ez * 0.5f);
    const float si = std::sin(ex * 0.5f);
    const float sj = std::sin(ey * 0.5f);
    const float sh = std::sin(ez * 0.5f);
    const float cc = ci * ch;
    const float cs = ci * sh;
    const float sc = si * ch;
    const float ss = si * sh;

    float a[3];
    float w;
    if (p.repeated)
    {
        a[p.i] = cj * (cs + sc);
        a[p.j] = sj * (cc + ss);
        a[p.h] = sj * (cs - sc);
        w = cj * (cc - ss);
    }
    else
    {
        // For XYZs with x = pi/2 and the others 0, sc and cc are both about 0.707, giving (0.707,
        // 0, 0) and w = 0.707.
        a[p.i] = cj * sc - sj * cs;
        a[p.j] = cj * ss + sj * cc;
        a[p.h] = cj * cs - sj * sc;
        w = cj * cc + sj * ss;
    }
    if (p.oddParity)
    {
        a[p.j] = -a[p.j];
    }
    return ZQuaternion(a[0], a[1], a[2], w);
}

void ToQuaternion(const ZEulerAngles& e, ZQuaternion* out)
{
    *out = ToQuaternion(e);
}

ZMatrix3 ToMatrix3(const ZEulerAngles& e)
{
    const EulerOrderParts p = Unpack(e.order);
    float ex = e.x;
    float ey = e.y;
    float ez = e.z;
    if (p.rotatingFrame)
    {
        std::swap(ex, ez);
    }
    if (p.oddParity)
    {
        ex = -ex;
        ey = -ey;
        ez = -ez;
    }

    const float ci = std::cos(ex);
    const float cj = std::cos(ey);
    const float ch = std::cos(ez);
    const float si = std::sin(ex);
    const float sj = std::sin(ey);
    const float sh = std::sin(ez);
    const float cc = ci * ch;
    const float cs = ci * sh;
    const float sc = si * ch;
    const float ss = si * sh;

    ZMatrix3 m;
    if (p.repeated)
    {
        SetM(&m, p.i, p.i, cj);
        SetM(&m, p.i, p.j, sj * si);
        SetM(&m, p.i, p.h, sj * ci);
        SetM(&m, p.j, p.i, sj * sh);
        SetM(&m, p.j, p.j, cc - cj * ss);
        SetM(&m, p.j, p.h, -cj * cs - sc);
        SetM(&m, p.h, p.i, -sj * ch);
        SetM(&m, p.h, p.j, cj * sc + cs);
        SetM(&m, p.h, p.h, cj * cc - ss);
    }
    else
    {
        // For XYZs with only z = pi/2, M[1][0] is 1 and M[0][1] is -1, so X turns onto Y. SetM
        // stores that 1 in row 0, column 1.
        SetM(&m, p.i, p.i, cj * ch);
        SetM(&m, p.i, p.j, sj * sc - cs);
        SetM(&m, p.i, p.h, sj * cc + ss);
        SetM(&m, p.j, p.i, cj * sh);
        SetM(&m, p.j, p.j, sj * ss + cc);
        SetM(&m, p.j, p.h, sj * cs - sc);
        SetM(&m, p.h, p.i, -sj);
        SetM(&m, p.h, p.j, cj * si);
        SetM(&m, p.h, p.h, cj * ci);
    }
    return m;
}

void ToMatrix3(const ZEulerAngles& e, ZMatrix3* out)
{
    *out = ToMatrix3(e);
}

ZMatrix4 ToMatrix4(const ZEulerAngles& e)
{
    return ToMatrix4(ToMatrix3(e));
}

void ToMatrix4(const ZEulerAngles& e, ZMatrix4* out)
{
    *out = ToMatrix4(e);
}

// Reads the angles out of the elements where ToMatrix3 puts their products. The matrix must be a
// pure rotation, since scale would distort the ratios.
ZEulerAngles ToEulerAngles(const ZMatrix3& m, EulerOrders::Enum order)
{
    const EulerOrderParts p = Unpack(order);
    const int i = p.i;
    const int j = p.j;
    const int h = p.h;

    float ex;
    float ey;
    float ez;
    if (p.repeated)
    {
        // The two elements are sin(ey) times sin(ex) and cos(ex), so this is the size of sin(ey).
        // Being non-negative, it puts the middle angle in [0, pi].
        const float sy = std::sqrt(GetM(m, i, j) * GetM(m, i, j) + GetM(m, i, h) * GetM(m, i, h));
        if (sy > cGimbalThreshold)
        {
            ex = std::atan2(GetM(m, i, j), GetM(m, i, h));
            ey = std::atan2(sy, GetM(m, i, i));
            ez = std::atan2(GetM(m, j, i), -GetM(m, h, i));
        }
        else
        {
            ex = std::atan2(-GetM(m, j, h), GetM(m, j, j));
            ey = std::atan2(sy, GetM(m, i, i));
            ez = 0.0f;
        }
    }
    else
    {
        // The size of cos(ey), which limits the middle angle to [-pi/2, pi/2]. Angles outside that
        // come back as a different triple for the same rotation.
        const float cy = std::sqrt(GetM(m, i, i) * GetM(m, i, i) + GetM(m, j, i) * GetM(m, j, i));
        if (cy > cGimbalThreshold)
        {
            ex = std::atan2(GetM(m, h, j), GetM(m, h, h));
            ey = std::atan2(-GetM(m, h, i), cy);
            ez = std::atan2(GetM(m, j, i), GetM(m, i, i));
        }
        else
        {
            // With the middle angle at a quarter turn both outer turns share an axis, and only
            // their combination can be recovered. XYZs angles 0.3, pi/2, 0.1 come back as about
            // 0.2, pi/2, 0.
            ex = std::atan2(-GetM(m, j, h), GetM(m, j, j));
            ey = std::atan2(-GetM(m, h, i), cy);
            ez = 0.0f;
        }
    }
    if (p.oddParity)
    {
        ex = -ex;
        ey = -ey;
        ez = -ez;
    }
    ex = Wrap(ex);
    ey = Wrap(ey);
    ez = Wrap(ez);
    if (p.rotatingFrame)
    {
        std::swap(ex, ez);
    }
    return ZEulerAngles(ex, ey, ez, order);
}

ZEulerAngles ToEulerAngles(const ZMatrix4& m, EulerOrders::Enum order)
{
    return ToEulerAngles(ToMatrix3(m), order);
}

ZEulerAngles ToEulerAngles(const ZQuaternion& q, EulerOrders::Enum order)
{
    return ToEulerAngles(ToMatrix3(q), order);
}

void ToEulerAngles(const ZMatrix3& m, ZEulerAngles* out)
{
    *out = ToEulerAngles(m, out->order);
}

void ToEulerAngles(const ZMatrix4& m, ZEulerAngles* out)
{
    *out = ToEulerAngles(m, out->order);
}

void ToEulerAngles(const ZQuaternion& q, ZEulerAngles* out)
{
    *out = ToEulerAngles(q, out->order);
}

}

/*
 * Does the arithmetic of rotation quaternions on four adjacent floats, mostly in small inline
 * functions. The compound forms build on a few basic ones: length on the dot product, inversion on
 * conjugate and squared length, division on multiplication by a reciprocal. Sums, scaling and
 * inexact products let the length drift from 1, so code that relies on unit length, such as
 * RotatedVector, needs a Normalize beforehand. The free functions forward to the members.
 */
#pragma once

#include "math/Matrix4.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include <cmath>

namespace MathLib
{

// A rotation as (x, y, z, w), vector part first. a * b is the rotation b
// followed by a. The component-wise operations are those of ZVector4, which
// has the same layout.
class ZQuaternion
{
public:
    // The order and adjacency of these four matter: V3, V4 and the index operators all start at
    // the address of x and count on y, z and w following it.
    float x;
    float y;
    float z;
    float w;

    static const ZQuaternion cIdentity;

    // All zeros, not the identity.
    constexpr ZQuaternion() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    constexpr ZQuaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    void            Set(float x_, float y_, float z_, float w_);

    // The quaternion's own memory seen as a vector.
    ZVector3&       V3();
    const ZVector3& V3() const;
    ZVector4&       V4();
    const ZVector4& V4() const;

    float&          operator[](unsigned i);
    float           operator[](unsigned i) const;

    ZQuaternion     operator+(const ZQuaternion& rhs) const;
    ZQuaternion     operator-(const ZQuaternion& rhs) const;
    ZQuaternion&    operator+=(const ZQuaternion& rhs);
    ZQuaternion&    operator-=(const ZQuaternion& rhs);
    ZQuaternion     operator-() const;
    ZQuaternion     operator*(float s) const;
    ZQuaternion&    operator*=(float s);
    // Multiplies by 1 / s.
    ZQuaternion     operator/(float s) const;
    ZQuaternion&    operator/=(float s);
    // Hamilton product: rhs first, then this.
    ZQuaternion     operator*(const ZQuaternion& rhs) const;
    ZQuaternion&    operator*=(const ZQuaternion& rhs);
    bool            operator==(const ZQuaternion& rhs) const;
    bool            operator!=(const ZQuaternion& rhs) const;

    float           Dot(const ZQuaternion& rhs) const;
    float           Length() const;
    float           LengthSq() const;
    bool            Valid() const;

    // Returns 1 / length, or 0 for a zero quaternion, which becomes the identity.
    float           Normalize();
    ZQuaternion     Normalized() const;
    void            Conjugate();
    ZQuaternion     Conjugated() const;
    // No test for a zero quaternion.
    void            Invert();
    ZQuaternion     Inverted() const;
    // Sets the identity, not all zeros.
    void            ZeroOut();

    ZQuaternion     Exponent() const;
    ZQuaternion     Logarithm() const;
    // v turned by this rotation; the quaternion is taken as unit length.
    void            RotateVector(ZVector3* v) const;
    ZVector3        RotatedVector(const ZVector3& v) const;
    // One explicit step of the angular velocity omega over dt, left unnormalised.
    void            Integrate(const ZVector3& omega, float dt);
    // The rotation matrix, exact for a quaternion of any nonzero length.
    ZMatrix4        getMat() const;
};

// Free forms of the members, for a scalar on the left or for function notation.
ZQuaternion operator*(float s, const ZQuaternion& q);
float       Dot(const ZQuaternion& a, const ZQuaternion& b);
float       Length(const ZQuaternion& q);
float       LengthSq(const ZQuaternion& q);
float       Normalize(ZQuaternion* q);
ZQuaternion Normalized(const ZQuaternion& q);

inline void ZQuaternion::Set(float x_, float y_, float z_, float w_)
{
    x = x_;
    y = y_;
    z = z_;
    w = w_;
}

// Writing through the reference changes x, y and z in place and leaves w as it was.
inline ZVector3& ZQuaternion::V3()
{
    return *reinterpret_cast<ZVector3*>(&x);
}

inline const ZVector3& ZQuaternion::V3() const
{
    return *reinterpret_cast<const ZVector3*>(&x);
}

inline ZVector4& ZQuaternion::V4()
{
    return *reinterpret_cast<ZVector4*>(&x);
}

inline const ZVector4& ZQuaternion::V4() const
{
    return *reinterpret_cast<const ZVector4*>(&x);
}

// Index 0 is x and 3 is w. The index is not checked, so it must stay below 4.
inline float& ZQuaternion::operator[](unsigned i)
{
    return (&x)[i];
}

inline float ZQuaternion::operator[](unsigned i) const
{
    return (&x)[i];
}

inline ZQuaternion ZQuaternion::operator+(const ZQuaternion& rhs) const
{
    return ZQuaternion(x + rhs.x, y + rhs.y, z + rhs.z, w + rhs.w);
}

inline ZQuaternion ZQuaternion::operator-(const ZQuaternion& rhs) const
{
    return ZQuaternion(x - rhs.x, y - rhs.y, z - rhs.z, w - rhs.w);
}

inline ZQuaternion& ZQuaternion::operator+=(const ZQuaternion& rhs)
{
    x += rhs.x;
    y += rhs.y;
    z += rhs.z;
    w += rhs.w;
    return *this;
}

inline ZQuaternion& ZQuaternion::operator-=(const ZQuaternion& rhs)
{
    x -= rhs.x;
    y -= rhs.y;
    z -= rhs.z;
    w -= rhs.w;
    return *this;
}

inline ZQuaternion ZQuaternion::operator-() const
{
    return ZQuaternion(-x, -y, -z, -w);
}

inline ZQuaternion ZQuaternion::operator*(float s) const
{
    return ZQuaternion(x * s, y * s, z * s, w * s);
}

inline ZQuaternion& ZQuaternion::operator*=(float s)
{
    x *= s;
    y *= s;
    z *= s;
    w *= s;
    return *this;
}

// One division and four multiplications: dividing by 4 scales by 0.25. A zero divisor is not
// caught and gives infinite or NaN components.
inline ZQuaternion ZQuaternion::operator/(float s) const
{
    return *this * (1.0f / s);
}

inline ZQuaternion& ZQuaternion::operator/=(float s)
{
    return *this *= 1.0f / s;
}

// The order of the operands matters, because the cross product terms change sign when they are
// swapped: (1, 0, 0, 0) * (0, 1, 0, 0) is (0, 0, 1, 0), and the reverse is (0, 0, -1, 0).
inline ZQuaternion ZQuaternion::operator*(const ZQuaternion& rhs) const
{
    return ZQuaternion(w * rhs.x + x * rhs.w + y * rhs.z - z * rhs.y,
                       w * rhs.y + y * rhs.w + z * rhs.x - x * rhs.z,
                       w * rhs.z + z * rhs.w + x * rhs.y - y * rhs.x,
                       w * rhs.w - x * rhs.x - y * rhs.y - z * rhs.z);
}

// Multiplies on the right, so rhs becomes the rotation applied first. The full product is built
// before the assignment, which lets q *= q work.
inline ZQuaternion& ZQuaternion::operator*=(const ZQuaternion& rhs)
{
    *this = *this * rhs;
    return *this;
}

// Exact comparison without a tolerance. A quaternion and its negative describe the same rotation
// but compare unequal, and one with a NaN component does not equal even itself.
inline bool ZQuaternion::operator==(const ZQuaternion& rhs) const
{
    return x == rhs.x && y == rhs.y && z == rhs.z && w == rhs.w;
}

inline bool ZQuaternion::operator!=(const ZQuaternion& rhs) const
{
    return !(*this == rhs);
}

// For two unit quaternions this is the cosine of half the angle between the rotations, with a sign
// that depends on which of q and -q each one uses.
inline float ZQuaternion::Dot(const ZQuaternion& rhs) const
{
    return x * rhs.x + y * rhs.y + z * rhs.z + w * rhs.w;
}

// Avoids the square root, which is enough for the zero test in Normalize and for the division in
// Inverted.
inline float ZQuaternion::LengthSq() const
{
    return Dot(*this);
}

inline float ZQuaternion::Length() const
{
    return std::sqrt(LengthSq());
}

// Tests only for infinities and NaN. Unit length is not required, and all zeros pass.
inline bool ZQuaternion::Valid() const
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

inline void ZQuaternion::Conjugate()
{
    x = -x;
    y = -y;
    z = -z;
}

// Reverses the rotation axis. For unit length this equals the inverse without the division
// Inverted needs.
inline ZQuaternion ZQuaternion::Conjugated() const
{
    return ZQuaternion(-x, -y, -z, w);
}

inline void ZQuaternion::Invert()
{
    *this = Inverted();
}

// Dividing by the squared length makes the product with the original the identity at other lengths
// too: (0, 0, 0, 2) has squared length 4 and gives (0, 0, 0, 0.5).
inline ZQuaternion ZQuaternion::Inverted() const
{
    return Conjugated() / LengthSq();
}

inline void ZQuaternion::ZeroOut()
{
    *this = cIdentity;
}

inline ZQuaternion operator*(float s, const ZQuaternion& q)
{
    return q * s;
}

inline float Dot(const ZQuaternion& a, const ZQuaternion& b)
{
    return a.Dot(b);
}

inline float Length(const ZQuaternion& q)
{
    return q.Length();
}

inline float LengthSq(const ZQuaternion& q)
{
    return q.LengthSq();
}

// Changes *q and returns the reciprocal of its old length, not the length itself. The pointer must
// not be null.
inline float Normalize(ZQuaternion* q)
{
    return q->Normalize();
}

inline ZQuaternion Normalized(const ZQuaternion& q)
{
    return q.Normalized();
}

}

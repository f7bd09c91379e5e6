/*
 * Provides a four-float vector with componentwise arithmetic, comparison and normalising, all
 * defined inline so the bodies can be included in many sources. Binary operators build a new
 * value, while compound ones change the object and return it for chaining. The length functions
 * rest on LengthSq, the dot product of the vector with itself, so w counts in a length just like
 * x, y and z. Indexing goes through ToFloats, which views the members as an array starting at x.
 */
#pragma once

#include "math/Vector3.h"

#include <cmath>

#include <glm/vec4.hpp>

namespace MathLib
{

class ZVector4
{
public:
    // Keep these four in this order with nothing between them: ToFloats and operator[] reach y, z
    // and w by stepping on from the address of x.
    float x;
    float y;
    float z;
    float w;

    static const ZVector4 cZero;
    static const ZVector4 cXAxis;
    static const ZVector4 cYAxis;
    static const ZVector4 cZAxis;
    static const ZVector4 cWAxis;

    constexpr ZVector4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    constexpr ZVector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Explicit, so a lone float is not silently turned into a vector.
    constexpr explicit ZVector4(float s) : x(s), y(s), z(s), w(s) {}
    // p must point to at least four readable floats; they are copied, so the vector keeps no link
    // to p.
    explicit ZVector4(const float* p) : x(p[0]), y(p[1]), z(p[2]), w(p[3]) {}
    constexpr ZVector4(const ZVector3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    // Implicit, so a ZVector4 can be passed directly where a glm::vec4 is expected.
    operator glm::vec4() const;

    void            Set(float x_, float y_, float z_, float w_);
    void            Splat(float s);
    void            ZeroOut();
    ZVector3        GetVec3() const;

    float*          ToFloats();
    const float*    ToFloats() const;
    float&          operator[](unsigned i);
    float           operator[](unsigned i) const;

    ZVector4        operator-() const;
    ZVector4        operator+(const ZVector4& rhs) const;
    ZVector4        operator-(const ZVector4& rhs) const;
    ZVector4        operator*(float s) const;
    ZVector4        operator*(const ZVector4& rhs) const;
    ZVector4        operator/(float s) const;
    ZVector4        operator/(const ZVector4& rhs) const;
    ZVector4&       operator+=(const ZVector4& rhs);
    ZVector4&       operator-=(const ZVector4& rhs);
    ZVector4&       operator*=(float s);
    ZVector4&       operator*=(const ZVector4& rhs);
    ZVector4&       operator/=(float s);
    ZVector4&       operator/=(const ZVector4& rhs);

    bool            operator==(const ZVector4& rhs) const;
    bool            operator!=(const ZVector4& rhs) const;
    bool            Valid() const;

    ZVector4&       Negate();
    void            ScaleByVector(const ZVector4& rhs);
    ZVector4        ScaledByVector(const ZVector4& rhs) const;
    void            AddScaledVector(const ZVector4& v, float s);
    float           Dot(const ZVector4& rhs) const;
    float           Length() const;
    float           LengthSq() const;

    // Divisions here are unguarded: a zero length gives infinities or NaN.
    float           Normalize();
    ZVector4        Normalized() const;
    // Declines (and returns the squared length) when |length^2| <= 1e-8.
    float           AttemptNormalize();
};

ZVector4 operator*(float s, const ZVector4& v);

inline ZVector4::operator glm::vec4() const
{
    return glm::vec4(x, y, z, w);
}

inline void ZVector4::Set(float x_, float y_, float z_, float w_)
{
    x = x_;
    y = y_;
    z = z_;
    w = w_;
}

inline void ZVector4::Splat(float s)
{
    x = s;
    y = s;
    z = s;
    w = s;
}

inline void ZVector4::ZeroOut()
{
    x = 0.0f;
    y = 0.0f;
    z = 0.0f;
    w = 0.0f;
}

inline ZVector3 ZVector4::GetVec3() const
{
    return ZVector3(x, y, z);
}

inline float* ZVector4::ToFloats()
{
    return &x;
}

inline const float* ZVector4::ToFloats() const
{
    return &x;
}

// The index is not checked and must be 0 to 3. The reference lets callers write to the member,
// while the const overload returns a copy.
inline float& ZVector4::operator[](unsigned i)
{
    return ToFloats()[i];
}

inline float ZVector4::operator[](unsigned i) const
{
    return ToFloats()[i];
}

inline ZVector4 ZVector4::operator-() const
{
    return ZVector4(-x, -y, -z, -w);
}

inline ZVector4 ZVector4::operator+(const ZVector4& rhs) const
{
    return ZVector4(x + rhs.x, y + rhs.y, z + rhs.z, w + rhs.w);
}

inline ZVector4 ZVector4::operator-(const ZVector4& rhs) const
{
    return ZVector4(x - rhs.x, y - rhs.y, z - rhs.z, w - rhs.w);
}

inline ZVector4 ZVector4::operator*(float s) const
{
    return ZVector4(x * s, y * s, z * s, w * s);
}

inline ZVector4 ZVector4::operator*(const ZVector4& rhs) const
{
    return ZVector4(x * rhs.x, y * rhs.y, z * rhs.z, w * rhs.w);
}

inline ZVector4 ZVector4::operator/(float s) const
{
    return ZVector4(x / s, y / s, z / s, w / s);
}

inline ZVector4 ZVector4::operator/(const ZVector4& rhs) const
{
    return ZVector4(x / rhs.x, y / rhs.y, z / rhs.z, w / rhs.w);
}

inline ZVector4& ZVector4::operator+=(const ZVector4& rhs)
{
    x += rhs.x;
    y += rhs.y;
    z += rhs.z;
    w += rhs.w;
    return *this;
}

inline ZVector4& ZVector4::operator-=(const ZVector4& rhs)
{
    x -= rhs.x;
    y -= rhs.y;
    z -= rhs.z;
    w -= rhs.w;
    return *this;
}

inline ZVector4& ZVector4::operator*=(float s)
{
    x *= s;
    y *= s;
    z *= s;
    w *= s;
    return *this;
}

inline ZVector4& ZVector4::operator*=(const ZVector4& rhs)
{
    x *= rhs.x;
    y *= rhs.y;
    z *= rhs.z;
    w *= rhs.w;
    return *this;
}

// s is taken by value, so v /= v.x divides all four components by the old x; a reference would see
// x after it had already changed.
inline ZVector4& ZVector4::operator/=(float s)
{
    x /= s;
    y /= s;
    z /= s;
    w /= s;
    return *this;
}

inline ZVector4& ZVector4::operator/=(const ZVector4& rhs)
{
    x /= rhs.x;
    y /= rhs.y;
    z /= rhs.z;
    w /= rhs.w;
    return *this;
}

// Exact comparison without a tolerance. A NaN component makes a vector unequal even to itself,
// while 0.0f and -0.0f count as equal.
inline bool ZVector4::operator==(const ZVector4& rhs) const
{
    return x == rhs.x && y == rhs.y && z == rhs.z && w == rhs.w;
}

inline bool ZVector4::operator!=(const ZVector4& rhs) const
{
    return !(*this == rhs);
}

// False as soon as one component is infinite or NaN, which makes it a way to detect the result of
// a division by zero.
inline bool ZVector4::Valid() const
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w);
}

inline ZVector4& ZVector4::Negate()
{
    x *= -1.0f;
    y *= -1.0f;
    z *= -1.0f;
    w *= -1.0f;
    return *this;
}

inline void ZVector4::ScaleByVector(const ZVector4& rhs)
{
    *this *= rhs;
}

inline ZVector4 ZVector4::ScaledByVector(const ZVector4& rhs) const
{
    return *this * rhs;
}

// Each component depends only on its own counterpart, so v may be this same object.
inline void ZVector4::AddScaledVector(const ZVector4& v, float s)
{
    x += v.x * s;
    y += v.y * s;
    z += v.z * s;
    w += v.w * s;
}

inline float ZVector4::Dot(const ZVector4& rhs) const
{
    return x * rhs.x + y * rhs.y + z * rhs.z + w * rhs.w;
}

// Saves the square root when only comparing lengths: (1, 2, 2, 4) gives 1 + 4 + 4 + 16 = 25, for a
// length of 5.
inline float ZVector4::LengthSq() const
{
    return Dot(*this);
}

inline float ZVector4::Length() const
{
    return std::sqrt(LengthSq());
}

// Returns the length from before the scaling, so it has to be read first: (0, 3, 0, 4) returns 5
// and becomes (0, 0.6, 0, 0.8).
inline float ZVector4::Normalize()
{
    const float length = Length();
    *this /= length;
    return length;
}

inline ZVector4 ZVector4::Normalized() const
{
    return *this / Length();
}

inline float ZVector4::AttemptNormalize()
{
    const float lengthSq = LengthSq();
    // The limit applies to the squared length, so it corresponds to a length of about 1e-4. A
    // declined vector stays unchanged. A NaN fails this comparison and goes on to the division,
    // leaving NaN components.
    if (std::fabs(lengthSq) <= 1e-8f)
    {
        return lengthSq;
    }
    const float length = std::sqrt(lengthSq);
    *this /= length;
    return length;
}

inline ZVector4 operator*(float s, const ZVector4& v)
{
    return v * s;
}

}

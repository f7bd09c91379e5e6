/*
 * Provides a two-float vector whose arithmetic is inline and works component by component. Length,
 * LengthSq and the normalising methods all rest on Dot, so a change there reaches each of them.
 * Indexing goes through ToFloats, which treats the two members as an array. The class does not
 * guard against zero divisors except in AttemptNormalize, unlike the three-component vector, so
 * code moved between the two can behave differently.
 */
#pragma once

#include <cmath>

namespace MathLib
{

class ZVector2
{
public:
    // x and y must stay adjacent and in this order, because ToFloats hands out the address of x as
    // the start of two floats.
    float x;
    float y;

    static const ZVector2 cZero;
    static const ZVector2 cXAxis;
    static const ZVector2 cYAxis;

    constexpr ZVector2() : x(0.0f), y(0.0f) {}
    constexpr ZVector2(float x_, float y_) : x(x_), y(y_) {}
    // Reads two floats, so p must point to at least that many. Being explicit, it stops a pointer
    // from turning into a vector unnoticed.
    explicit ZVector2(const float* p) : x(p[0]), y(p[1]) {}

    void            Set(float x_, float y_);
    void            Splat(float s);
    void            ZeroOut();

    float*          ToFloats();
    const float*    ToFloats() const;
    float&          operator[](unsigned i);
    float           operator[](unsigned i) const;

    ZVector2        operator-() const;
    ZVector2        operator+(const ZVector2& rhs) const;
    ZVector2        operator-(const ZVector2& rhs) const;
    ZVector2        operator*(float s) const;
    // Multiplies matching components; the scalar product is Dot.
    ZVector2        operator*(const ZVector2& rhs) const;
    ZVector2        operator/(float s) const;
    ZVector2        operator/(const ZVector2& rhs) const;
    ZVector2&       operator+=(const ZVector2& rhs);
    ZVector2&       operator-=(const ZVector2& rhs);
    ZVector2&       operator*=(float s);
    ZVector2&       operator*=(const ZVector2& rhs);
    ZVector2&       operator/=(float s);
    ZVector2&       operator/=(const ZVector2& rhs);

    bool            operator==(const ZVector2& rhs) const;
    bool            operator!=(const ZVector2& rhs) const;
    bool            Valid() const;

    ZVector2&       Negate();
    void            AddScaledVector(const ZVector2& v, float s);
    float           Dot(const ZVector2& rhs) const;
    float           Length() const;
    float           LengthSq() const;
    ZVector2        Reflect(const ZVector2& n) const;

    // Divisions here are unguarded: a zero length gives infinities or NaN.
    float           Normalize();
    ZVector2        Normalized() const;
    // Declines (and returns the squared length) when |length^2| <= 1e-8.
    float           AttemptNormalize();
};

float Dot(const ZVector2& a, const ZVector2& b);

inline void ZVector2::Set(float x_, float y_)
{
    x = x_;
    y = y_;
}

inline void ZVector2::Splat(float s)
{
    x = s;
    y = s;
}

inline void ZVector2::ZeroOut()
{
    x = 0.0f;
    y = 0.0f;
}

inline float* ZVector2::ToFloats()
{
    return &x;
}

inline const float* ZVector2::ToFloats() const
{
    return &x;
}

inline float& ZVector2::operator[](unsigned i)
{
    // i must be 0 or 1; nothing checks it.
    return ToFloats()[i];
}

inline float ZVector2::operator[](unsigned i) const
{
    return ToFloats()[i];
}

inline ZVector2 ZVector2::operator-() const
{
    return ZVector2(-x, -y);
}

inline ZVector2 ZVector2::operator+(const ZVector2& rhs) const
{
    return ZVector2(x + rhs.x, y + rhs.y);
}

inline ZVector2 ZVector2::operator-(const ZVector2& rhs) const
{
    return ZVector2(x - rhs.x, y - rhs.y);
}

inline ZVector2 ZVector2::operator*(float s) const
{
    return ZVector2(x * s, y * s);
}

inline ZVector2 ZVector2::operator*(const ZVector2& rhs) const
{
    return ZVector2(x * rhs.x, y * rhs.y);
}

inline ZVector2 ZVector2::operator/(float s) const
{
    return ZVector2(x / s, y / s);
}

inline ZVector2 ZVector2::operator/(const ZVector2& rhs) const
{
    return ZVector2(x / rhs.x, y / rhs.y);
}

inline ZVector2& ZVector2::operator+=(const ZVector2& rhs)
{
    x += rhs.x;
    y += rhs.y;
    return *this;
}

inline ZVector2& ZVector2::operator-=(const ZVector2& rhs)
{
    x -= rhs.x;
    y -= rhs.y;
    return *this;
}

inline ZVector2& ZVector2::operator*=(float s)
{
    x *= s;
    y *= s;
    return *this;
}

inline ZVector2& ZVector2::operator*=(const ZVector2& rhs)
{
    x *= rhs.x;
    y *= rhs.y;
    return *this;
}

// s is passed by value, so v /= v.x still divides y by the old x.
inline ZVector2& ZVector2::operator/=(float s)
{
    x /= s;
    y /= s;
    return *this;
}

inline ZVector2& ZVector2::operator/=(const ZVector2& rhs)
{
    x /= rhs.x;
    y /= rhs.y;
    return *this;
}

inline bool ZVector2::operator==(const ZVector2& rhs) const
{
    // Exact comparison: 0 equals -0, and a vector holding NaN does not equal itself.
    return x == rhs.x && y == rhs.y;
}

inline bool ZVector2::operator!=(const ZVector2& rhs) const
{
    return !(*this == rhs);
}

inline bool ZVector2::Valid() const
{
    // False if either component is infinite or NaN, which is how an earlier division by zero shows
    // up.
    return std::isfinite(x) && std::isfinite(y);
}

inline ZVector2& ZVector2::Negate()
{
    x *= -1.0f;
    y *= -1.0f;
    return *this;
}

inline void ZVector2::AddScaledVector(const ZVector2& v, float s)
{
    x += v.x * s;
    y += v.y * s;
}

inline float ZVector2::Dot(const ZVector2& rhs) const
{
    return x * rhs.x + y * rhs.y;
}

inline float ZVector2::LengthSq() const
{
    return Dot(*this);
}

inline float ZVector2::Length() const
{
    return std::sqrt(LengthSq());
}

inline ZVector2 ZVector2::Reflect(const ZVector2& n) const
{
    // Keeps the part along n and flips the part across it: (1, 2) about (0, 1) gives (0, 4) - (1,
    // 2) = (-1, 2). This is the negative of a bounce off a surface with normal n, and n must be
    // unit length.
    return n * (2.0f * Dot(n)) - *this;
}

// Returns the length from before the division, so (3, 4) becomes (0.6, 0.8) and 5 is returned.
inline float ZVector2::Normalize()
{
    const float length = Length();
    *this /= length;
    return length;
}

inline ZVector2 ZVector2::Normalized() const
{
    return *this / Length();
}

inline float ZVector2::AttemptNormalize()
{
    const float lengthSq = LengthSq();
    // The limit corresponds to a length of 1e-4. A declined vector keeps its value: (0.00005, 0)
    // stays as it is and 2.5e-9 comes back. NaN fails this comparison and goes on to the division.
    if (std::fabs(lengthSq) <= 1e-8f)
    {
        return lengthSq;
    }
    const float length = std::sqrt(lengthSq);
    *this /= length;
    return length;
}

// Lets callers use the same Dot(a, b) spelling for both vector sizes.
inline float Dot(const ZVector2& a, const ZVector2& b)
{
    return a.Dot(b);
}

}

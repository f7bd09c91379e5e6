/*
 * Provides the three-float vector with its arithmetic, length and comparison operations, inline
 * for use in tight loops. The free functions mostly forward to the members, so behaviour is
 * decided in the class and the free forms follow. Lengths are built from Dot, and the normalising
 * methods divide through the guarded scalar operators. Those methods use different cut-offs for
 * short vectors, so they are not interchangeable near zero. Projection and reflection assume a
 * unit direction and do not check it.
 */
#pragma once

#include "math/Vector2.h"

#include <cmath>
#include <iosfwd>

namespace MathLib
{

class ZVector3
{
public:
    // ToFloats exposes these three as an array starting at x, so their order and adjacency matter.
    float x;
    float y;
    float z;

    static const ZVector3 cZero;
    static const ZVector3 cXAxis;
    static const ZVector3 cYAxis;
    static const ZVector3 cZAxis;
    // A vector of ones for scaling, not a vector of length 1.
    static const ZVector3 Unit;

    // Colours, 0 to 255 per channel.
    static const ZVector3 Black;
    static const ZVector3 Blue;
    static const ZVector3 Caramel;
    static const ZVector3 Cyan;
    static const ZVector3 Emerald;
    static const ZVector3 Gray;
    static const ZVector3 Grey;
    static const ZVector3 Green;
    static const ZVector3 Magenta;
    static const ZVector3 Orange;
    static const ZVector3 Red;
    static const ZVector3 RoseQuartz;
    static const ZVector3 Serenity;
    static const ZVector3 White;
    static const ZVector3 Yellow;

    static ZVector3 GetCZero();
    static ZVector3 GetCXAxis();
    static ZVector3 GetCYAxis();
    static ZVector3 GetCZAxis();
    static ZVector3 GetUnit();
    static ZVector3 GetBlack();
    static ZVector3 GetBlue();
    static ZVector3 GetCyan();
    static ZVector3 GetGray();
    static ZVector3 GetGrey();
    static ZVector3 GetGreen();
    static ZVector3 GetMagenta();
    static ZVector3 GetRed();
    static ZVector3 GetWhite();
    // Not the Yellow constant: its blue channel is 4.08.
    static ZVector3 GetYellow();

    constexpr ZVector3() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr ZVector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Explicit, so a lone float is not silently spread over all three components where a vector is
    // expected.
    constexpr explicit ZVector3(float s) : x(s), y(s), z(s) {}
    // p must point to at least three readable floats.
    explicit ZVector3(const float* p) : x(p[0]), y(p[1]), z(p[2]) {}
    constexpr ZVector3(const ZVector2& v, float z_) : x(v.x), y(v.y), z(z_) {}

    void            Set(float x_, float y_, float z_);
    void            Splat(float s);
    void            ZeroOut();

    float*          ToFloats();
    const float*    ToFloats() const;
    float&          operator[](unsigned i);
    float           operator[](unsigned i) const;

    ZVector3        operator-() const;
    ZVector3        operator+(const ZVector3& rhs) const;
    ZVector3        operator-(const ZVector3& rhs) const;
    ZVector3        operator*(float s) const;
    // Component by component; use Dot or Cross for the vector products.
    ZVector3        operator*(const ZVector3& rhs) const;
    // A zero divisor returns an unchanged copy.
    ZVector3        operator/(float s) const;
    // A zero dividend gives 0 whatever the divisor.
    ZVector3        operator/(const ZVector3& rhs) const;
    ZVector3&       operator+=(const ZVector3& rhs);
    ZVector3&       operator-=(const ZVector3& rhs);
    ZVector3&       operator*=(float s);
    ZVector3&       operator*=(const ZVector3& rhs);
    // A zero divisor leaves the vector unchanged.
    ZVector3&       operator/=(float s);
    // A component whose divisor is 0 is left unchanged.
    ZVector3&       operator/=(const ZVector3& rhs);

    bool            operator==(const ZVector3& rhs) const;
    bool            operator!=(const ZVector3& rhs) const;
    bool            Valid() const;

    ZVector3&       Negate();
    void            ScaleByVector(const ZVector3& rhs);
    void            AddScaledVector(const ZVector3& v, float s);
    float           Dot(const ZVector3& rhs) const;
    ZVector3        Cross(const ZVector3& rhs) const;
    float           Length() const;
    float           LengthSq() const;
    ZVector3        Reflect(const ZVector3& n) const;
    ZVector3        Project(const ZVector3& n) const;

    // Divides only when the length exceeds 1e-5; returns the length either way.
    float           Normalize();
    // Unchanged copy only for a length of exactly 0.
    ZVector3        Normalized() const;
    // Declines (and returns the squared length) below 1e-16 or on NaN.
    float           AttemptNormalize();

    void            Ceil();
    void            Floor();
    void            Truncate();
    void            Round();
    void            RoundToExtremes();
};

ZVector3        ToVector3(const ZVector2& v, float z);
ZVector2        ToVector2(const ZVector3& v);
void            ZeroOut(ZVector3* v);
ZVector3        Negated(const ZVector3& v);
void            Negate(ZVector3* v);
ZVector3        operator*(float s, const ZVector3& v);
ZVector3        ScaledByVector(const ZVector3& a, const ZVector3& b);
ZVector3        DividedByVector(const ZVector3& a, const ZVector3& b);
float           Dot(const ZVector3& a, const ZVector3& b);
float           Length(const ZVector3& v);
float           LengthSq(const ZVector3& v);
float           Distance(const ZVector3& a, const ZVector3& b);
ZVector3        Cross(const ZVector3& a, const ZVector3& b);
ZVector3        Cross2d(const ZVector3& a, const ZVector3& b);
ZVector3        ProjectOut(const ZVector3& v, const ZVector3& n);
ZVector3        Abs(const ZVector3& v);
ZVector3        Min(const ZVector3& a, const ZVector3& b);
ZVector3        Max(const ZVector3& a, const ZVector3& b);
ZVector3        Lerp(const ZVector3& a, const ZVector3& b, float t);
bool            AllLess(const ZVector3& a, const ZVector3& b);
bool            AnyLess(const ZVector3& a, const ZVector3& b);
bool            AllGreater(const ZVector3& a, const ZVector3& b);
bool            AnyGreater(const ZVector3& a, const ZVector3& b);
float           Normalize(ZVector3* v);
float           AttemptNormalize(ZVector3* v);
ZVector3        Normalized(const ZVector3& v);

// Each component rounded to 4 decimals.
ZVector3        Round(ZVector3 v);
void            Clamp(ZVector3* v, float min, float max);
ZVector3        Clamped(const ZVector3& v, float min, float max);
// wasClamped is always written: true when any component changed.
ZVector3        DebugClamp(const ZVector3& v, float min, float max, bool& wasClamped);

// "x, y, z" in the stream's float format, nothing else.
std::ostream&   operator<<(std::ostream& os, const ZVector3& v);

inline void ZVector3::Set(float x_, float y_, float z_)
{
    x = x_;
    y = y_;
    z = z_;
}

inline void ZVector3::Splat(float s)
{
    x = s;
    y = s;
    z = s;
}

inline void ZVector3::ZeroOut()
{
    x = 0.0f;
    y = 0.0f;
    z = 0.0f;
}

inline float* ZVector3::ToFloats()
{
    return &x;
}

inline const float* ZVector3::ToFloats() const
{
    return &x;
}

inline float& ZVector3::operator[](unsigned i)
{
    // i must be 0, 1 or 2; it is not checked.
    return ToFloats()[i];
}

inline float ZVector3::operator[](unsigned i) const
{
    return ToFloats()[i];
}

inline ZVector3 ZVector3::operator-() const
{
    return ZVector3(-x, -y, -z);
}

inline ZVector3 ZVector3::operator+(const ZVector3& rhs) const
{
    return ZVector3(x + rhs.x, y + rhs.y, z + rhs.z);
}

inline ZVector3 ZVector3::operator-(const ZVector3& rhs) const
{
    return ZVector3(x - rhs.x, y - rhs.y, z - rhs.z);
}

inline ZVector3 ZVector3::operator*(float s) const
{
    return ZVector3(x * s, y * s, z * s);
}

inline ZVector3 ZVector3::operator*(const ZVector3& rhs) const
{
    return ZVector3(x * rhs.x, y * rhs.y, z * rhs.z);
}

inline ZVector3 ZVector3::operator/(float s) const
{
    // Only an exact zero, of either sign, is caught. A very small divisor still divides and can
    // overflow to infinity.
    if (s == 0.0f)
    {
        return *this;
    }
    return ZVector3(x / s, y / s, z / s);
}

inline ZVector3 ZVector3::operator/(const ZVector3& rhs) const
{
    // Testing the dividend avoids 0 / 0, which would be NaN, but a non-zero component over zero
    // still gives infinity. (2, 0, 6) / (0, 0, 3) is (infinity, 0, 2).
    return ZVector3(x == 0.0f ? 0.0f : x / rhs.x,
                    y == 0.0f ? 0.0f : y / rhs.y,
                    z == 0.0f ? 0.0f : z / rhs.z);
}

inline ZVector3& ZVector3::operator+=(const ZVector3& rhs)
{
    x += rhs.x;
    y += rhs.y;
    z += rhs.z;
    return *this;
}

inline ZVector3& ZVector3::operator-=(const ZVector3& rhs)
{
    x -= rhs.x;
    y -= rhs.y;
    z -= rhs.z;
    return *this;
}

inline ZVector3& ZVector3::operator*=(float s)
{
    x *= s;
    y *= s;
    z *= s;
    return *this;
}

inline ZVector3& ZVector3::operator*=(const ZVector3& rhs)
{
    x *= rhs.x;
    y *= rhs.y;
    z *= rhs.z;
    return *this;
}

// s is a copy, so dividing a vector by one of its own components uses the original value
// throughout.
inline ZVector3& ZVector3::operator/=(float s)
{
    if (s != 0.0f)
    {
        x /= s;
        y /= s;
        z /= s;
    }
    return *this;
}

inline ZVector3& ZVector3::operator/=(const ZVector3& rhs)
{
    // Tests the divisor, where the binary operator tests the dividend, so the two can disagree:
    // (2, 0, 6) divided in place by (0, 0, 3) becomes (2, 0, 2), with no infinity.
    if (rhs.x != 0.0f)
    {
        x /= rhs.x;
    }
    if (rhs.y != 0.0f)
    {
        y /= rhs.y;
    }
    if (rhs.z != 0.0f)
    {
        z /= rhs.z;
    }
    return *this;
}

inline bool ZVector3::operator==(const ZVector3& rhs) const
{
    // Exact comparison without tolerance. NaN in any component makes this false, even against the
    // same vector.
    return x == rhs.x && y == rhs.y && z == rhs.z;
}

inline bool ZVector3::operator!=(const ZVector3& rhs) const
{
    return !(*this == rhs);
}

inline bool ZVector3::Valid() const
{
    // One infinite or NaN component is enough to make the vector invalid.
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

inline ZVector3& ZVector3::Negate()
{
    x *= -1.0f;
    y *= -1.0f;
    z *= -1.0f;
    return *this;
}

inline void ZVector3::ScaleByVector(const ZVector3& rhs)
{
    *this *= rhs;
}

// Adds v * s without a temporary vector, as in position += velocity * time.
inline void ZVector3::AddScaledVector(const ZVector3& v, float s)
{
    x += v.x * s;
    y += v.y * s;
    z += v.z * s;
}

inline float ZVector3::Dot(const ZVector3& rhs) const
{
    return x * rhs.x + y * rhs.y + z * rhs.z;
}

inline ZVector3 ZVector3::Cross(const ZVector3& rhs) const
{
    // Right-handed: x cross y is z. Swapping the operands flips the sign, and parallel vectors
    // give zero.
    return ZVector3(y * rhs.z - z * rhs.y,
                    z * rhs.x - x * rhs.z,
                    x * rhs.y - y * rhs.x);
}

inline float ZVector3::LengthSq() const
{
    // Skips the square root, which makes it the cheaper choice for comparing lengths.
    return Dot(*this);
}

inline float ZVector3::Length() const
{
    return std::sqrt(LengthSq());
}

inline ZVector3 ZVector3::Reflect(const ZVector3& n) const
{
    // Mirrors the vector about the line of n: (1, 2, 0) about y gives (-1, 2, 0). To get a bounce
    // off a surface with that normal, negate the result. n must be unit length.
    return n * (2.0f * Dot(n)) - *this;
}

inline ZVector3 ZVector3::Project(const ZVector3& n) const
{
    // Correct only for a unit n, since its length enters twice. Projecting (3, 5, 0) on (0, 2, 0)
    // gives (0, 20, 0), where the unit axis gives (0, 5, 0).
    return n * Dot(n);
}

inline float ZVector3::Normalize()
{
    const float length = Length();
    // A vector of length 1e-6 stays that short here, while Normalized and AttemptNormalize would
    // both scale it to length 1. Callers that need a unit result must check the returned length.
    // NaN fails the test and is also left alone.
    if (length > 1e-5f)
    {
        *this /= length;
    }
    return length;
}

inline ZVector3 ZVector3::Normalized() const
{
    const float length = Length();
    // Guards only against exact zero, so a tiny vector is still scaled up, along with any rounding
    // error in its direction.
    if (length == 0.0f)
    {
        return *this;
    }
    return *this / length;
}

inline float ZVector3::AttemptNormalize()
{
    const float lengthSq = LengthSq();
    // Written as a negated comparison so that NaN, for which each ordered comparison is false, is
    // declined as well. The limit corresponds to a length of 1e-8, much smaller than the 1e-4 of
    // the two-component version.
    if (!(lengthSq >= 1e-16f))
    {
        // This is the squared length, not the length, so a caller can only use it to see that the
        // vector was too short.
        return lengthSq;
    }
    const float length = std::sqrt(lengthSq);
    *this /= length;
    return length;
}

inline ZVector3 ToVector3(const ZVector2& v, float z)
{
    return ZVector3(v, z);
}

// Drops z.
inline ZVector2 ToVector2(const ZVector3& v)
{
    return ZVector2(v.x, v.y);
}

inline void ZeroOut(ZVector3* v)
{
    v->ZeroOut();
}

inline ZVector3 Negated(const ZVector3& v)
{
    return -v;
}

inline void Negate(ZVector3* v)
{
    v->Negate();
}

// Allows the scalar on the left; the member operator covers only vector * scalar.
inline ZVector3 operator*(float s, const ZVector3& v)
{
    return v * s;
}

inline ZVector3 ScaledByVector(const ZVector3& a, const ZVector3& b)
{
    return a * b;
}

// Follows the binary operator, so a zero dividend gives 0 even over a zero divisor.
inline ZVector3 DividedByVector(const ZVector3& a, const ZVector3& b)
{
    return a / b;
}

inline float Dot(const ZVector3& a, const ZVector3& b)
{
    return a.Dot(b);
}

inline float Length(const ZVector3& v)
{
    return v.Length();
}

inline float LengthSq(const ZVector3& v)
{
    return v.LengthSq();
}

inline float Distance(const ZVector3& a, const ZVector3& b)
{
    // The order of subtraction does not affect the result, since only the length is used.
    return (b - a).Length();
}

inline ZVector3 Cross(const ZVector3& a, const ZVector3& b)
{
    return a.Cross(b);
}

inline ZVector3 Cross2d(const ZVector3& a, const ZVector3& b)
{
    // Ignores both z inputs. The z result is positive when b lies counterclockwise from a: (1, 0)
    // and (0, 1) give 1. It is also the signed area of the parallelogram they span.
    return ZVector3(0.0f, 0.0f, a.x * b.y - a.y * b.x);
}

inline ZVector3 ProjectOut(const ZVector3& v, const ZVector3& n)
{
    // Dot is evaluated first, then scaled by n and subtracted, leaving the part across n. With n =
    // (0, 1, 0), (3, 5, 0) becomes (3, 0, 0). n must be unit length.
    return v - n * v.Dot(n);
}

inline ZVector3 Abs(const ZVector3& v)
{
    return ZVector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

inline ZVector3 Min(const ZVector3& a, const ZVector3& b)
{
    // Picks each component separately, so the result may equal neither input. A failed comparison
    // selects a, so NaN in a survives while NaN in b is passed over.
    return ZVector3(b.x < a.x ? b.x : a.x,
                    b.y < a.y ? b.y : a.y,
                    b.z < a.z ? b.z : a.z);
}

inline ZVector3 Max(const ZVector3& a, const ZVector3& b)
{
    // A failed comparison selects b here, so NaN in b survives while NaN in a is passed over, the
    // reverse of Min.
    return ZVector3(a.x > b.x ? a.x : b.x,
                    a.y > b.y ? a.y : b.y,
                    a.z > b.z ? a.z : b.z);
}

inline ZVector3 Lerp(const ZVector3& a, const ZVector3& b, float t)
{
    // t is not clamped, so values outside 0 to 1 extrapolate. t = 0 returns a for finite inputs,
    // but at t = 1 rounding in (b - a) + a can miss b slightly.
    return (b - a) * t + a;
}

inline bool AllLess(const ZVector3& a, const ZVector3& b)
{
    // Strict in each component. A false result does not imply AllGreater: (1, 5, 1) and (2, 2, 2)
    // satisfy neither, though AnyLess and AnyGreater both hold.
    return a.x < b.x && a.y < b.y && a.z < b.z;
}

inline bool AnyLess(const ZVector3& a, const ZVector3& b)
{
    // NaN components never count as less, so a vector made only of NaN returns false.
    return a.x < b.x || a.y < b.y || a.z < b.z;
}

inline bool AllGreater(const ZVector3& a, const ZVector3& b)
{
    // Equal components make this false, so a point lying on a bound does not pass a test against
    // it.
    return a.x > b.x && a.y > b.y && a.z > b.z;
}

inline bool AnyGreater(const ZVector3& a, const ZVector3& b)
{
    return a.x > b.x || a.y > b.y || a.z > b.z;
}

// Changes *v in place and returns its former length; v must not be null.
inline float Normalize(ZVector3* v)
{
    return v->Normalize();
}

inline float AttemptNormalize(ZVector3* v)
{
    return v->AttemptNormalize();
}

// Leaves v untouched and returns a copy, following the member's exact-zero rule rather than the
// cut-off of Normalize.
inline ZVector3 Normalized(const ZVector3& v)
{
    return v.Normalized();
}

}

/*
 * Holds the shared constants of the three-component vector and its rounding, clamping and printing
 * code. Each rounding method applies one scalar rule to x, y and z in turn, and the rules differ
 * mainly in how they treat negatives and halves. The two clamping paths agree on ordinary input
 * with min no greater than max, but treat NaN differently. The getters return copies of local
 * statics, apart from the namespace-level constants.
 */
#include "math/Vector3.h"

#include <algorithm>
#include <cstdint>
#include <ostream>

namespace MathLib
{

// Constexpr constructors with literal arguments make these constant-initialised, so they hold
// their values before any dynamic initialisation runs.
const ZVector3 ZVector3::cZero(0.0f, 0.0f, 0.0f);
const ZVector3 ZVector3::cXAxis(1.0f, 0.0f, 0.0f);
const ZVector3 ZVector3::cYAxis(0.0f, 1.0f, 0.0f);
const ZVector3 ZVector3::cZAxis(0.0f, 0.0f, 1.0f);
// All components are 1, so its length is sqrt(3), not 1.
const ZVector3 ZVector3::Unit(1.0f, 1.0f, 1.0f);

const ZVector3 ZVector3::Black(0.0f, 0.0f, 0.0f);
const ZVector3 ZVector3::Blue(0.0f, 0.0f, 255.0f);
const ZVector3 ZVector3::Caramel(218.0f, 165.0f, 32.0f);
const ZVector3 ZVector3::Cyan(0.0f, 255.0f, 255.0f);
const ZVector3 ZVector3::Emerald(0.0f, 152.0f, 116.0f);
const ZVector3 ZVector3::Gray(127.5f, 127.5f, 127.5f);
const ZVector3 ZVector3::Grey(127.5f, 127.5f, 127.5f);
const ZVector3 ZVector3::Green(0.0f, 255.0f, 0.0f);
const ZVector3 ZVector3::Magenta(255.0f, 0.0f, 255.0f);
const ZVector3 ZVector3::Orange(255.0f, 165.0f, 0.0f);
const ZVector3 ZVector3::Red(255.0f, 0.0f, 0.0f);
const ZVector3 ZVector3::RoseQuartz(247.0f, 202.0f, 201.0f);
const ZVector3 ZVector3::Serenity(146.0f, 168.0f, 209.0f);
const ZVector3 ZVector3::White(255.0f, 255.0f, 255.0f);
const ZVector3 ZVector3::Yellow(255.0f, 234.6f, 0.0f);

// This and the getters below return by value, so a caller can change its copy without touching the
// static.
ZVector3 ZVector3::GetCZero()
{
    static const ZVector3 value(0.0f, 0.0f, 0.0f);
    return value;
}

ZVector3 ZVector3::GetCXAxis()
{
    static const ZVector3 value(1.0f, 0.0f, 0.0f);
    return value;
}

ZVector3 ZVector3::GetCYAxis()
{
    static const ZVector3 value(0.0f, 1.0f, 0.0f);
    return value;
}

ZVector3 ZVector3::GetCZAxis()
{
    static const ZVector3 value(0.0f, 0.0f, 1.0f);
    return value;
}

ZVector3 ZVector3::GetUnit()
{
    static const ZVector3 value(1.0f, 1.0f, 1.0f);
    return value;
}

ZVector3 ZVector3::GetBlack()
{
    static const ZVector3 value(0.0f, 0.0f, 0.0f);
    return value;
}

ZVector3 ZVector3::GetBlue()
{
    static const ZVector3 value(0.0f, 0.0f, 255.0f);
    return value;
}

ZVector3 ZVector3::GetCyan()
{
    static const ZVector3 value(0.0f, 255.0f, 255.0f);
    return value;
}

ZVector3 ZVector3::GetGray()
{
    static const ZVector3 value(127.5f, 127.5f, 127.5f);
    return value;
}

ZVector3 ZVector3::GetGrey()
{
    static const ZVector3 value(127.5f, 127.5f, 127.5f);
    return value;
}

ZVector3 ZVector3::GetGreen()
{
    static const ZVector3 value(0.0f, 255.0f, 0.0f);
    return value;
}

ZVector3 ZVector3::GetMagenta()
{
    static const ZVector3 value(255.0f, 0.0f, 255.0f);
    return value;
}

ZVector3 ZVector3::GetRed()
{
    static const ZVector3 value(255.0f, 0.0f, 0.0f);
    return value;
}

ZVector3 ZVector3::GetWhite()
{
    static const ZVector3 value(255.0f, 255.0f, 255.0f);
    return value;
}

ZVector3 ZVector3::GetYellow()
{
    static const ZVector3 value(255.0f, 234.6f, 4.08f);
    return value;
}

void ZVector3::Ceil()
{
    // Rounds towards positive infinity: -1.5 becomes -1.
    x = std::ceil(x);
    y = std::ceil(y);
    z = std::ceil(z);
}

void ZVector3::Floor()
{
    // Rounds towards negative infinity: -1.5 becomes -2.
    x = std::floor(x);
    y = std::floor(y);
    z = std::floor(z);
}

namespace
{
    // Floats of magnitude 2^31 or more are already whole, and NaN stays NaN:
    // only values inside the int32 range go through the conversion.
    float TruncateComponent(float c)
    {
        // Converting a float outside the int32 range is undefined behaviour, so this test must
        // come before the cast. NaN fails it too.
        if (std::fabs(c) < 2147483648.0f)
        {
            // The cast drops the fraction towards zero: 1.7 gives 1 and -1.7 gives -1. A value
            // such as -0.5 comes back as plain 0, since an integer has no negative zero.
            return static_cast<float>(static_cast<int32_t>(c));
        }
        return c;
    }

    float RoundAwayFromZero(float c)
    {
        // 0.2 becomes 1 and -0.2 becomes -1; whole numbers, zero included, stay put.
        return c > 0.0f ? std::ceil(c) : std::floor(c);
    }

    float RoundToFourDecimals(float c)
    {
        // 1.23456 scales to 12345.6, rounds to 12346 and returns as 1.2346. Exact halves go
        // upwards, also for negatives.
        return std::floor(c * 10000.0f + 0.5f) / 10000.0f;
    }

    float ClampComponent(float c, float min, float max)
    {
        // The lower bound is applied last, so min wins if the bounds are crossed. A NaN loses the
        // inner comparison and comes out as max when the bounds are in order.
        return std::max(min, std::min(max, c));
    }

    // changed is only ever set to true here, so one flag can gather the results of several calls;
    // the caller must clear it first. NaN fails both tests and is returned unchanged with the flag
    // untouched.
    float DebugClampComponent(float c, float min, float max, bool& changed)
    {
        if (c < min)
        {
            changed = true;
            return min;
        }
        if (c > max)
        {
            changed = true;
            return max;
        }
        return c;
    }
}

void ZVector3::Truncate()
{
    x = TruncateComponent(x);
    y = TruncateComponent(y);
    z = TruncateComponent(z);
}

void ZVector3::Round()
{
    // Halves go upwards, not away from zero: 2.5 becomes 3 but -2.5 becomes -2.
    x = std::floor(x + 0.5f);
    y = std::floor(y + 0.5f);
    z = std::floor(z + 0.5f);
}

void ZVector3::RoundToExtremes()
{
    x = RoundAwayFromZero(x);
    y = RoundAwayFromZero(y);
    z = RoundAwayFromZero(z);
}

// Unlike the member Round, which goes to whole numbers, this keeps four decimals and returns a new
// vector.
ZVector3 Round(ZVector3 v)
{
    return ZVector3(RoundToFourDecimals(v.x), RoundToFourDecimals(v.y), RoundToFourDecimals(v.z));
}

// Clamped builds its result before the assignment, so working in place is fine. v must not be
// null.
void Clamp(ZVector3* v, float min, float max)
{
    *v = Clamped(*v, min, max);
}

ZVector3 Clamped(const ZVector3& v, float min, float max)
{
    return ZVector3(ClampComponent(v.x, min, max), ClampComponent(v.y, min, max), ClampComponent(v.z, min, max));
}

ZVector3 DebugClamp(const ZVector3& v, float min, float max, bool& wasClamped)
{
    // Clears whatever the caller left in the flag, because the three calls below can only raise
    // it.
    wasClamped = false;
    const float x = DebugClampComponent(v.x, min, max, wasClamped);
    const float y = DebugClampComponent(v.y, min, max, wasClamped);
    const float z = DebugClampComponent(v.z, min, max, wasClamped);
    return ZVector3(x, y, z);
}

std::ostream& operator<<(std::ostream& os, const ZVector3& v)
{
    os << v.x << ", " << v.y << ", " << v.z;
    return os;
}

}

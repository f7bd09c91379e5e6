/*
 * Stateless scalar helpers, mostly one-line wrappers over the C math library. Arguments are not
 * checked, so a value outside a function's domain comes back as NaN or infinity.
 */
#include "math/MathFunctions.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace MathLib
{

namespace
{
    // One step below the float nearest 180 / pi; the engine's degrees rely on it.
    const float cRadToDeg = 57.295776f;
    const float cDegToRad = 0.017453292f;
}

float DebugEpsilon()
{
    return 1e-8f;
}

float PositiveMax()
{
    return FLT_MAX;
}

float PositiveMin()
{
    return FLT_MIN;
}

bool DebugIsZero(float x)
{
    // The bound is absolute and inclusive; NaN compares false and so is not zero.
    return std::fabs(x) <= DebugEpsilon();
}

bool IsNegative(float x)
{
    // Reads the sign bit, so -0.0f counts as negative although -0.0f < 0.0f is false.
    return std::signbit(x);
}

bool IsPositive(float x)
{
    return !std::signbit(x);
}

float GetSign(float x)
{
    return std::signbit(x) ? -1.0f : 1.0f;
}

bool LessThan(float a, float b)
{
    return a < b;
}

bool LessThanOrEqual(float a, float b)
{
    return a <= b;
}

bool GreaterThan(float a, float b)
{
    return a > b;
}

bool GreaterThanOrEqual(float a, float b)
{
    return a >= b;
}

float Sqrt(float x)
{
    return std::sqrt(x);
}

float Rsqrt(float x)
{
    return 1.0f / std::sqrt(x);
}

float Sq(float x)
{
    return x * x;
}

float Pow(float base, float exponent)
{
    return std::pow(base, exponent);
}

float Log(float x)
{
    return std::log(x);
}

float FMod(float x, float y)
{
    // The result takes the sign of x: FMod(-5, 3) is -2, not 1.
    return std::fmod(x, y);
}

float Cos(float x)
{
    return std::cos(x);
}

float Sin(float x)
{
    return std::sin(x);
}

float Tan(float x)
{
    return std::tan(x);
}

float ArcTan2(float y, float x)
{
    return std::atan2(y, x);
}

float Ceil(float x)
{
    return std::ceil(x);
}

float Floor(float x)
{
    return std::floor(x);
}

float Abs(float x)
{
    return std::fabs(x);
}

int Abs(int x)
{
    return std::abs(x);
}

float Round(float x)
{
    // Halves go towards positive infinity: 2.5 gives 3, but -2.5 gives floor(-2.0) = -2, where
    // std::round would give -3.
    return std::floor(x + 0.5f);
}

float RadToDeg(float radians)
{
    return radians * cRadToDeg;
}

float DegToRad(float degrees)
{
    return degrees * cDegToRad;
}

bool IsValid(float x)
{
    return std::isfinite(x);
}

}

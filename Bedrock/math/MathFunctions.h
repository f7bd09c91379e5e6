/*
 * Declares MathLib's scalar helpers and defines the inverse trigonometric ones inline. Those pass
 * their argument through ClampNearOne before calling the C library, and hold no state.
 */
#pragma once

#include <cmath>

namespace MathLib
{

float DebugEpsilon();
float PositiveMax();
float PositiveMin();

bool  DebugIsZero(float x);
bool  IsNegative(float x);
bool  IsPositive(float x);
float GetSign(float x);

bool  LessThan(float a, float b);
bool  LessThanOrEqual(float a, float b);
bool  GreaterThan(float a, float b);
bool  GreaterThanOrEqual(float a, float b);

float Sqrt(float x);
float Rsqrt(float x);
float Sq(float x);
float Pow(float base, float exponent);
float Log(float x);
float FMod(float x, float y);
float Cos(float x);
float Sin(float x);
float Tan(float x);
float ArcTan2(float y, float x);
float Ceil(float x);
float Floor(float x);
float Abs(float x);
int   Abs(int x);
float Round(float x);

// Values just past +-1 (within 1.00001) are pulled back onto +-1 so that
// rounding noise in a dot product does not turn an inverse cosine into NaN.
inline float ClampNearOne(float x)
{
    const float nearOne = 1.00001f;
    // Both bounds are strict and narrow: 1.000005 becomes 1, while 1.1 is left alone, so
    // ArcCos(1.1) still yields NaN and a real domain error stays visible.
    if (x > 1.0f && x < nearOne)
    {
        return 1.0f;
    }
    if (x < -1.0f && x > -nearOne)
    {
        return -1.0f;
    }
    // NaN fails both tests above and is returned unchanged.
    return x;
}

inline float ArcCos(float x)
{
    return std::acos(ClampNearOne(x));
}

inline float ArcSin(float x)
{
    return std::asin(ClampNearOne(x));
}

inline float ArcTan(float x)
{
    return std::atan(ClampNearOne(x));
}

float RadToDeg(float radians);
float DegToRad(float degrees);

bool  IsValid(float x);

}

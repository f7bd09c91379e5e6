/*
 * Checks the scalar helpers at the values where they could differ from the standard library or
 * from a plain comparison: signed zero, infinity, NaN, rounding of halves and inputs slightly past
 * 1 for the inverse trigonometric functions. Tables hold the cases in which one input must satisfy
 * several functions at once, and the remaining tests compare single results, mostly exactly.
 */
#include "math/MathFunctions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace MathLib;

namespace
{

const float cInf = std::numeric_limits<float>::infinity();
const float cNaN = std::numeric_limits<float>::quiet_NaN();

std::uint32_t Bits(float f)
{
    return std::bit_cast<std::uint32_t>(f);
}

TEST(ScalarConstants, HaveTheirExactValues)
{
    EXPECT_EQ(DebugEpsilon(), 1e-8f);
    EXPECT_EQ(PositiveMax(), 3.4028235e38f);
    // 2^-126 is the smallest normal float; smaller positive denormals exist, so this is not the
    // least value above zero.
    EXPECT_EQ(PositiveMin(), std::ldexp(1.0f, -126));
}

TEST(ScalarAngles, UseTheEnginesConversionFactors)
{
    // The result is one float step below 57.29578, the float nearest to 180/pi. The bits are
    // pinned because a more accurate factor would change converted angles.
    EXPECT_EQ(Bits(RadToDeg(1.0f)), 0x42652EE0u);
    EXPECT_EQ(RadToDeg(1.0f), 57.295776f);
    EXPECT_NE(RadToDeg(1.0f), 57.29578f);
    EXPECT_EQ(DegToRad(180.0f), 3.1415927f);
    EXPECT_EQ(DegToRad(1.0f), 0.017453292f);
    EXPECT_EQ(DegToRad(-90.0f), -1.5707964f);
}

struct SignCase
{
    float value;
    bool  negative;
    float sign;
};

// Only the sign bit counts, so -0 gives -1 and no input in the table gives 0. A negated NaN is
// negative as well, which a comparison with 0 could not report.
TEST(ScalarSigns, FollowTheSignBit)
{
    const SignCase cases[] = {
        { 0.0f, false, 1.0f },
        { -0.0f, true, -1.0f },
        { 2.5f, false, 1.0f },
        { -1e-30f, true, -1.0f },
        { cInf, false, 1.0f },
        { -cInf, true, -1.0f },
        { -cNaN, true, -1.0f },
    };
    for (const SignCase& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(IsNegative(c.value), c.negative);
        EXPECT_EQ(IsPositive(c.value), !c.negative);
        EXPECT_EQ(GetSign(c.value), c.sign);
    }
}

TEST(ScalarTests, DebugIsZeroIncludesTheEpsilon)
{
    EXPECT_TRUE(DebugIsZero(0.0f));
    EXPECT_TRUE(DebugIsZero(-1e-8f));
    EXPECT_TRUE(DebugIsZero(1e-8f));
    EXPECT_FALSE(DebugIsZero(1.1e-8f));
    EXPECT_FALSE(DebugIsZero(cNaN));
}

TEST(ScalarTests, ComparisonsArePlain)
{
    EXPECT_TRUE(LessThan(1.0f, 2.0f));
    EXPECT_FALSE(LessThan(2.0f, 2.0f));
    EXPECT_TRUE(LessThanOrEqual(2.0f, 2.0f));
    EXPECT_TRUE(GreaterThan(3.0f, 2.0f));
    EXPECT_FALSE(GreaterThan(2.0f, 2.0f));
    // Comparisons treat the two zeros as equal, unlike IsNegative, which tells them apart.
    EXPECT_TRUE(GreaterThanOrEqual(-0.0f, 0.0f));
    EXPECT_FALSE(LessThanOrEqual(cNaN, cNaN));
}

TEST(ScalarTests, IsValidRejectsInfinityAndNaN)
{
    EXPECT_TRUE(IsValid(0.0f));
    EXPECT_TRUE(IsValid(PositiveMax()));
    EXPECT_FALSE(IsValid(cInf));
    EXPECT_FALSE(IsValid(-cInf));
    EXPECT_FALSE(IsValid(cNaN));
}

TEST(ScalarTests, RoundGoesHalfUp)
{
    EXPECT_EQ(Round(1.5f), 2.0f);
    // Halves go towards plus infinity, as in floor(x + 0.5): -1.5 becomes floor(-1) = -1, where
    // std::round would give -2.
    EXPECT_EQ(Round(-1.5f), -1.0f);
    EXPECT_EQ(Round(0.49f), 0.0f);
    EXPECT_EQ(Round(-2.51f), -3.0f);
}

TEST(ScalarTests, StandardFunctionsMatchTheLibrary)
{
    EXPECT_EQ(Sqrt(2.0f), std::sqrt(2.0f));
    EXPECT_EQ(Rsqrt(4.0f), 0.5f);
    EXPECT_EQ(Sq(-3.0f), 9.0f);
    EXPECT_EQ(Pow(2.0f, 10.0f), 1024.0f);
    EXPECT_EQ(Log(1.0f), 0.0f);
    EXPECT_EQ(FMod(7.5f, 2.0f), 1.5f);
    // The remainder takes the sign of the dividend, so it can be negative even with a positive
    // divisor.
    EXPECT_EQ(FMod(-7.5f, 2.0f), -1.5f);
    EXPECT_EQ(ArcTan2(1.0f, -1.0f), std::atan2(1.0f, -1.0f));
    EXPECT_EQ(Ceil(-1.5f), -1.0f);
    EXPECT_EQ(Floor(-1.5f), -2.0f);
    EXPECT_EQ(Abs(-2.0f), 2.0f);
    EXPECT_EQ(Abs(-7), 7);
    EXPECT_EQ(Cos(0.0f), 1.0f);
    EXPECT_EQ(Sin(0.5f), std::sin(0.5f));
    EXPECT_EQ(Tan(0.5f), std::tan(0.5f));
}

struct NearOneCase
{
    float value;
    float clamped;
};

TEST(ScalarInverseTrig, PullValuesJustPastOneBack)
{
    // The largest float below the bound, to show that the limit is strict: this value is pulled
    // back to 1 while 1.00001 itself is left alone.
    const float justInside = std::nextafter(1.00001f, 0.0f);
    const NearOneCase cases[] = {
        { 1.000005f, 1.0f },
        { -1.000005f, -1.0f },
        { justInside, 1.0f },
        { -justInside, -1.0f },
        { 1.00001f, 1.00001f },     // the bound itself is not pulled in
        { -1.00001f, -1.00001f },
        { 1.0001f, 1.0001f },
        { 0.25f, 0.25f },
        { 1.0f, 1.0f },
        { -1.0f, -1.0f },
    };
    for (const NearOneCase& c : cases)
    {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ClampNearOne(c.value), c.clamped);
        // Past 1 the arccosine and arcsine have no real value, so an input that was not pulled in
        // must come out as NaN.
        if (std::fabs(c.clamped) <= 1.0f)
        {
            EXPECT_EQ(ArcCos(c.value), std::acos(c.clamped));
            EXPECT_EQ(ArcSin(c.value), std::asin(c.clamped));
        }
        else
        {
            EXPECT_TRUE(std::isnan(ArcCos(c.value)));
            EXPECT_TRUE(std::isnan(ArcSin(c.value)));
        }
        // ArcTan clamps too although it needs no such limit: 1.000005 gives exactly atan(1).
        EXPECT_EQ(ArcTan(c.value), std::atan(c.clamped));
    }
}

TEST(ScalarInverseTrig, EdgeValuesOfArcCos)
{
    EXPECT_EQ(ArcCos(1.000005f), 0.0f);
    EXPECT_TRUE(std::isnan(ArcCos(1.0001f)));
    EXPECT_EQ(ArcCos(-1.000005f), std::acos(-1.0f));
    EXPECT_EQ(ArcSin(1.000005f), std::asin(1.0f));
}

}

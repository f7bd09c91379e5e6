/*
 * Fixes the behaviour of the two-, three- and four-component vectors, above all where they differ:
 * ZVector3 guards its normalisation and its division against zero, while the other two mostly
 * follow plain float arithmetic. Tables run one input through several related operations, and
 * member functions are checked against their free counterparts. Comparison is exact nearly
 * throughout, so inputs are chosen to give exact results or the expected value is rounded the same
 * way. NaN and the sign of zero need separate checks, because equality cannot see them.
 */
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace MathLib;

namespace
{

const float cInf = std::numeric_limits<float>::infinity();
const float cNaN = std::numeric_limits<float>::quiet_NaN();

// Equality treats 0 and -0 as the same value, so tests of negated zeros have to look at the sign
// itself.
bool SignBit(float f)
{
    return std::signbit(f);
}

// --- Normalisation thresholds --------------------------------------------

struct Normalize3Case
{
    const char* name;
    ZVector3    input;
    // Normalize returns the length measured beforehand, even if it then leaves the vector as it
    // was; the return value alone does not say that the vector is now a unit vector.
    float       normalizeReturn;
    ZVector3    afterNormalize;
    ZVector3    normalized;
    // For these inputs this is the original length; a non-zero vector that is declined returns its
    // squared length instead, which the next test covers.
    float       attemptReturn;
    ZVector3    afterAttempt;
};

// The three operations treat short vectors differently. For length 3e-6, Normalize leaves the
// vector alone, while Normalized and AttemptNormalize both give (1, 0, 0). A zero vector stays
// zero in all three, with no NaN.
TEST(Vector3Normalization, ThresholdsOfTheThreeOperations)
{
    const float tiny = 3e-6f;
    const std::vector<Normalize3Case> cases = {
        // Below Normalize's 1e-5 but above AttemptNormalize's 1e-16 (squared).
        { "tiny", ZVector3(tiny, 0, 0), tiny, ZVector3(tiny, 0, 0), ZVector3(1, 0, 0), tiny, ZVector3(1, 0, 0) },
        { "zero", ZVector3(0, 0, 0), 0.0f, ZVector3(0, 0, 0), ZVector3(0, 0, 0), 0.0f, ZVector3(0, 0, 0) },
        // Exactly 1e-5 is not greater than the threshold.
        { "at 1e-5", ZVector3(1e-5f, 0, 0), 1e-5f, ZVector3(1e-5f, 0, 0), ZVector3(1, 0, 0), 1e-5f, ZVector3(1, 0, 0) },
        { "above 1e-5", ZVector3(0, 2e-5f, 0), 2e-5f, ZVector3(0, 1, 0), ZVector3(0, 1, 0), 2e-5f, ZVector3(0, 1, 0) },
        { "3-4-5", ZVector3(3, 0, 4), 5.0f, ZVector3(0.6f, 0, 0.8f), ZVector3(0.6f, 0, 0.8f), 5.0f, ZVector3(0.6f, 0, 0.8f) },
    };
    for (const Normalize3Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The in-place calls change v, so it is set from the input again before each of them.
        ZVector3 v = c.input;
        EXPECT_EQ(v.Normalize(), c.normalizeReturn);
        EXPECT_EQ(v, c.afterNormalize);

        EXPECT_EQ(c.input.Normalized(), c.normalized);
        EXPECT_EQ(Normalized(c.input), c.normalized);

        v = c.input;
        EXPECT_EQ(v.AttemptNormalize(), c.attemptReturn);
        EXPECT_EQ(v, c.afterAttempt);

        v = c.input;
        EXPECT_EQ(AttemptNormalize(&v), c.attemptReturn);
        v = c.input;
        EXPECT_EQ(Normalize(&v), c.normalizeReturn);
        EXPECT_EQ(v, c.afterNormalize);
    }
}

TEST(Vector3Normalization, AttemptDeclinesBelow1e16WithTheSquaredLength)
{
    // 9e-9 squared is 8.1e-17: declined, and the squared length comes back.
    ZVector3 small(9e-9f, 0, 0);
    // The two kinds of return value do not overlap: a declined vector returns at most about 1e-16,
    // while an accepted one returns a length above 1e-8.
    const float lengthSq = small.LengthSq();
    EXPECT_EQ(small.AttemptNormalize(), lengthSq);
    EXPECT_EQ(small, ZVector3(9e-9f, 0, 0));

    // 2e-8 squared is 4e-16: normalised, and the length comes back.
    ZVector3 above(0, 0, 2e-8f);
    EXPECT_EQ(above.AttemptNormalize(), 2e-8f);
    EXPECT_EQ(above, ZVector3(0, 0, 1));

    // A NaN length is not greater than any threshold, so the vector is declined: y and z keep
    // their 1 instead of turning into NaN.
    ZVector3 nan(cNaN, 1, 1);
    EXPECT_TRUE(std::isnan(nan.AttemptNormalize()));
    EXPECT_TRUE(std::isnan(nan.x));
    EXPECT_EQ(nan.y, 1.0f);
    EXPECT_EQ(nan.z, 1.0f);
}

TEST(Vector2And4Normalization, DivideUnconditionallyAndDeclineAt1e8Squared)
{
    // There is no zero check here, unlike ZVector3: each component becomes 0 / 0, which is NaN.
    // The caller must rule out a zero vector or use AttemptNormalize.
    const ZVector2 zero2 = ZVector2().Normalized();
    EXPECT_TRUE(std::isnan(zero2.x) && std::isnan(zero2.y));
    const ZVector4 zero4 = ZVector4().Normalized();
    EXPECT_TRUE(std::isnan(zero4.x) && std::isnan(zero4.w));

    ZVector2 tiny2(3e-6f, 0);
    // The same length of 3e-6 is left alone by ZVector3::Normalize but is normalised here.
    EXPECT_EQ(tiny2.Normalize(), 3e-6f);
    EXPECT_EQ(tiny2, ZVector2(1, 0));

    ZVector2 declined2(1e-5f, 0);
    // The squared length of 1e-10 is too small and is returned as it is. Writing it as a float
    // product gives the same rounding as the function's own square; a literal 1e-10f might differ
    // in the last digit.
    EXPECT_EQ(declined2.AttemptNormalize(), 1e-5f * 1e-5f);
    EXPECT_EQ(declined2, ZVector2(1e-5f, 0));

    ZVector4 declined4(0, 0, 1e-5f, 0);
    EXPECT_EQ(declined4.AttemptNormalize(), 1e-5f * 1e-5f);
    EXPECT_EQ(declined4, ZVector4(0, 0, 1e-5f, 0));

    // Squared length 1e-6 is above the threshold: normalised, length returned.
    ZVector4 accepted4(0, 0, 0, 1e-3f);
    EXPECT_EQ(accepted4.AttemptNormalize(), 1e-3f);
    EXPECT_EQ(accepted4, ZVector4(0, 0, 0, 1));

    ZVector2 accepted2(0, 1e-3f);
    EXPECT_EQ(accepted2.AttemptNormalize(), 1e-3f);
    EXPECT_EQ(accepted2, ZVector2(0, 1));
}

// --- Division and zero -----------------------------------------------------

TEST(Vector3Division, GuardsAgainstZero)
{
    // Division by a zero scalar returns the vector unchanged, neither infinite nor zero.
    EXPECT_EQ(ZVector3(1, 2, 3) / 0.0f, ZVector3(1, 2, 3));
    EXPECT_EQ(ZVector3(2, 4, 6) / 2.0f, ZVector3(1, 2, 3));

    ZVector3 inPlace(1, 2, 3);
    inPlace /= 0.0f;
    EXPECT_EQ(inPlace, ZVector3(1, 2, 3));

    // A zero dividend gives 0 even over 0; other components divide plainly.
    const ZVector3 quotient = ZVector3(0, 2, 3) / ZVector3(0, 0, 1);
    EXPECT_EQ(quotient.x, 0.0f);
    EXPECT_EQ(quotient.y, cInf);
    EXPECT_EQ(quotient.z, 3.0f);
    // The named function follows the same component rule as the operator: 2 / 0 is infinite, while
    // a zero dividend would give 0.
    EXPECT_EQ(DividedByVector(ZVector3(0, 2, 3), ZVector3(0, 0, 1)).y, cInf);
    EXPECT_EQ(DividedByVector(ZVector3(0, -6, 3), ZVector3(5, 2, -1)), ZVector3(0, -3, -3));

    ZVector3 byVector(4, 4, 4);
    // The in-place form has a different rule: a component with a zero divisor is kept, so 4 / 0
    // stays 4 here where the binary operator gives infinity. The two forms cannot be swapped
    // freely.
    byVector /= ZVector3(2, 0, 4);
    EXPECT_EQ(byVector, ZVector3(2, 4, 1));
}

TEST(Vector2And4Division, IsPlain)
{
    // Ordinary float division: 1 / 0 is infinity and 0 / 0 is NaN, with none of ZVector3's guards.
    const ZVector2 q2 = ZVector2(1, 0) / 0.0f;
    EXPECT_EQ(q2.x, cInf);
    EXPECT_TRUE(std::isnan(q2.y));
    ZVector2 v2(1, -1);
    v2 /= ZVector2(0, 0);
    EXPECT_EQ(v2.x, cInf);
    EXPECT_EQ(v2.y, -cInf);

    const ZVector4 q4 = ZVector4(1, 0, -1, 2) / ZVector4(0, 0, 0, 2);
    EXPECT_EQ(q4.x, cInf);
    EXPECT_TRUE(std::isnan(q4.y));
    EXPECT_EQ(q4.z, -cInf);
    EXPECT_EQ(q4.w, 1.0f);
    ZVector4 v4(1, 1, 1, 1);
    v4 /= 0.0f;
    // Valid is the way to notice such a result afterwards, since the division itself reports
    // nothing.
    EXPECT_FALSE(v4.Valid());
}

// --- Signs, equality, validity -----------------------------------------

TEST(VectorSigns, UnaryMinusFlipsEverySignBit)
{
    // Negation must give -0 for a 0 component, which subtracting from 0 would not do. The equality
    // check two lines down passes for either zero, so the sign bit is tested separately.
    const ZVector3 n = -ZVector3(0, 1, -2);
    EXPECT_TRUE(SignBit(n.x));
    EXPECT_EQ(n, ZVector3(0, -1, 2));
    EXPECT_TRUE(SignBit(Negated(ZVector3(0, 0, 0)).z));
    EXPECT_TRUE(SignBit((-ZVector2(0, 0)).y));
    EXPECT_TRUE(SignBit((-ZVector4(0, 0, 0, 0)).w));

    ZVector3 v(1, -2, 0);
    ZVector3& self = v.Negate();
    // Negate changes the object and returns a reference to that same object, not to a copy, so
    // calls can be chained.
    EXPECT_EQ(&self, &v);
    EXPECT_EQ(v, ZVector3(-1, 2, 0));
    Negate(&v);
    EXPECT_EQ(v, ZVector3(1, -2, 0));

    ZVector4 v4(1, -2, 3, -4);
    EXPECT_EQ(v4.Negate(), ZVector4(-1, 2, -3, 4));
}

TEST(VectorEquality, IsExactAndNaNNeverEqual)
{
    const ZVector3 withNaN(cNaN, 0, 0);
    // Comparing an object with itself is deliberate: NaN equals nothing, so equality must not take
    // a shortcut through the address.
    EXPECT_FALSE(withNaN == withNaN);
    EXPECT_TRUE(withNaN != withNaN);
    EXPECT_FALSE(ZVector2(0, cNaN) == ZVector2(0, cNaN));
    EXPECT_TRUE(ZVector4(0, 0, 0, cNaN) != ZVector4(0, 0, 0, cNaN));
    // The operands differ by a single float step, which shows that equality has no tolerance.
    EXPECT_NE(ZVector3(1, 2, 3), ZVector3(1, 2, std::nextafter(3.0f, 4.0f)));

    EXPECT_TRUE(ZVector3(1, 2, 3).Valid());
    EXPECT_FALSE(ZVector3(1, cInf, 3).Valid());
    EXPECT_FALSE(ZVector2(cNaN, 0).Valid());
    EXPECT_FALSE(ZVector4(0, 0, 0, -cInf).Valid());
}

// --- Construction and access ---------------------------------------------

TEST(VectorConstruction, DefaultsSplatsAndConversions)
{
    EXPECT_EQ(ZVector2(), ZVector2(0, 0));
    EXPECT_EQ(ZVector3(), ZVector3(0, 0, 0));
    EXPECT_EQ(ZVector4(), ZVector4(0, 0, 0, 0));
    EXPECT_EQ(ZVector3(2.5f), ZVector3(2.5f, 2.5f, 2.5f));
    EXPECT_EQ(ZVector4(-1.0f), ZVector4(-1, -1, -1, -1));

    const float floats[] = { 1, 2, 3, 4 };
    // Construction from a float array reads as many elements as the vector has components, so the
    // array must be at least that long.
    EXPECT_EQ(ZVector2(floats), ZVector2(1, 2));
    EXPECT_EQ(ZVector3(floats), ZVector3(1, 2, 3));
    EXPECT_EQ(ZVector4(floats), ZVector4(1, 2, 3, 4));

    EXPECT_EQ(ZVector3(ZVector2(1, 2), 3), ZVector3(1, 2, 3));
    EXPECT_EQ(ToVector3(ZVector2(1, 2), 3), ZVector3(1, 2, 3));
    EXPECT_EQ(ToVector2(ZVector3(1, 2, 3)), ZVector2(1, 2));
    EXPECT_EQ(ZVector4(ZVector3(1, 2, 3), 4), ZVector4(1, 2, 3, 4));
    EXPECT_EQ(ZVector4(1, 2, 3, 4).GetVec3(), ZVector3(1, 2, 3));

    // The conversion to glm is implicit: a ZVector4 can initialise a glm vector without a cast.
    const glm::vec4 g = ZVector4(1, 2, 3, 4);
    EXPECT_EQ(g, glm::vec4(1, 2, 3, 4));

    ZVector3 s(1, 2, 3);
    s.Splat(7);
    EXPECT_EQ(s, ZVector3(7, 7, 7));
    ZeroOut(&s);
    EXPECT_EQ(s, ZVector3::cZero);

    ZVector4 indexed(1, 2, 3, 4);
    // Indexing gives access to the component itself, so writing to index 2 changes z; ToFloats
    // shows the components in the same order, with w at index 3.
    indexed[2] = 9;
    EXPECT_EQ(indexed.z, 9.0f);
    EXPECT_EQ(indexed.ToFloats()[3], 4.0f);
    const ZVector3 constIndexed(5, 6, 7);
    EXPECT_EQ(constIndexed[1], 6.0f);
}

TEST(VectorConstants, AxesAndUnit)
{
    EXPECT_EQ(ZVector2::cXAxis, ZVector2(1, 0));
    EXPECT_EQ(ZVector2::cYAxis, ZVector2(0, 1));
    EXPECT_EQ(ZVector3::cZAxis, ZVector3(0, 0, 1));
    EXPECT_EQ(ZVector3::Unit, ZVector3(1, 1, 1));
    EXPECT_EQ(ZVector4::cWAxis, ZVector4(0, 0, 0, 1));
    EXPECT_EQ(ZVector4::cZero, ZVector4());
    // The getters must agree with the constants here; among the colours below there is one pair
    // that does not.
    EXPECT_EQ(ZVector3::GetCXAxis(), ZVector3::cXAxis);
    EXPECT_EQ(ZVector3::GetCYAxis(), ZVector3::cYAxis);
    EXPECT_EQ(ZVector3::GetCZAxis(), ZVector3::cZAxis);
    EXPECT_EQ(ZVector3::GetCZero(), ZVector3::cZero);
    EXPECT_EQ(ZVector3::GetUnit(), ZVector3::Unit);
}

struct ColourCase
{
    const char* name;
    ZVector3    constant;
    ZVector3    expected;
};

TEST(VectorColours, ConstantsOnThe255Scale)
{
    const std::vector<ColourCase> cases = {
        { "Black", ZVector3::Black, ZVector3(0, 0, 0) },
        { "Blue", ZVector3::Blue, ZVector3(0, 0, 255) },
        { "Caramel", ZVector3::Caramel, ZVector3(218, 165, 32) },
        { "Cyan", ZVector3::Cyan, ZVector3(0, 255, 255) },
        { "Emerald", ZVector3::Emerald, ZVector3(0, 152, 116) },
        { "Gray", ZVector3::Gray, ZVector3(127.5f, 127.5f, 127.5f) },
        { "Grey", ZVector3::Grey, ZVector3(127.5f, 127.5f, 127.5f) },
        { "Green", ZVector3::Green, ZVector3(0, 255, 0) },
        { "Magenta", ZVector3::Magenta, ZVector3(255, 0, 255) },
        { "Orange", ZVector3::Orange, ZVector3(255, 165, 0) },
        { "Red", ZVector3::Red, ZVector3(255, 0, 0) },
        { "RoseQuartz", ZVector3::RoseQuartz, ZVector3(247, 202, 201) },
        { "Serenity", ZVector3::Serenity, ZVector3(146, 168, 209) },
        { "White", ZVector3::White, ZVector3(255, 255, 255) },
        { "Yellow", ZVector3::Yellow, ZVector3(255, 234.6f, 0) },
        { "GetBlack", ZVector3::GetBlack(), ZVector3::Black },
        { "GetBlue", ZVector3::GetBlue(), ZVector3::Blue },
        { "GetCyan", ZVector3::GetCyan(), ZVector3::Cyan },
        { "GetGray", ZVector3::GetGray(), ZVector3::Gray },
        { "GetGrey", ZVector3::GetGrey(), ZVector3::Grey },
        { "GetGreen", ZVector3::GetGreen(), ZVector3::Green },
        { "GetMagenta", ZVector3::GetMagenta(), ZVector3::Magenta },
        { "GetRed", ZVector3::GetRed(), ZVector3::Red },
        { "GetWhite", ZVector3::GetWhite(), ZVector3::White },
        // The getter's blue is 4.08, unlike the constant.
        { "GetYellow", ZVector3::GetYellow(), ZVector3(255, 234.6f, 4.08f) },
    };
    for (const ColourCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.constant, c.expected);
    }
    // Replacing the getter by the constant, or the reverse, would change the blue channel from
    // 4.08 to 0 or back.
    EXPECT_NE(ZVector3::GetYellow(), ZVector3::Yellow);
}

// --- Products and geometry -------------------------------------------

TEST(Vector3Geometry, CrossIsRightHanded)
{
    EXPECT_EQ(ZVector3::cXAxis.Cross(ZVector3::cYAxis), ZVector3::cZAxis);
    EXPECT_EQ(Cross(ZVector3::cYAxis, ZVector3::cZAxis), ZVector3::cXAxis);
    EXPECT_EQ(Cross(ZVector3::cZAxis, ZVector3::cXAxis), ZVector3::cYAxis);
    // Worked by hand: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6, 1*5 - 2*4 = -3.
    EXPECT_EQ(Cross(ZVector3(1, 2, 3), ZVector3(4, 5, 6)), ZVector3(-3, 6, -3));
    // Only x and y are used: 1*5 - 2*4 = -3 goes into z, and the two 9s have no effect.
    EXPECT_EQ(Cross2d(ZVector3(1, 2, 9), ZVector3(4, 5, 9)), ZVector3(0, 0, -3));
}

TEST(Vector3Geometry, ReflectProjectAndProjectOut)
{
    const ZVector3 n(0, 1, 0);
    // Mirrored about the line along n, not about the plane.
    EXPECT_EQ(ZVector3(1, 2, 3).Reflect(n), ZVector3(-1, 2, -3));
    // The result is twice the projection minus the vector: 2 * (1, 0) - (1, 2) = (1, -2). It is
    // the negative of the usual bounce off a surface with normal n.
    EXPECT_EQ(ZVector2(1, 2).Reflect(ZVector2(1, 0)), ZVector2(1, -2));
    EXPECT_EQ(ZVector3(1, 2, 3).Project(n), ZVector3(0, 2, 0));
    // Project keeps the part along n, (0, 2, 0), and ProjectOut keeps the rest; the two add up to
    // the input. The normal here has length 1.
    EXPECT_EQ(ProjectOut(ZVector3(1, 2, 3), n), ZVector3(1, 0, 3));
}

TEST(Vector3Geometry, LengthsDistanceAndDots)
{
    EXPECT_EQ(Length(ZVector3(2, 3, 6)), 7.0f);
    EXPECT_EQ(LengthSq(ZVector3(2, 3, 6)), 49.0f);
    EXPECT_EQ(Distance(ZVector3(1, 1, 1), ZVector3(3, 4, 7)), 7.0f);
    EXPECT_EQ(Dot(ZVector3(1, 2, 3), ZVector3(4, -5, 6)), 12.0f);
    EXPECT_EQ(Dot(ZVector2(1, 2), ZVector2(3, 4)), 11.0f);
    EXPECT_EQ(ZVector4(1, 2, 3, 4).Dot(ZVector4(1, 1, 1, 1)), 10.0f);
    // The fourth component counts like the others: 1 + 4 + 4 + 16 = 25. A homogeneous w of 1 would
    // therefore lengthen the result.
    EXPECT_EQ(ZVector4(1, 2, 2, 4).Length(), 5.0f);
}

TEST(Vector3Geometry, ScalingHelpers)
{
    EXPECT_EQ(2.0f * ZVector3(1, 2, 3), ZVector3(2, 4, 6));
    EXPECT_EQ(2.0f * ZVector4(1, 2, 3, 4), ZVector4(2, 4, 6, 8));
    EXPECT_EQ(ScaledByVector(ZVector3(1, 2, 3), ZVector3(2, 3, 4)), ZVector3(2, 6, 12));
    EXPECT_EQ(ZVector4(1, 2, 3, 4).ScaledByVector(ZVector4(2, 2, 2, 0)), ZVector4(2, 4, 6, 0));

    ZVector3 v(1, 1, 1);
    v.ScaleByVector(ZVector3(1, 2, 3));
    EXPECT_EQ(v, ZVector3(1, 2, 3));
    // The scaled vector is added in place: (1, 2, 3) + 2 * (1, 0, -1) = (3, 2, 1).
    v.AddScaledVector(ZVector3(1, 0, -1), 2);
    EXPECT_EQ(v, ZVector3(3, 2, 1));
}

TEST(Vector3Compare, MinMaxAndOrderTests)
{
    EXPECT_EQ(Min(ZVector3(1, 5, -2), ZVector3(2, 4, -2)), ZVector3(1, 4, -2));
    EXPECT_EQ(Max(ZVector3(1, 5, -2), ZVector3(2, 4, -3)), ZVector3(2, 5, -2));
    // Min and Max keep a's component when the comparison fails (NaN in a).
    EXPECT_TRUE(std::isnan(Min(ZVector3(cNaN, 0, 0), ZVector3(1, 0, 0)).x));
    // With the NaN in the second argument Min returns the first argument's 1, whereas Max on the
    // next line returns the NaN. The order of the arguments matters as soon as a NaN can occur.
    EXPECT_EQ(Min(ZVector3(1, 0, 0), ZVector3(cNaN, 0, 0)).x, 1.0f);
    EXPECT_TRUE(std::isnan(Max(ZVector3(1, 0, 0), ZVector3(cNaN, 0, 0)).x));

    const ZVector3 a(1, 2, 3);
    EXPECT_TRUE(AllLess(a, ZVector3(2, 3, 4)));
    // One equal component is enough to fail, since the comparison is strict in each of them.
    EXPECT_FALSE(AllLess(a, ZVector3(2, 3, 3)));
    EXPECT_TRUE(AnyLess(a, ZVector3(0, 0, 4)));
    EXPECT_FALSE(AnyLess(a, a));
    EXPECT_TRUE(AllGreater(a, ZVector3(0, 1, 2)));
    EXPECT_FALSE(AllGreater(a, ZVector3(0, 2, 2)));
    EXPECT_TRUE(AnyGreater(a, ZVector3(5, 5, 2)));
    EXPECT_FALSE(AnyGreater(a, a));

    // Each component moves a quarter of its way: 0 + 0.25 * 10, 10 + 0.25 * 10 and -4 + 0.25 * 8.
    EXPECT_EQ(Lerp(ZVector3(0, 10, -4), ZVector3(10, 20, 4), 0.25f), ZVector3(2.5f, 12.5f, -2));
    EXPECT_EQ(Abs(ZVector3(-1, 2, -0.5f)), ZVector3(1, 2, 0.5f));
}

// --- Rounding and clamping -------------------------------------------

TEST(Vector3Rounding, MembersInPlace)
{
    ZVector3 t(-1.7f, 1.7f, 0.2f);
    t.Truncate();
    EXPECT_EQ(t, ZVector3(-1, 1, 0));

    ZVector3 e(-1.7f, 1.7f, 0.2f);
    // Rounds away from zero, the opposite of Truncate: even 0.2 becomes 1, while an exact 0 stays
    // 0, as the Round and Ceil cases show for theirs.
    e.RoundToExtremes();
    EXPECT_EQ(e, ZVector3(-2, 2, 1));

    ZVector3 r(-1.5f, 1.5f, 0.49f);
    // Halves go up, as in the scalar Round: -1.5 becomes -1 and 1.5 becomes 2.
    r.Round();
    EXPECT_EQ(r, ZVector3(-1, 2, 0));

    ZVector3 c(-1.5f, 1.2f, 0);
    c.Ceil();
    EXPECT_EQ(c, ZVector3(-1, 2, 0));
    ZVector3 f(-1.5f, 1.2f, 0);
    f.Floor();
    EXPECT_EQ(f, ZVector3(-2, 1, 0));
}

TEST(Vector3Rounding, TruncateKeepsValuesOutsideTheIntRange)
{
    // Converting a float outside the int range to int is undefined in C++, so such values must be
    // passed through. Nothing is lost, because floats of this size have no fraction left.
    ZVector3 v(3e9f, -1e20f, cInf);
    v.Truncate();
    EXPECT_EQ(v, ZVector3(3e9f, -1e20f, cInf));
    // The last component is one float step inside the lower int limit of -2147483648, so it checks
    // the edge of the range; the NaN must not stop its neighbours from being truncated.
    ZVector3 nan(cNaN, 2.5f, -2147483520.0f);
    nan.Truncate();
    EXPECT_TRUE(std::isnan(nan.x));
    EXPECT_EQ(nan.y, 2.0f);
    EXPECT_EQ(nan.z, -2147483520.0f);
}

// The free function is not the member Round: it keeps four decimals and leaves its argument alone.
// 1.23456 becomes 12345.6 ten-thousandths, rounds to 12346 and comes back as 1.2346; 0.00004 is
// only 0.4 of a step and becomes 0.
TEST(Vector3Rounding, FreeRoundKeepsFourDecimals)
{
    const ZVector3 r = Round(ZVector3(1.23456f, -1.23456f, 0));
    EXPECT_EQ(r, ZVector3(1.2346f, -1.2346f, 0));
    EXPECT_EQ(Round(ZVector3(0.00004f, 0.00007f, 2)), ZVector3(0, 0.0001f, 2));
}

TEST(Vector3Clamp, ClampAndClamped)
{
    ZVector3 v(-2, 0.5f, 7);
    Clamp(&v, 0, 1);
    EXPECT_EQ(v, ZVector3(0, 0.5f, 1));
    // Clamped returns a new vector, where Clamp above writes through the pointer. The lower bound
    // has the last word when the bounds cross.
    EXPECT_EQ(Clamped(ZVector3(-2, 0.5f, 7), -1, 5), ZVector3(-1, 0.5f, 5));
    // An inverted range gives min everywhere.
    EXPECT_EQ(Clamped(ZVector3(-2, 0.5f, 7), 3, 1), ZVector3(3, 3, 3));
}

struct DebugClampCase
{
    const char* name;
    ZVector3    input;
    // The flag starts both set and clear in the table, so that a function that only ever set it
    // would be caught.
    bool        flagBefore;
    ZVector3    expected;
    bool        flagAfter;
};

// The flag reports whether this call changed a component, and an earlier true is cleared when
// nothing was clamped. To collect over several calls, the caller must combine the flags. Values
// equal to a bound, such as 0 and 1 in the second case, do not count as clamped.
TEST(Vector3Clamp, DebugClampAlwaysWritesTheFlag)
{
    const std::vector<DebugClampCase> cases = {
        { "inside, flag was set", ZVector3(0.5f, 0.5f, 0.5f), true, ZVector3(0.5f, 0.5f, 0.5f), false },
        { "inside, flag was clear", ZVector3(0, 1, 0.5f), false, ZVector3(0, 1, 0.5f), false },
        { "below", ZVector3(-1, 0.5f, 0.5f), false, ZVector3(0, 0.5f, 0.5f), true },
        { "above", ZVector3(0.5f, 0.5f, 2), false, ZVector3(0.5f, 0.5f, 1), true },
        { "both", ZVector3(-3, 3, 0.25f), true, ZVector3(0, 1, 0.25f), true },
    };
    for (const DebugClampCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A local copy, because the flag is written by the call and the table entries are const.
        bool flag = c.flagBefore;
        EXPECT_EQ(DebugClamp(c.input, 0, 1, flag), c.expected);
        EXPECT_EQ(flag, c.flagAfter);
    }
}

// --- Text form -------------------------------------------------------

TEST(Vector3Text, CommaSeparatedInTheStreamsFormat)
{
    std::ostringstream plain;
    plain << ZVector3(1, 2.5f, -3);
    EXPECT_EQ(plain.str(), "1, 2.5, -3");

    std::ostringstream fixed;
    // The stream's own settings apply to each of the three components. The bar shows that no
    // separator follows the last one.
    fixed << std::fixed << std::setprecision(2) << ZVector3(1, 2.5f, -3) << "|";
    EXPECT_EQ(fixed.str(), "1.00, 2.50, -3.00|");
}

}

/*
 * Checks ZQuaternion's arithmetic, rotations and conversions, with x, y, z as the vector part and
 * w as the scalar part. Results that must come from the same float operations are compared
 * exactly, against ZVector4 or a spelled-out formula; results reached by another route, such as
 * glm or a matrix, are compared within a tolerance. Random tests draw unit quaternions from a
 * seeded generator, and fixed cases cover zero, NaN and non-unit input. The last tests tie
 * quaternions to the 4x4 matrices built from them.
 */
#include "math/Quaternion.h"
#include "math/Rotation.h"

#include "RotationTestHelpers.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <random>

using namespace MathLib;
using RotationTest::Near;

namespace
{

const float cPi = 3.1415927f;

// Sets the members by name because glm's four-argument constructor takes w first, which would
// silently shift the components.
glm::quat ToGlm(const ZQuaternion& q)
{
    glm::quat g;
    g.x = q.x;
    g.y = q.y;
    g.z = q.z;
    g.w = q.w;
    return g;
}

ZQuaternion FromV4(const ZVector4& v)
{
    return ZQuaternion(v.x, v.y, v.z, v.w);
}

// Googletest creates a new fixture for each test, so every test starts from the same seed and does
// not depend on which tests ran before it.
class QuaternionTest : public ::testing::Test
{
protected:
    std::mt19937 rng{ 77u };
};

// The default value is all zeros and is not a rotation; ZeroOut, despite its name, gives the
// identity with w = 1.
TEST(Quaternion, DefaultIsZeroAndZeroOutIsIdentity)
{
    ZQuaternion q;
    EXPECT_EQ(q, ZQuaternion(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(ZQuaternion::cIdentity, ZQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    q.Set(1.0f, 2.0f, 3.0f, 4.0f);
    q.ZeroOut();
    EXPECT_EQ(q, ZQuaternion::cIdentity);
}

TEST(Quaternion, VectorViewsShareItsMemory)
{
    ZQuaternion q(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_EQ(q.V3(), ZVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(q.V4(), ZVector4(1.0f, 2.0f, 3.0f, 4.0f));
    // Both views return references into the quaternion, so writes through them and through the
    // index operator all land in the same four floats.
    q.V3().y = 7.0f;
    q.V4().w = 8.0f;
    q[0] = 5.0f;
    EXPECT_EQ(q, ZQuaternion(5.0f, 7.0f, 3.0f, 8.0f));
    const ZQuaternion& constQ = q;
    EXPECT_EQ(constQ[3], 8.0f);
}

TEST_F(QuaternionTest, SharedOperationsGiveTheBitsOfZVector4)
{
    std::uniform_real_distribution<float> value(-10.0f, 10.0f);
    for (int n = 0; n < 200; ++n)
    {
        const ZVector4 a(value(rng), value(rng), value(rng), value(rng));
        const ZVector4 b(value(rng), value(rng), value(rng), value(rng));
        const float s = value(rng);
        const ZQuaternion qa = FromV4(a);
        const ZQuaternion qb = FromV4(b);

        EXPECT_EQ(qa + qb, FromV4(a + b));
        EXPECT_EQ(qa - qb, FromV4(a - b));
        EXPECT_EQ(-qa, FromV4(-a));
        EXPECT_EQ(qa * s, FromV4(a * s));
        EXPECT_EQ(s * qa, FromV4(s * a));
        EXPECT_EQ(qa.Dot(qb), a.Dot(b));
        EXPECT_EQ(Dot(qa, qb), a.Dot(b));
        EXPECT_EQ(qa.Length(), a.Length());
        EXPECT_EQ(Length(qa), a.Length());
        EXPECT_EQ(LengthSq(qa), a.LengthSq());

        ZQuaternion sum = qa;
        sum += qb;
        EXPECT_EQ(sum, FromV4(a + b));
        sum -= qb;
        // The comparison is with the vector after the same two steps, not with a: (a + b) - b may
        // differ from a through rounding.
        ZVector4 vectorSum = a + b;
        vectorSum -= b;
        EXPECT_EQ(sum, FromV4(vectorSum));
        ZQuaternion scaled = qa;
        scaled *= s;
        EXPECT_EQ(scaled, FromV4(a * s));
    }
}

// Equality follows the float rules: there is no tolerance, so one step above 1 already differs,
// while -0 equals 0 and a NaN does not equal itself.
TEST(Quaternion, EqualityIsExactAndNaNNeverEqual)
{
    const float nan = std::nanf("");
    const ZQuaternion withNaN(0.0f, nan, 0.0f, 1.0f);
    EXPECT_FALSE(withNaN == withNaN);
    EXPECT_TRUE(withNaN != withNaN);
    EXPECT_FALSE(withNaN.Valid());
    EXPECT_TRUE(ZQuaternion::cIdentity.Valid());
    EXPECT_TRUE(ZQuaternion(-0.0f, 0.0f, 0.0f, 1.0f) == ZQuaternion::cIdentity);
    EXPECT_FALSE(ZQuaternion(0.0f, 0.0f, 0.0f, std::nextafter(1.0f, 2.0f)) == ZQuaternion::cIdentity);
}

TEST(Quaternion, DivisionMultipliesByTheReciprocal)
{
    const ZQuaternion q(1.0f, 2.0f, 3.0f, 10.0f);
    const float s = 3.0f;
    // Multiplying by the rounded reciprocal can differ from a true division in the last bit, so
    // the expected value is formed the same way to allow an exact comparison.
    const ZQuaternion expected = q * (1.0f / s);
    EXPECT_EQ(q / s, expected);
    ZQuaternion inPlace = q;
    inPlace /= s;
    EXPECT_EQ(inPlace, expected);
}

struct ProductCase
{
    ZQuaternion a;
    ZQuaternion b;
    ZQuaternion product;
};

// The order of the operands matters: i * j gives k, but j * i gives -k. Negating a unit yields
// some -0 components, which still compare equal to 0.
TEST(Quaternion, HamiltonProductOfTheUnits)
{
    const ZQuaternion i(1.0f, 0.0f, 0.0f, 0.0f);
    const ZQuaternion j(0.0f, 1.0f, 0.0f, 0.0f);
    const ZQuaternion k(0.0f, 0.0f, 1.0f, 0.0f);
    const ZQuaternion one = ZQuaternion::cIdentity;
    const ProductCase cases[] = {
        { i, j, k },
        { j, k, i },
        { k, i, j },
        { j, i, -k },
        { i, i, -one },
        { one, k, k },
    };
    for (const ProductCase& c : cases)
    {
        EXPECT_EQ(c.a * c.b, c.product);
        ZQuaternion inPlace = c.a;
        inPlace *= c.b;
        EXPECT_EQ(inPlace, c.product);
    }
}

TEST_F(QuaternionTest, ProductMatchesGlmAndAppliesTheRightOperandFirst)
{
    for (int n = 0; n < 200; ++n)
    {
        const ZQuaternion a = RotationTest::RandomUnitQuaternion(rng);
        const ZQuaternion b = RotationTest::RandomUnitQuaternion(rng);
        const ZQuaternion ab = a * b;
        const glm::quat g = ToGlm(a) * ToGlm(b);
        EXPECT_TRUE(Near(ab, ZQuaternion(g.x, g.y, g.z, g.w), 1e-6f));

        // The product a * b turns a vector by b first and then by a; swapping the operands would
        // in general give another rotation.
        const ZVector3 v(0.3f, -1.2f, 2.0f);
        EXPECT_TRUE(Near(ab.RotatedVector(v), a.RotatedVector(b.RotatedVector(v)), 1e-5f));
    }
}

struct NormalizeCase
{
    ZQuaternion input;
    ZQuaternion normalized;
    // One divided by the original length, or 0 when the input has no length.
    float       returned;
};

// (3, 0, 4, 0) has length 5, so 0.2 is returned and each component is multiplied by it. The
// expected values are written as 3 * 0.2 because that product need not have the same bits as 0.6.
// A zero quaternion becomes the identity instead of dividing by zero.
TEST(Quaternion, NormalizeReturnsTheReciprocalLength)
{
    const NormalizeCase cases[] = {
        { ZQuaternion(0.0f, 0.0f, 0.0f, 2.0f), ZQuaternion::cIdentity, 0.5f },
        { ZQuaternion(0.0f, 0.0f, 0.0f, 0.0f), ZQuaternion::cIdentity, 0.0f },
        { ZQuaternion(3.0f, 0.0f, 4.0f, 0.0f), ZQuaternion(3.0f * 0.2f, 0.0f, 4.0f * 0.2f, 0.0f), 0.2f },
        { ZQuaternion(0.0f, -0.5f, 0.0f, 0.0f), ZQuaternion(0.0f, -1.0f, 0.0f, 0.0f), 2.0f },
        { ZQuaternion::cIdentity, ZQuaternion::cIdentity, 1.0f },
    };
    for (const NormalizeCase& c : cases)
    {
        ZQuaternion q = c.input;
        EXPECT_EQ(q.Normalize(), c.returned);
        EXPECT_EQ(q, c.normalized);
        EXPECT_EQ(c.input.Normalized(), c.normalized);
        EXPECT_EQ(Normalized(c.input), c.normalized);
        ZQuaternion viaFree = c.input;
        EXPECT_EQ(Normalize(&viaFree), c.returned);
        EXPECT_EQ(viaFree, c.normalized);
    }
}

TEST(Quaternion, ConjugateAndInverse)
{
    const ZQuaternion q(1.0f, -2.0f, 3.0f, 4.0f);
    EXPECT_EQ(q.Conjugated(), ZQuaternion(-1.0f, 2.0f, -3.0f, 4.0f));
    ZQuaternion conjugate = q;
    conjugate.Conjugate();
    EXPECT_EQ(conjugate, q.Conjugated());

    EXPECT_TRUE(Near(q * q.Inverted(), ZQuaternion::cIdentity, 1e-6f));
    EXPECT_TRUE(Near(q.Inverted() * q, ZQuaternion::cIdentity, 1e-6f));
    // The inverse is the conjugate divided by the squared length: 2 / 4 = 0.5. Conjugating alone
    // would be enough just for unit quaternions.
    EXPECT_EQ(ZQuaternion(0.0f, 0.0f, 0.0f, 2.0f).Inverted(), ZQuaternion(-0.0f, -0.0f, -0.0f, 0.5f));
    ZQuaternion inverse = q;
    inverse.Invert();
    EXPECT_EQ(inverse, q.Inverted());
    // Zero has no inverse; the result is not finite, and callers can detect that with Valid.
    EXPECT_FALSE(ZQuaternion().Inverted().Valid());
}

TEST(Quaternion, ExponentBelowTheEpsilonKeepsWZero)
{
    const ZQuaternion e = ZQuaternion(1e-9f, 0.0f, 0.0f, 5.0f).Exponent();
    EXPECT_EQ(e, ZQuaternion(1e-9f, 0.0f, 0.0f, 0.0f));
    // The input's w of 3 plays no part. The vector's length, pi / 4, is the angle, and its sine
    // and cosine are both sqrt(0.5).
    const ZQuaternion quarter = ZQuaternion(0.0f, 0.0f, cPi / 4.0f, 3.0f).Exponent();
    EXPECT_TRUE(Near(quarter, ZQuaternion(0.0f, 0.0f, std::sqrt(0.5f), std::sqrt(0.5f)), 1e-6f));
}

TEST_F(QuaternionTest, LogarithmUndoesExponent)
{
    for (int n = 0; n < 200; ++n)
    {
        const ZQuaternion q = RotationTest::RandomUnitQuaternion(rng);
        const ZQuaternion logarithm = q.Logarithm();
        EXPECT_EQ(logarithm.w, 0.0f);
        EXPECT_TRUE(Near(logarithm.Exponent(), q, 1e-5f));
    }
    EXPECT_EQ(ZQuaternion::cIdentity.Logarithm(), ZQuaternion(0.0f, 0.0f, 0.0f, 0.0f));
    // w just past 1 is pulled back rather than giving NaN.
    const ZQuaternion past(0.0f, 0.0f, 0.0f, 1.000005f);
    EXPECT_EQ(past.Logarithm(), ZQuaternion(0.0f, 0.0f, 0.0f, 0.0f));
}

// Three routes must agree: the quaternion itself, the matrix made from it, and glm. The in-place
// form has to match the returning form exactly.
TEST_F(QuaternionTest, RotatedVectorAgreesWithMatrixAndGlm)
{
    for (int n = 0; n < 200; ++n)
    {
        const ZQuaternion q = RotationTest::RandomUnitQuaternion(rng);
        const ZVector3 v(1.5f, -0.25f, 3.0f);
        const ZVector3 turned = q.RotatedVector(v);
        EXPECT_TRUE(Near(turned, Transform(ToMatrix3(q), v), 1e-5f));
        const glm::vec3 g = ToGlm(q) * glm::vec3(v.x, v.y, v.z);
        EXPECT_TRUE(Near(turned, ZVector3(g.x, g.y, g.z), 1e-5f));
        ZVector3 inPlace = v;
        q.RotateVector(&inPlace);
        EXPECT_EQ(inPlace, turned);
    }
    // Fixes the direction of positive angles: a quarter turn about z carries x onto y.
    const ZQuaternion quarterAboutZ = ToQuaternion(ZVector3(0.0f, 0.0f, 1.0f), cPi / 2.0f);
    EXPECT_TRUE(Near(quarterAboutZ.RotatedVector(ZVector3(1.0f, 0.0f, 0.0f)), ZVector3(0.0f, 1.0f, 0.0f), 1e-6f));
}

TEST(Quaternion, IntegrateTakesOneUnnormalisedStep)
{
    ZQuaternion q = ZQuaternion::cIdentity;
    // Adds half the spin times the step: 0.5 * 0.1 * (1, 2, 3) = (0.05, 0.1, 0.15), with w left at
    // 1. The length grows to about 1.017, so a caller that repeats this must normalise.
    q.Integrate(ZVector3(1.0f, 2.0f, 3.0f), 0.1f);
    EXPECT_TRUE(Near(q, ZQuaternion(0.05f, 0.1f, 0.15f, 1.0f), 1e-7f));
    EXPECT_GT(q.Length(), 1.0f);
}

TEST(Quaternion, IntegrateTurnsAboutWorldAxes)
{
    // Start turned about x, spin about the world z axis: the result is the
    // spin applied after the start, which only world-frame integration gives.
    const ZQuaternion start = ToQuaternion(ZVector3(1.0f, 0.0f, 0.0f), 0.7f);
    const ZVector3 omega(0.0f, 0.0f, 2.0f);
    const int steps = 2000;
    // Half a second at 2 radians per second makes a turn of 1 radian in total, the angle used for
    // the expected value.
    const float dt = 0.5f / steps;
    ZQuaternion q = start;
    for (int n = 0; n < steps; ++n)
    {
        q.Integrate(omega, dt);
        // Each step lengthens the quaternion slightly, and normalising here keeps the error from
        // building up.
        q.Normalize();
    }
    const ZQuaternion expected = ToQuaternion(ZVector3(0.0f, 0.0f, 1.0f), 1.0f) * start;
    EXPECT_TRUE(Near(q, expected, 1e-3f));
    // The opposite order would be a spin about the body's own z axis. It must stay clearly apart
    // from the result, or this test could not tell the two frames from each other.
    EXPECT_FALSE(Near(q, start * ToQuaternion(ZVector3(0.0f, 0.0f, 1.0f), 1.0f), 1e-2f));
}

// getMat allows for the length, so a factor of 3.7 leaves the rotation unchanged. BuildTransform,
// tested further down, does not.
TEST_F(QuaternionTest, GetMatIsTheRotationForAnyLength)
{
    for (int n = 0; n < 200; ++n)
    {
        const ZQuaternion unit = RotationTest::RandomUnitQuaternion(rng);
        const ZMatrix4 m = (unit * 3.7f).getMat();
        EXPECT_TRUE(Near(ToMatrix3(m), ToMatrix3(unit), 1e-5f));
        EXPECT_EQ(m.rows[0].w, 0.0f);
        EXPECT_EQ(m.rows[1].w, 0.0f);
        EXPECT_EQ(m.rows[2].w, 0.0f);
        EXPECT_EQ(m.rows[3], ZVector4(0.0f, 0.0f, 0.0f, 1.0f));
    }
}

TEST_F(QuaternionTest, BuildTransformScalesRotatesThenMoves)
{
    const ZVector3 translation(4.0f, -5.0f, 6.0f);
    const ZVector3 scale(2.0f, 3.0f, -0.5f);
    for (int n = 0; n < 50; ++n)
    {
        const ZQuaternion q = RotationTest::RandomUnitQuaternion(rng);
        ZMatrix4 m;
        m.BuildTransform(translation, q, scale);
        const ZMatrix3 r = ToMatrix3(q);
        // Points are treated as rows, so each scale factor multiplies a whole row and acts before
        // the rotation, while the translation fills the last row.
        EXPECT_EQ(m.rows[0], ZVector4(r.rows[0] * scale.x, 0.0f));
        EXPECT_EQ(m.rows[1], ZVector4(r.rows[1] * scale.y, 0.0f));
        EXPECT_EQ(m.rows[2], ZVector4(r.rows[2] * scale.z, 0.0f));
        EXPECT_EQ(m.rows[3], ZVector4(translation, 1.0f));

        // Scaling gives (2, 3, -1) before the turn; the negative z factor also covers mirroring.
        const ZVector3 p(1.0f, 1.0f, 2.0f);
        const ZVector3 expected = q.RotatedVector(ScaledByVector(p, scale)) + translation;
        EXPECT_TRUE(Near(Transform(m, p), expected, 1e-5f));
    }
}

TEST(Quaternion, BuildTransformDoesNotNormalise)
{
    const ZQuaternion doubled(0.0f, 0.0f, 0.0f, 2.0f);
    ZMatrix4 m;
    m.BuildTransform(ZVector3(0.0f, 0.0f, 0.0f), doubled, ZVector3(1.0f, 1.0f, 1.0f));
    // The unit formula on w = 2 gives 1 - 0 on the diagonal and 0 elsewhere,
    // so a non-unit pure-w quaternion still yields the identity; a scaled turn does not.
    EXPECT_EQ(ToMatrix3(m), ZMatrix3::cIdentity);
    // Doubling a 1 radian turn gives z of about 0.959, and 1 - 2 * z * z puts about -0.839 on the
    // diagonal where the unit turn has cos(1), about 0.540. Callers must therefore pass a unit
    // quaternion to get a pure rotation.
    const ZQuaternion scaledTurn = ToQuaternion(ZVector3(0.0f, 0.0f, 1.0f), 1.0f) * 2.0f;
    m.BuildTransform(ZVector3(0.0f, 0.0f, 0.0f), scaledTurn, ZVector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(ToMatrix3(m), ToMatrix3(scaledTurn));
    EXPECT_FALSE(Near(ToMatrix3(m), ToMatrix3(scaledTurn.Normalized()), 1e-2f));
}

}

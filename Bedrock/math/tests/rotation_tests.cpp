/*
 * Pins down the rotation part of the maths library: conversions among quaternions, matrices and
 * axis-angle pairs, angle measures, interpolation, basis building and the diagonaliser for
 * symmetric matrices. Expected values come from glm, from hand-worked tables or from properties
 * that a rotation keeps, with seeded random inputs to cover more ground. Comparison is exact where
 * two overloads must agree or a special case must return a set value, and has a tolerance where
 * two routes round differently. Quaternions are laid out x, y, z, w.
 */
#include "math/Rotation.h"

#include "RotationTestHelpers.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <random>

using namespace MathLib;
using RotationTest::Near;

namespace
{

// The nearest float to pi lies slightly above it, so the cosine of half of it is about -4e-8, not
// 0; half turns are therefore compared with a tolerance.
const float cPi = 3.1415927f;
const ZVector3 cX(1.0f, 0.0f, 0.0f);
const ZVector3 cY(0.0f, 1.0f, 0.0f);
const ZVector3 cZ(0.0f, 0.0f, 1.0f);

// One fixture under four alias names: gtest wants a single fixture class per suite and takes the
// suite name from the TEST_F argument, so the aliases give separate suites. Tests without random
// input use plain TEST under other suite names, since gtest does not allow TEST and TEST_F to
// share one.
class RotationFixture : public ::testing::Test
{
protected:
    // gtest builds a new fixture for each test, so each one starts from this seed and draws the
    // same inputs whatever ran before it.
    std::mt19937 rng{ 4242u };
};

using ConversionTest = RotationFixture;
using InterpolationTest = RotationFixture;
using DiagonalizerTest = RotationFixture;
using BasisTest = RotationFixture;

// ----- matrices and quaternions -----

TEST_F(ConversionTest, ToMatrix3MatchesGlmMemory)
{
    for (int n = 0; n < 200; ++n)
    {
        const ZQuaternion q = RotationTest::RandomUnitQuaternion(rng);
        // Assigning by member name avoids relying on the argument order of glm's constructor,
        // which takes w first by default.
        glm::quat g;
        g.x = q.x;
        g.y = q.y;
        g.z = q.z;
        g.w = q.w;
        // glm's first index picks a column. For a quarter turn about z its column 0 is (0, 1, 0),
        // so our row 0 must be (0, 1, 0) too: the x axis is turned by a row vector times the
        // matrix.
        const glm::mat3 expected = glm::mat3_cast(g);
        const ZMatrix3 m = ToMatrix3(q);
        // glm's column c lies where our row c lies.
        for (int r = 0; r < 3; ++r)
        {
            for (int c = 0; c < 3; ++c)
            {
                EXPECT_NEAR(m.rows[r][c], expected[r][c], 1e-6f);
            }
        }
        ZMatrix3 out;
        ToMatrix3(q, &out);
        // Exact on purpose: the form that writes through a pointer must not differ from the
        // returning form even in the last digit.
        EXPECT_EQ(out, m);
        const ZMatrix4 m4 = ToMatrix4(q);
        EXPECT_EQ(ToMatrix3(m4), m);
        // A pure rotation carries no translation, and the last row must be that of the identity.
        EXPECT_EQ(m4.rows[3], ZVector4(0.0f, 0.0f, 0.0f, 1.0f));
        EXPECT_EQ(m4.rows[0].w, 0.0f);
        ZMatrix4 out4;
        ToMatrix4(q, &out4);
        EXPECT_EQ(out4, m4);
    }
}

TEST(Conversion, IdentityBothWays)
{
    // Exact comparison: the identity must survive conversion without rounding, and must come back
    // with w = +1 and not as its negative.
    EXPECT_EQ(ToMatrix3(ZQuaternion::cIdentity), ZMatrix3::cIdentity);
    EXPECT_EQ(ToQuaternion(ZMatrix3::cIdentity), ZQuaternion::cIdentity);
    EXPECT_EQ(ToQuaternion(ZMatrix4::cIdentity), ZQuaternion::cIdentity);
}

struct MatrixBranchCase
{
    const char* name;
    ZMatrix3    matrix;
    ZQuaternion expected;
};

// A rotation matrix has trace 4w^2 - 1, so these half turns, with w = 0, have trace -1 and cannot
// be solved for w. The choice then rests on the diagonal: a half turn about x has (1, -1, -1)
// there, and one about x+y has (0, 0, -1), which is a tie.
TEST(Conversion, ToQuaternionTakesEachBranch)
{
    const float h = std::sqrt(0.5f);
    const MatrixBranchCase cases[] = {
        { "half turn about x", ZMatrix3(cX, -cY, -cZ), ZQuaternion(1.0f, 0.0f, 0.0f, 0.0f) },
        { "half turn about y", ZMatrix3(-cX, cY, -cZ), ZQuaternion(0.0f, 1.0f, 0.0f, 0.0f) },
        { "half turn about z", ZMatrix3(-cX, -cY, cZ), ZQuaternion(0.0f, 0.0f, 1.0f, 0.0f) },
        // Equal first and second diagonal elements fall to the y branch.
        { "half turn about x+y", ToMatrix3(ZQuaternion(h, h, 0.0f, 0.0f)), ZQuaternion(h, h, 0.0f, 0.0f) },
        // Equal first and third fall to the z branch.
        { "half turn about x+z", ToMatrix3(ZQuaternion(h, 0.0f, h, 0.0f)), ZQuaternion(h, 0.0f, h, 0.0f) },
    };
    for (const MatrixBranchCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Near(ToQuaternion(c.matrix), c.expected, 1e-7f));
    }
}

TEST_F(ConversionTest, ToQuaternionRoundTripsInEveryBranch)
{
    // Rotations under 120 degrees (w^2 > 1/4) take the trace branch; the rest
    // take the branch of their largest vector component. The component a
    // branch solves for comes back positive, so the result is q with its sign.
    const unsigned slots[4] = { 3u, 0u, 1u, 2u };
    // Slot 3 stands for w and the trace branch, the others for the vector component of that index.
    for (const unsigned slot : slots)
    {
        int tested = 0;
        // Random quaternions are drawn until 200 have landed well inside the wanted branch;
        // rejected ones do not count, so a rare branch is tested as often as a common one.
        while (tested < 200)
        {
            const ZQuaternion q = RotationTest::RandomUnitQuaternion(rng);
            // The gap between 0.2 and 0.3 keeps samples away from the switch at w^2 = 1/4, where
            // rounding in the matrix could select either branch and so change the sign of the
            // result.
            const float ww = q.w * q.w;
            bool inBranch = ww > 0.3f;
            if (slot != 3u)
            {
                inBranch = ww < 0.2f;
                for (unsigned k = 0; k < 3; ++k)
                {
                    // The chosen component must beat the other two by a tenth, again to stay off
                    // the switch. Without the k == slot exception it would be compared with 1.1
                    // times itself and no sample would pass.
                    inBranch = inBranch && (k == slot || std::fabs(q[slot]) > 1.1f * std::fabs(q[k]));
                }
            }
            if (!inBranch)
            {
                continue;
            }
            ++tested;
            // For slot 0 and q.x = -0.8 the conversion yields x = +0.8, which is -q: the same
            // rotation with the other sign.
            const ZQuaternion expected = q[slot] < 0.0f ? -q : q;
            const ZQuaternion back = ToQuaternion(ToMatrix3(q));
            ASSERT_TRUE(Near(back, expected, 2e-6f)) << "slot " << slot;
            ZQuaternion out;
            ToQuaternion(ToMatrix4(q), &out);
            ASSERT_EQ(out, back);
        }
    }
}

TEST(Conversion, AxisAngleToQuaternionKeepsTheAxisAsPassed)
{
    // The axis is scaled by sin(angle / 2) and not normalised first: with length 2 and angle pi
    // the vector part is 2 * 1 and w is about 0. A caller who wants a unit quaternion must pass a
    // unit axis.
    const ZQuaternion q = ToQuaternion(ZVector3(0.0f, 0.0f, 2.0f), cPi);
    EXPECT_TRUE(Near(q, ZQuaternion(0.0f, 0.0f, 2.0f, 0.0f), 1e-6f));
    // The packed form carries the axis in x, y, z and the angle in w. A lone three-component
    // vector, as on the next line, is not an axis-angle pair: it is copied into the vector part
    // with w = 0.
    EXPECT_EQ(ToQuaternion(ZVector4(0.0f, 0.0f, 2.0f, cPi)), q);
    EXPECT_EQ(ToQuaternion(ZVector3(1.0f, 2.0f, 3.0f)), ZQuaternion(1.0f, 2.0f, 3.0f, 0.0f));

    ZQuaternion out;
    ToQuaternion(ZVector3(0.0f, 0.0f, 2.0f), cPi, &out);
    EXPECT_EQ(out, q);
    ToQuaternion(ZVector4(0.0f, 0.0f, 2.0f, cPi), &out);
    EXPECT_EQ(out, q);
    ToQuaternion(ZVector3(1.0f, 2.0f, 3.0f), &out);
    EXPECT_EQ(out, ZQuaternion(1.0f, 2.0f, 3.0f, 0.0f));
}

TEST_F(ConversionTest, AxisAngleMatrixIsThatOfTheQuaternion)
{
    for (int n = 0; n < 200; ++n)
    {
        const ZVector3 axis = RotationTest::RandomUnitVector(rng);
        const float angle = std::uniform_real_distribution<float>(-cPi, cPi)(rng);
        ZMatrix3 rotate;
        rotate.Rotate(axis, angle);
        // The direct matrix form must equal ZMatrix3::Rotate exactly, while the route through a
        // quaternion rounds differently and only has to agree to 1e-5.
        EXPECT_EQ(ToMatrix3(axis, angle), rotate);
        EXPECT_EQ(ToMatrix3(ZVector4(axis, angle)), rotate);
        EXPECT_TRUE(Near(rotate, ToMatrix3(ToQuaternion(axis, angle)), 1e-5f));
        ZMatrix3 out;
        ToMatrix3(ZVector4(axis, angle), &out);
        EXPECT_EQ(out, rotate);
        ToMatrix3(axis, angle, &out);
        EXPECT_EQ(out, rotate);
    }
}

TEST_F(ConversionTest, ToAxisAngleRoundTrips)
{
    for (int n = 0; n < 200; ++n)
    {
        const ZVector3 axis = RotationTest::RandomUnitVector(rng);
        // A turn equals the opposite turn about the reversed axis, so the range stays on one side
        // of zero to make the answer unique. At 0.1 the value 1 - w^2 is only about 0.0025, taken
        // from numbers near 1, which costs several digits of the axis.
        const float angle = std::uniform_real_distribution<float>(0.1f, cPi - 0.1f)(rng);
        // A non-unit quaternion is normalised first.
        const ZQuaternion q = ToQuaternion(axis, angle) * 5.0f;
        ZVector3 backAxis;
        float backAngle = 0.0f;
        ToAxisAngle(q, &backAxis, &backAngle);
        // 1 - w^2 loses digits for small angles, and the axis with them.
        EXPECT_NEAR(backAngle, angle, 1e-5f);
        EXPECT_TRUE(Near(backAxis, axis, 1e-4f));

        const ZVector4 packed = ToAxisAngle(q);
        EXPECT_EQ(packed, ZVector4(backAxis, backAngle));
        ZVector4 out;
        ToAxisAngle(q, &out);
        EXPECT_EQ(out, packed);
    }
}

TEST(Conversion, ToAxisAngleNearIdentityKeepsTheRawVectorPart)
{
    // Half the angle is 5e-5, whose cosine differs from 1 by about 1e-9 and so rounds to exactly 1
    // in a float. The angle is lost, while the vector part still holds y = 5e-5.
    const ZQuaternion tiny = ToQuaternion(ZVector3(0.0f, 1.0f, 0.0f), 1e-4f);
    ZVector3 axis;
    float angle = -1.0f;
    ToAxisAngle(tiny, &axis, &angle);
    // The tolerance is as wide as the value because a result of 0 is acceptable here.
    EXPECT_NEAR(angle, 1e-4f, 1e-4f);
    EXPECT_TRUE(Near(axis, ZVector3(0.0f, tiny.y, 0.0f), 1e-9f));
    // The axis that comes back is not a unit vector this close to the identity, so callers must
    // not rely on its length.
    EXPECT_LT(axis.Length(), 1e-3f);

    ToAxisAngle(ZQuaternion::cIdentity, &axis, &angle);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, ZVector3(0.0f, 0.0f, 0.0f));

    // The zero quaternion normalises to the identity.
    ToAxisAngle(ZQuaternion(), &axis, &angle);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, ZVector3(0.0f, 0.0f, 0.0f));
}

// ----- angles -----

TEST(Angles, BetweenVectors)
{
    EXPECT_NEAR(Angle(cX, cY), cPi / 2.0f, 1e-7f);
    EXPECT_NEAR(Angle(cX, -cX), cPi, 1e-7f);
    // The measure has no direction: turning clockwise from x to -y still gives plus a quarter
    // turn. SignedAngle is the form that tells the two apart.
    EXPECT_NEAR(Angle(ZVector2(1.0f, 0.0f), ZVector2(0.0f, -1.0f)), cPi / 2.0f, 1e-7f);
    // A dot product rounded just past 1 still gives 0, not NaN.
    const ZVector3 longish(1.000004f, 0.0f, 0.0f);
    EXPECT_EQ(Angle(longish, cX), 0.0f);
    EXPECT_EQ(Angle(ZVector2(1.000004f, 0.0f), ZVector2(1.0f, 0.0f)), 0.0f);
}

TEST(Angles, BetweenQuaternions)
{
    EXPECT_EQ(Angle(ZQuaternion(1.0f, 0.0f, 0.0f, 0.0f), ZQuaternion::cIdentity), 0.0f);
    const ZQuaternion q = ToQuaternion(cY, 0.3f);
    // A turn of 0.8 is stored with w = cos(0.4); the expected value is the full turn, not the half
    // angle held in the quaternion.
    EXPECT_NEAR(Angle(ZQuaternion::cIdentity, ToQuaternion(cZ, 0.8f)), 0.8f, 1e-6f);
    EXPECT_NEAR(Angle(q, ToQuaternion(cZ, 0.8f) * q), 0.8f, 1e-3f);
    // No absolute value: the same rotation with the other sign is a full turn away.
    EXPECT_NEAR(Angle(q, -q), 2.0f * cPi, 1e-6f);
}

struct SignedAngleCase
{
    ZVector3 from;
    ZVector3 to;
    ZVector3 axis;
    float    angle;
};

// The sign says on which side of from the vector to lies, seen around the axis. With from = x and
// axis = z the positive side is y, so a target with y = -0.707 gives -pi/4, and reversing the axis
// reverses the sign. A target straight behind lies on neither side and counts as plus, giving pi.
TEST(Angles, SignedAngleIsPositiveForARightHandedTurn)
{
    const SignedAngleCase cases[] = {
        { cX, cY, cZ, cPi / 2.0f },
        { cX, cY, -cZ, -cPi / 2.0f },
        { cY, cZ, cX, cPi / 2.0f },
        { cX, ZVector3(std::sqrt(0.5f), -std::sqrt(0.5f), 0.0f), cZ, -cPi / 4.0f },
        { cX, -cX, cZ, cPi },
        { cX, cX, cZ, 0.0f },
        // The axis along from leaves no side vector; the sign falls to plus.
        { cX, cY, cX, cPi / 2.0f },
    };
    for (const SignedAngleCase& c : cases)
    {
        EXPECT_NEAR(SignedAngle(c.from, c.to, c.axis), c.angle, 1e-6f) << c.from << " -> " << c.to;
    }
}

// ----- interpolation -----

TEST(Interpolation, VectorSlerpFollowsTheArc)
{
    const ZVector3 mid = Slerp(cX, cY, 0.5f);
    EXPECT_TRUE(Near(mid, ZVector3(std::sqrt(0.5f), std::sqrt(0.5f), 0.0f), 1e-6f));
    EXPECT_TRUE(Near(Slerp(cX, cY, 0.0f), cX, 1e-7f));
    EXPECT_TRUE(Near(Slerp(cX, cY, 1.0f), cY, 1e-7f));
    // Equal inputs: the relative vector is zero and is used as it is.
    EXPECT_EQ(Slerp(cZ, cZ, 0.3f), cZ);

    // The two-component overload must follow the same arc: halfway between x and y both components
    // are 0.707, where a plain blend would give 0.5.
    const ZVector2 mid2 = Slerp(ZVector2(1.0f, 0.0f), ZVector2(0.0f, 1.0f), 0.5f);
    EXPECT_NEAR(mid2.x, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(mid2.y, std::sqrt(0.5f), 1e-6f);
}

// Opposite inputs do not determine a plane of rotation from their difference alone, and a division
// by a zero length would give NaN. Halfway from (0.6, 0.8) the result must be a unit vector at
// right angles; the test accepts either side, (-0.8, 0.6) or (0.8, -0.6).
TEST(Interpolation, Vector2SlerpOfParallelOrOppositeInputsStaysOnTheCircle)
{
    const ZVector2 a(0.6f, 0.8f);
    EXPECT_EQ(Slerp(a, a, 0.4f), a);
    const ZVector2 half = Slerp(a, -a, 0.5f);
    EXPECT_TRUE(half.Valid());
    EXPECT_NEAR(half.Length(), 1.0f, 1e-6f);
    EXPECT_NEAR(Dot(half, a), 0.0f, 1e-6f);
    const ZVector2 end = Slerp(a, -a, 1.0f);
    EXPECT_NEAR(end.x, -a.x, 1e-6f);
    EXPECT_NEAR(end.y, -a.y, 1e-6f);
}

TEST_F(InterpolationTest, QuaternionSlerpMatchesGlmOnTheShorterArc)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    int negativeDots = 0;
    for (int n = 0; n < 500; ++n)
    {
        const ZQuaternion a = RotationTest::RandomUnitQuaternion(rng);
        const ZQuaternion b = RotationTest::RandomUnitQuaternion(rng);
        const float t = unit(rng);
        // Counts the pairs whose dot product is negative, the ones in which one input has to be
        // negated to take the shorter arc.
        negativeDots += Dot(a, b) < 0.0f ? 1 : 0;
        glm::quat ga;
        ga.x = a.x;
        ga.y = a.y;
        ga.z = a.z;
        ga.w = a.w;
        glm::quat gb;
        gb.x = b.x;
        gb.y = b.y;
        gb.z = b.z;
        gb.w = b.w;
        const glm::quat g = glm::slerp(ga, gb, t);
        const ZQuaternion s = Slerp(a, b, t);
        ASSERT_TRUE(Near(s, ZQuaternion(g.x, g.y, g.z, g.w), 2e-5f));
        // b and -b are the same rotation and give the same path.
        ASSERT_TRUE(Near(Slerp(a, -b, t), s, 2e-5f));
    }
    // Guards the test itself: if too few pairs had needed the sign change, agreement with glm
    // would prove little about it.
    EXPECT_GT(negativeDots, 100);
}

TEST(Interpolation, QuaternionSlerpEndsAndNearlyEqualInputs)
{
    const ZQuaternion a = ToQuaternion(cX, 0.5f);
    const ZQuaternion b = ToQuaternion(cY, 1.0f);
    EXPECT_TRUE(Near(Slerp(a, b, 0.0f), a, 1e-6f));
    EXPECT_TRUE(Near(Slerp(a, b, 1.0f), b, 1e-6f));
    // Heading for -b ends at b, because the sign is changed to match a; the end point is the same
    // rotation but not the same four numbers.
    EXPECT_TRUE(Near(Slerp(a, -b, 1.0f), b, 1e-6f));

    // Within 1e-5 of parallel the weights are plain 1 - t and t.
    const ZQuaternion c = ToQuaternion(cX, 0.501f);
    const float t = 0.25f;
    // The half angles differ by 0.0005, so the dot product is about 1 - 1.25e-7, well within the
    // limit. The comparison is exact, so the order of the multiplications matters; for -c the
    // minus goes to the weight, giving (-t) * (-c).
    EXPECT_EQ(Slerp(a, c, t), (1.0f - t) * a + t * c);
    EXPECT_EQ(Slerp(a, -c, t), (1.0f - t) * a + (-t) * (-c));
}

TEST(Interpolation, QuaternionLerpNormalises)
{
    const ZQuaternion a = ToQuaternion(cZ, 0.0f);
    const ZQuaternion b = ToQuaternion(cZ, 1.0f);
    const ZQuaternion mid = Lerp(a, b, 0.5f);
    EXPECT_NEAR(mid.Length(), 1.0f, 1e-6f);
    // By symmetry the normalised blend meets the true arc at t = 0.5. At other values of t between
    // the ends the two differ slightly, so only the middle is compared with a half turn of the
    // angle.
    EXPECT_TRUE(Near(mid, ToQuaternion(cZ, 0.5f), 1e-6f));
    // No sign test: opposite quaternions cancel, and the zero becomes the identity.
    EXPECT_EQ(Lerp(b, -b, 0.5f), ZQuaternion::cIdentity);
}

struct RotateTowardsCase
{
    ZVector3 from;
    ZVector3 to;
    float    maxAngle;
    ZVector3 expected;
};

// The step is limited by maxAngle and stops at the target: 10 radians from x towards y ends at y.
// Lengths are dropped, so (3, 0, 0) towards (0, 0, 0.5) by 0.2 gives the unit vector (cos 0.2, 0,
// sin 0.2). Parallel inputs have no angle to divide by and give the unit direction.
TEST(Interpolation, RotateTowardsVector3)
{
    const RotateTowardsCase cases[] = {
        { cX, cY, 0.1f, ZVector3(std::cos(0.1f), std::sin(0.1f), 0.0f) },
        { cX, cY, 10.0f, cY },
        { ZVector3(2.0f, 0.0f, 0.0f), ZVector3(2.0f, 0.0f, 0.0f), 0.5f, cX },
        { ZVector3(3.0f, 0.0f, 0.0f), ZVector3(0.0f, 0.0f, 0.5f), 0.2f, ZVector3(std::cos(0.2f), 0.0f, std::sin(0.2f)) },
        { cX, cY, 0.0f, cX },
    };
    for (const RotateTowardsCase& c : cases)
    {
        EXPECT_TRUE(Near(RotateTowards(c.from, c.to, c.maxAngle), c.expected, 1e-6f)) << c.from << " -> " << c.to;
    }
}

TEST(Interpolation, RotateTowardsVector2)
{
    const ZVector2 step = RotateTowards(ZVector2(5.0f, 0.0f), ZVector2(0.0f, 2.0f), 0.1f);
    EXPECT_NEAR(step.x, std::cos(0.1f), 1e-6f);
    EXPECT_NEAR(step.y, std::sin(0.1f), 1e-6f);
    // The limit of 4 exceeds the quarter turn between the inputs, so the result is the target's
    // direction with length 1, not 2.
    const ZVector2 all = RotateTowards(ZVector2(5.0f, 0.0f), ZVector2(0.0f, 2.0f), 4.0f);
    EXPECT_NEAR(all.x, 0.0f, 1e-6f);
    EXPECT_NEAR(all.y, 1.0f, 1e-6f);
    EXPECT_EQ(RotateTowards(ZVector2(0.0f, 3.0f), ZVector2(0.0f, 3.0f), 1.0f), ZVector2(0.0f, 1.0f));
}

TEST(Interpolation, RotateTowardsQuaternion)
{
    const ZQuaternion target = ToQuaternion(cZ, 1.0f);
    // The target is 1 radian away and the limit is 0.25, so a quarter of the arc is covered.
    const ZQuaternion step = RotateTowards(ZQuaternion::cIdentity, target, 0.25f);
    EXPECT_TRUE(Near(step, ToQuaternion(cZ, 0.25f), 1e-5f));
    EXPECT_TRUE(Near(RotateTowards(ZQuaternion::cIdentity, target, 3.0f), target, 1e-6f));
    EXPECT_EQ(RotateTowards(target, target, 0.1f), target);
    // The other sign of the same rotation is a full turn away by Angle, which
    // folds back to no turn at all.
    EXPECT_EQ(RotateTowards(ZQuaternion::cIdentity, -ZQuaternion::cIdentity, 0.1f), -ZQuaternion::cIdentity);
}

// ----- bases -----

TEST_F(BasisTest, OrthonormalBasisIsRightHanded)
{
    // Four chosen normals, one of them with y = 0 and a negative x, followed by 100 random ones.
    ZVector3 normals[104] = { cX, cY, cZ, ZVector3(-0.6f, 0.0f, 0.8f) };
    for (int n = 4; n < 104; ++n)
    {
        normals[n] = RotationTest::RandomUnitVector(rng);
    }
    for (const ZVector3& n : normals)
    {
        ZVector3 u;
        ZVector3 v;
        GenerateOrthonormalBasis(n, &u, &v);
        EXPECT_NEAR(u.Length(), 1.0f, 1e-6f);
        EXPECT_NEAR(v.Length(), 1.0f, 1e-6f);
        EXPECT_NEAR(Dot(u, n), 0.0f, 1e-6f);
        EXPECT_NEAR(Dot(v, n), 0.0f, 1e-6f);
        EXPECT_NEAR(Dot(u, v), 0.0f, 1e-6f);
        // Unit length and right angles would also hold for a mirrored basis; the cross product is
        // what settles the handedness.
        EXPECT_TRUE(Near(Cross(u, v), n, 1e-5f));

        ZVector3 du;
        ZVector3 dv;
        DebugGenerateOrthonormalBasis(n, &du, &dv);
        EXPECT_TRUE(Near(du, u, 1e-6f));
        EXPECT_TRUE(Near(dv, v, 1e-6f));
    }
}

TEST(Bases, AxisNormalsGiveTheNextAxes)
{
    ZVector3 u;
    ZVector3 v;
    // The order u, v, n is right-handed in both cases: y cross z is x, and y cross -x is z.
    GenerateOrthonormalBasis(cX, &u, &v);
    EXPECT_EQ(u, cY);
    EXPECT_EQ(v, cZ);
    GenerateOrthonormalBasis(cZ, &u, &v);
    EXPECT_EQ(u, cY);
    EXPECT_EQ(v, -cX);
}

TEST(Bases, DebugFormNormalisesTinyVectors)
{
    const ZVector3 tiny(1e-6f, 0.0f, 0.0f);
    ZVector3 u;
    ZVector3 v;
    GenerateOrthonormalBasis(tiny, &u, &v);
    // The plain form expects a unit normal and does not check: u takes on the input's length of
    // 1e-6. The sign on the zero is not tested, since -0 equals 0.
    EXPECT_EQ(u, ZVector3(-0.0f, 1e-6f, 0.0f));
    DebugGenerateOrthonormalBasis(tiny, &u, &v);
    EXPECT_TRUE(Near(u, cY, 1e-7f));
}

// ----- diagonaliser -----

ZMatrix3 Conjugated(const ZMatrix3& a, const ZMatrix3& q)
{
    // The transpose of a rotation is its inverse, so this turns the matrix into the frame of q and
    // keeps its eigenvalues and trace. The result is diagonal when q lines up with the
    // eigenvectors.
    return RotationTest::Product(RotationTest::Product(q.Transposed(), a), q);
}

TEST_F(DiagonalizerTest, DiagonalisesRandomSymmetricMatrices)
{
    std::uniform_real_distribution<float> value(-5.0f, 5.0f);
    for (int n = 0; n < 1000; ++n)
    {
        // Separate declarations fix the order of the draws; inside one call's argument list the
        // order would be left to the compiler.
        const float a = value(rng), b = value(rng), c = value(rng);
        const float d = value(rng), e = value(rng), f = value(rng);
        const ZMatrix3 m(ZVector3(a, b, c), ZVector3(b, d, e), ZVector3(c, e, f));
        // The root of the sum of the squares of the nine elements, with the mirrored ones counted
        // twice. The tolerances below scale with it, since rounding errors grow with the matrix.
        const float size = std::sqrt(a * a + d * d + f * f + 2.0f * (b * b + c * c + e * e));

        const ZQuaternion q = CreateDiagonalizer(m);
        ASSERT_NEAR(q.Length(), 1.0f, 1e-6f);
        const ZMatrix3 diagonal = Conjugated(m, ToMatrix3(q));
        SCOPED_TRACE(::testing::Message() << m.rows[0] << " / " << m.rows[1] << " / " << m.rows[2]);
        // The iteration stops once a turn no longer registers in a float, which
        // leaves off-diagonal terms of about 1e-3 of the matrix's size.
        ASSERT_NEAR(diagonal.rows[0][1], 0.0f, 2e-3f * size);
        ASSERT_NEAR(diagonal.rows[0][2], 0.0f, 2e-3f * size);
        ASSERT_NEAR(diagonal.rows[1][2], 0.0f, 2e-3f * size);
        // The trace does not depend on how far the iteration got, so it is held to a tighter bound
        // than the off-diagonal terms.
        ASSERT_NEAR(diagonal.rows[0][0] + diagonal.rows[1][1] + diagonal.rows[2][2], a + d + f, 1e-4f * size);
    }
}

TEST(Diagonalizer, FindsTheEigenvaluesOfAKnownMatrix)
{
    const ZMatrix3 m(ZVector3(2.0f, 1.0f, 0.0f), ZVector3(1.0f, 2.0f, 0.0f), ZVector3(0.0f, 0.0f, 5.0f));
    const ZMatrix3 diagonal = Conjugated(m, ToMatrix3(CreateDiagonalizer(m)));
    float values[3] = { diagonal.rows[0][0], diagonal.rows[1][1], diagonal.rows[2][2] };
    // The upper block of 2s and 1s has eigenvalues 2 - 1 and 2 + 1, and the third is 5. The order
    // in which they land on the diagonal is not part of the contract, hence the sort.
    std::sort(values, values + 3);
    EXPECT_NEAR(values[0], 1.0f, 1e-5f);
    EXPECT_NEAR(values[1], 3.0f, 1e-5f);
    EXPECT_NEAR(values[2], 5.0f, 1e-5f);
    EXPECT_NEAR(diagonal.rows[0][1], 0.0f, 1e-5f);
}

TEST(Diagonalizer, DiagonalMatrixNeedsNoTurn)
{
    const ZMatrix3 m(ZVector3(3.0f, 0.0f, 0.0f), ZVector3(0.0f, -1.0f, 0.0f), ZVector3(0.0f, 0.0f, 7.0f));
    // The values 3, -1, 7 are out of order and yet no turn is made: the diagonaliser does not sort
    // eigenvalues.
    EXPECT_EQ(CreateDiagonalizer(m), ZQuaternion::cIdentity);
    EXPECT_EQ(CreateDiagonalizer(ZMatrix3()), ZQuaternion::cIdentity);
}

}

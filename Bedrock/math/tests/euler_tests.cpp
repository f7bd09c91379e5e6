/*
 * Checks the conversions between Euler angles, matrices and quaternions for the 24 axis orders. A
 * parameterised fixture turns its integer parameter into an order and seeds its own generator; its
 * tests run once per order, while the plain tests at the end pin single known values. Forward
 * conversions are compared with a matrix multiplied up from single-axis turns, so the packed order
 * codes are judged against readable names. Backward conversions are compared by angle where the
 * angles are unique, and by rebuilt matrix elsewhere.
 */
#include "math/EulerAngles.h"
#include "math/Rotation.h"

#include "RotationTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

using namespace MathLib;
using RotationTest::Near;

namespace
{

const float cPi = 3.1415927f;

// Indexed by the order's numeric value, so the entries must stay in enumerator order. The first
// three letters are the axes for the x, y and z angles; the last is s for static or r for rotating
// axes.
const char* const cOrderNames[EulerOrders::Count] = {
    "XYZs", "ZYXr", "XYXs", "XYXr", "XZYs", "YZXr", "XZXs", "XZXr",
    "YZXs", "XZYr", "YZYs", "YZYr", "YXZs", "ZXYr", "YXYs", "YXYr",
    "ZXYs", "YXZr", "ZXZs", "ZXZr", "ZYXs", "XYZr", "ZYZs", "ZYZr",
};

const ZVector3 cAxes[3] = { ZVector3(1.0f, 0.0f, 0.0f), ZVector3(0.0f, 1.0f, 0.0f), ZVector3(0.0f, 0.0f, 1.0f) };

// The rotation an order's name describes, built from single-axis turns: with
// static axes the x angle turns first about the first named axis; with
// rotating axes the same turns about body axes, which is the reverse order
// about world axes.
ZMatrix3 FromName(const ZEulerAngles& e)
{
    const std::string name = cOrderNames[e.order];
    const float angles[3] = { e.x, e.y, e.z };
    ZMatrix3 turns[3];
    for (int k = 0; k < 3; ++k)
    {
        // Subtracting 'X' maps the letters X, Y and Z to 0, 1 and 2. For YZXs the axes picked are
        // 1, 2 and 0.
        turns[k] = ToMatrix3(cAxes[name[k] - 'X'], angles[k]);
    }
    if (name[3] == 's')
    {
        return RotationTest::Product(RotationTest::Product(turns[0], turns[1]), turns[2]);
    }
    return RotationTest::Product(RotationTest::Product(turns[2], turns[1]), turns[0]);
}

bool IsRepeated(EulerOrders::Enum order)
{
    // Bit 1 marks orders whose first and third axes are the same: it is set in XYXs (2) and ZYZr
    // (23) and clear in XYZs (0).
    return (order & 2) != 0;
}

bool IsOddParity(EulerOrders::Enum order)
{
    // Bit 2 tells XYZs (0) from XZYs (4). A rotating order's name has to be read backwards first,
    // so ZYXr (1) counts as even, like XYZs.
    return (order & 4) != 0;
}

class EulerOrderTest : public ::testing::TestWithParam<int>
{
protected:
    EulerOrders::Enum Order() const
    {
        return static_cast<EulerOrders::Enum>(GetParam());
    }

    // Angles inside the range the conversion back returns, clear of gimbal lock
    // and of the +-pi seam. Repeated orders return the middle angle in
    // [0, pi], or in [-pi, 0] when the parity is odd.
    ZEulerAngles RandomPrincipalAngles()
    {
        std::uniform_real_distribution<float> outer(-cPi + 0.01f, cPi - 0.01f);
        // Without a repeated axis, lock lies at +-pi/2, so the middle angle stops 0.05 short of
        // it. Repeated orders lock at 0 and +-pi and get another range below.
        std::uniform_real_distribution<float> middle(-cPi / 2.0f + 0.05f, cPi / 2.0f - 0.05f);
        if (IsRepeated(Order()))
        {
            middle = IsOddParity(Order()) ? std::uniform_real_distribution<float>(-cPi + 0.05f, -0.05f)
                                          : std::uniform_real_distribution<float>(0.05f, cPi - 0.05f);
        }
        const float x = outer(rng);
        const float y = middle(rng);
        const float z = outer(rng);
        return ZEulerAngles(x, y, z, Order());
    }

    // gtest builds a fresh fixture for each test, so the tests of one order start from the same
    // seed and a failing sample comes up again on the next run.
    std::mt19937 rng{ 1234u + static_cast<unsigned>(GetParam()) };
};

TEST_P(EulerOrderTest, MatrixAgreesWithQuaternionAndWithTheNamedTurns)
{
    // Angles up to a full turn either way go past the range the conversion back returns. Matrices
    // are compared because different triples can describe the same rotation.
    std::uniform_real_distribution<float> any(-2.0f * cPi, 2.0f * cPi);
    for (int n = 0; n < 1000; ++n)
    {
        const ZEulerAngles e(any(rng), any(rng), any(rng), Order());
        SCOPED_TRACE(::testing::Message() << e.x << ", " << e.y << ", " << e.z);
        const ZMatrix3 m = ToMatrix3(e);
        ASSERT_TRUE(Near(m, ToMatrix3(ToQuaternion(e)), 1e-5f));
        ASSERT_TRUE(Near(m, FromName(e), 1e-5f));
    }
}

TEST_P(EulerOrderTest, AnglesRoundTripAwayFromGimbalLock)
{
    for (int n = 0; n < 1000; ++n)
    {
        const ZEulerAngles e = RandomPrincipalAngles();
        SCOPED_TRACE(::testing::Message() << e.x << ", " << e.y << ", " << e.z);
        const ZEulerAngles back = ToEulerAngles(ToMatrix3(e), Order());
        ASSERT_EQ(back.order, Order());
        ASSERT_NEAR(back.x, e.x, 2e-5f);
        ASSERT_NEAR(back.y, e.y, 2e-5f);
        ASSERT_NEAR(back.z, e.z, 2e-5f);

        const ZEulerAngles viaQuaternion = ToEulerAngles(ToQuaternion(e), Order());
        // The quaternion path is allowed five times the error of the matrix path. At 0.05 from
        // lock the outer angles come from terms scaled by about sin 0.05 = 0.05, which magnifies
        // rounding some twenty times.
        ASSERT_NEAR(viaQuaternion.x, e.x, 1e-4f);
        ASSERT_NEAR(viaQuaternion.y, e.y, 1e-4f);
        ASSERT_NEAR(viaQuaternion.z, e.z, 1e-4f);
    }
}

TEST_P(EulerOrderTest, AnyRotationComesBackWrappedAndReproduced)
{
    for (int n = 0; n < 1000; ++n)
    {
        const ZQuaternion q = RotationTest::RandomUnitQuaternion(rng);
        const ZEulerAngles e = ToEulerAngles(q, Order());
        ASSERT_LE(std::fabs(e.x), cPi);
        ASSERT_LE(std::fabs(e.y), cPi);
        ASSERT_LE(std::fabs(e.z), cPi);
        // A random rotation may fall near lock, where the outer angles are poorly determined, so
        // the rebuilt matrix is compared instead of the angles.
        ASSERT_TRUE(Near(ToMatrix3(e), ToMatrix3(q), 1e-5f));
    }
}

TEST_P(EulerOrderTest, GimbalLockSetsTheThirdTurnToZero)
{
    const float lockedMiddle = IsRepeated(Order()) ? 0.0f : cPi / 2.0f;
    // At these middle angles the outer turns share one axis, so just their sum or difference is
    // fixed. Repeated orders get 0, -0 and pi; the others get pi/2, -pi/2 and -pi/2 again. For
    // XYXs with a middle of 0, the turns 0.4 and -0.9 merge into -0.5 about x, which comes back as
    // x = -0.5, z = 0.
    const float middles[] = { lockedMiddle, -lockedMiddle, IsRepeated(Order()) ? cPi : -cPi / 2.0f };
    for (const float middle : middles)
    {
        const ZEulerAngles e(0.4f, middle, -0.9f, Order());
        const ZMatrix3 m = ToMatrix3(e);
        const ZEulerAngles back = ToEulerAngles(m, Order());
        // The angle set to 0 is the third of the conversion's own turns,
        // which rotating orders report as x.
        const bool rotating = (Order() & 1) != 0;
        // The comparison with 0 is exact, although the cosine of the float nearest pi/2 is about
        // -4e-8, so the conversion has to recognise lock by a tolerance.
        EXPECT_EQ(rotating ? back.x : back.z, 0.0f) << middle;
        EXPECT_TRUE(Near(ToMatrix3(back), m, 2e-5f)) << middle;
    }
}

TEST_P(EulerOrderTest, OtherFormsAgree)
{
    const ZEulerAngles e = RandomPrincipalAngles();
    const ZMatrix3 m3 = ToMatrix3(e);

    // The forms are held to exact equality, so they must run the same operations in the same
    // order.
    const ZMatrix4 m4 = ToMatrix4(e);
    EXPECT_EQ(ToMatrix3(m4), m3);
    EXPECT_EQ(m4.rows[0].w, 0.0f);
    EXPECT_EQ(m4.rows[1].w, 0.0f);
    EXPECT_EQ(m4.rows[2].w, 0.0f);
    EXPECT_EQ(m4.rows[3], ZVector4(0.0f, 0.0f, 0.0f, 1.0f));

    ZMatrix3 m3Out;
    ToMatrix3(e, &m3Out);
    EXPECT_EQ(m3Out, m3);
    ZMatrix4 m4Out;
    ToMatrix4(e, &m4Out);
    EXPECT_EQ(m4Out, m4);
    ZQuaternion qOut;
    ToQuaternion(e, &qOut);
    EXPECT_EQ(qOut, ToQuaternion(e));

    const ZEulerAngles fromM3 = ToEulerAngles(m3, Order());
    const ZEulerAngles fromM4 = ToEulerAngles(m4, Order());
    EXPECT_EQ(fromM4.x, fromM3.x);
    EXPECT_EQ(fromM4.y, fromM3.y);
    EXPECT_EQ(fromM4.z, fromM3.z);

    // The pointer forms take the order from the target.
    ZEulerAngles out(9.0f, 9.0f, 9.0f, Order());
    ToEulerAngles(m4, &out);
    EXPECT_EQ(out.order, Order());
    EXPECT_EQ(out.x, fromM3.x);
    EXPECT_EQ(out.y, fromM3.y);
    EXPECT_EQ(out.z, fromM3.z);
    // 9 lies outside +-pi, so a component left unwritten cannot pass for a result.
    out = ZEulerAngles(9.0f, 9.0f, 9.0f, Order());
    ToEulerAngles(m3, &out);
    EXPECT_EQ(out.z, fromM3.z);
    const ZQuaternion q = ToQuaternion(e);
    out = ZEulerAngles(9.0f, 9.0f, 9.0f, Order());
    ToEulerAngles(q, &out);
    const ZEulerAngles fromQ = ToEulerAngles(q, Order());
    EXPECT_EQ(out.x, fromQ.x);
    EXPECT_EQ(out.z, fromQ.z);
}

// Range leaves out its end, so the parameters run from 0 to 23 and stay inside cOrderNames. gtest
// needs the generated names to be unique.
INSTANTIATE_TEST_SUITE_P(AllOrders, EulerOrderTest, ::testing::Range(0, static_cast<int>(EulerOrders::Count)),
                         [](const ::testing::TestParamInfo<int>& info)
                         {
                             return std::string(cOrderNames[info.param]);
                         });

// A code is 8 times the index of the starting axis (the last letter for rotating orders), plus 4
// for odd parity, 2 for a repeated axis and 1 for rotating. ZYZr is 16 + 4 + 2 + 1 = 23.
TEST(EulerAngles, CodesUnpackAsTheirNamesSay)
{
    EXPECT_EQ(EulerOrders::XYZs, 0);
    EXPECT_EQ(EulerOrders::ZYXr, 1);
    EXPECT_EQ(EulerOrders::XYXs, 2);
    EXPECT_EQ(EulerOrders::XZYs, 4);
    EXPECT_EQ(EulerOrders::YZXs, 8);
    EXPECT_EQ(EulerOrders::ZXYs, 16);
    EXPECT_EQ(EulerOrders::ZYZr, 23);
    EXPECT_EQ(EulerOrders::Count, 24);
}

TEST(EulerAngles, DefaultIsZeroWithTheFirstOrder)
{
    const ZEulerAngles e;
    EXPECT_EQ(e.x, 0.0f);
    EXPECT_EQ(e.y, 0.0f);
    EXPECT_EQ(e.z, 0.0f);
    EXPECT_EQ(e.order, EulerOrders::XYZs);
    EXPECT_EQ(ToQuaternion(e), ZQuaternion::cIdentity);
    EXPECT_EQ(ToMatrix3(e), ZMatrix3::cIdentity);
}

struct RoundTripCase
{
    int   order;
    float x;
    float y;
    float z;
};

TEST(EulerAngles, KnownAnglesRoundTrip)
{
    // The middle angles respect their order's range: 23 (ZYZr) is repeated and odd, so -2 fits
    // [-pi, 0], while 10 (YZYs) is repeated and even and takes +2. With the sign reversed, the
    // rotation would come back as a different triple.
    const RoundTripCase cases[] = {
        { 0, 0.3f, -0.7f, 1.1f },
        { 2, 0.3f, 0.7f, 1.1f },
        { 1, 0.3f, -0.7f, 1.1f },
        { 23, -2.5f, -2.0f, 3.0f },
        { 10, -2.5f, 2.0f, 3.0f },
    };
    for (const RoundTripCase& c : cases)
    {
        const ZEulerAngles e(c.x, c.y, c.z, static_cast<EulerOrders::Enum>(c.order));
        SCOPED_TRACE(cOrderNames[c.order]);
        EXPECT_TRUE(Near(ToMatrix3(e), ToMatrix3(ToQuaternion(e)), 1e-6f));
        const ZEulerAngles back = ToEulerAngles(ToMatrix3(e), e.order);
        EXPECT_NEAR(back.x, c.x, 1e-6f);
        EXPECT_NEAR(back.y, c.y, 1e-6f);
        EXPECT_NEAR(back.z, c.z, 1e-6f);
    }
}

// ZYXr turns 0.2 about z, -1.3 about y and 2.4 about x in body axes, which equals x, y, z in fixed
// axes with the angles reversed. Exact equality relies on both cases running the same arithmetic
// after the swap.
TEST(EulerAngles, RotatingOrderIsStaticOrderWithFirstAndLastExchanged)
{
    const ZEulerAngles rotating(0.2f, -1.3f, 2.4f, EulerOrders::ZYXr);
    const ZEulerAngles fixed(2.4f, -1.3f, 0.2f, EulerOrders::XYZs);
    EXPECT_EQ(ToMatrix3(rotating), ToMatrix3(fixed));
    EXPECT_EQ(ToQuaternion(rotating), ToQuaternion(fixed));
}

TEST(EulerAngles, SingleAxisTurnsMatchTheAxisAngleForm)
{
    const ZEulerAngles aboutX(0.6f, 0.0f, 0.0f, EulerOrders::XYZs);
    const ZEulerAngles aboutY(0.0f, 0.6f, 0.0f, EulerOrders::XYZs);
    const ZEulerAngles aboutZ(0.0f, 0.0f, 0.6f, EulerOrders::XYZs);
    EXPECT_TRUE(Near(ToQuaternion(aboutX), ToQuaternion(cAxes[0], 0.6f), 1e-7f));
    EXPECT_TRUE(Near(ToQuaternion(aboutY), ToQuaternion(cAxes[1], 0.6f), 1e-7f));
    EXPECT_TRUE(Near(ToQuaternion(aboutZ), ToQuaternion(cAxes[2], 0.6f), 1e-7f));
    // A turn of +90 degrees about z takes x to y.
    const ZEulerAngles quarter(0.0f, 0.0f, cPi / 2.0f, EulerOrders::XYZs);
    EXPECT_TRUE(Near(Transform(ToMatrix3(quarter), cAxes[0]), cAxes[1], 1e-7f));
}

}

/*
 * Tests the 3x3 and 4x4 matrix types against hand-computed values and against glm, from storage
 * order through arithmetic, inverses, builders and vector transforms to decomposition. A row of
 * these matrices is the image of an axis and matches a glm column, with translation in row 3; most
 * expected values rest on that. Plain tests use small exact numbers, while the fixture tests draw
 * seeded random matrices and compare with glm or with a second route to the same result. Exact
 * comparison is used where both sides should run the same arithmetic, and a tolerance where
 * rounding may differ.
 */
#include "math/Matrix3.h"
#include "math/Matrix4.h"

#include <gtest/gtest.h>

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

using namespace MathLib;

namespace
{

const float cPi = 3.14159265f;
const float cNaN = std::numeric_limits<float>::quiet_NaN();
const float cInf = std::numeric_limits<float>::infinity();

glm::vec3 ToGlm(const ZVector3& v)
{
    return glm::vec3(v.x, v.y, v.z);
}

// Comparing bit patterns is stricter than ==: it tells -0 from 0, and it accepts a NaN that
// matches exactly, which == would reject.
void ExpectSameBits(const float* ours, const float* theirs, int count)
{
    for (int i = 0; i < count; ++i)
    {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(ours[i]), std::bit_cast<std::uint32_t>(theirs[i]))
            << "float " << i << ": " << ours[i] << " against " << theirs[i];
    }
}

// Relative to the magnitude, with an absolute floor of 1 for small entries.
void ExpectClose(const float* ours, const float* theirs, int count, float tolerance)
{
    for (int i = 0; i < count; ++i)
    {
        // The second argument sets the scale. With a tolerance of 1e-4, an expected entry of 50
        // may be off by 5e-3, while one of 0.01 still gets the full 1e-4.
        const float scale = std::max(1.0f, std::fabs(theirs[i]));
        EXPECT_NEAR(ours[i], theirs[i], tolerance * scale) << "float " << i;
    }
}

void ExpectVectorNear(const ZVector3& a, const ZVector3& b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

void ExpectMatrix3Near(const ZMatrix3& a, const ZMatrix3& b, float tolerance)
{
    for (unsigned r = 0; r < 3; ++r)
    {
        SCOPED_TRACE(r);
        ExpectVectorNear(a[r], b[r], tolerance);
    }
}

// A fixed seed keeps every run on the same matrices.
class RandomMatrices : public ::testing::Test
{
protected:
    // Each test gets a new fixture and so a newly seeded generator; adding draws to one test
    // leaves the samples of the others unchanged.
    std::mt19937 rng{ 20240611u };

    float Uniform(float lo, float hi)
    {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    }

    ZVector3 RandomVector(float lo, float hi)
    {
        return ZVector3(Uniform(lo, hi), Uniform(lo, hi), Uniform(lo, hi));
    }

    ZMatrix4 RandomMatrix()
    {
        ZMatrix4 m;
        for (unsigned i = 0; i < 16; ++i)
        {
            // ToFloats exposes the 16 elements as one writable run of floats, row after row.
            m.ToFloats()[i] = Uniform(-5.0f, 5.0f);
        }
        return m;
    }

    // Dominant diagonal: far from singular.
    ZMatrix4 WellConditionedMatrix()
    {
        ZMatrix4 m;
        for (unsigned i = 0; i < 16; ++i)
        {
            m.ToFloats()[i] = Uniform(-1.0f, 1.0f);
        }
        for (unsigned i = 0; i < 4; ++i)
        {
            // The diagonal starts in [-1, 1] and moves by 5 either way, so its magnitude is
            // between 4 and 6. The other three entries of a row add up to at most 3, which
            // guarantees an inverse. The random sign lets determinants of both signs occur.
            m[i][i] += Uniform(0.0f, 1.0f) < 0.5f ? -5.0f : 5.0f;
        }
        return m;
    }

    ZMatrix3 RandomRotation()
    {
        ZVector3 axis = RandomVector(-1.0f, 1.0f);
        // Short axes are drawn again, because normalising a vector near zero length magnifies its
        // rounding error and a zero vector has no direction. The axis is normalised below because
        // Rotate takes it as it is.
        while (axis.Length() < 0.1f)
        {
            axis = RandomVector(-1.0f, 1.0f);
        }
        ZMatrix3 r;
        r.Rotate(axis.Normalized(), Uniform(-cPi, cPi));
        return r;
    }

    ZVector3 RandomScale(bool allowNegative)
    {
        // Magnitudes stay in 0.25 to 4, away from zero, because a zero scale leaves a zero row
        // that Decompose cannot turn into a rotation. Negative signs are applied afterwards, one
        // component at a time, so the magnitudes are unaffected.
        ZVector3 s = RandomVector(0.25f, 4.0f);
        if (allowNegative)
        {
            for (unsigned i = 0; i < 3; ++i)
            {
                if (Uniform(0.0f, 1.0f) < 0.5f)
                {
                    s[i] = -s[i];
                }
            }
        }
        return s;
    }
};

// --- Construction, memory order and glm bridges --------------------------

TEST(Matrix4Construction, SixteenFloatsFillElementsAcrossRows)
{
    float values[16];
    for (int i = 0; i < 16; ++i)
    {
        values[i] = static_cast<float>(i);
    }
    const ZMatrix4 fromPointer(values);
    const ZMatrix4 fromFloats(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    EXPECT_EQ(fromPointer, fromFloats);
    // Element j of row i comes from position 4 * j + i of the input, so row 0 collects positions
    // 0, 4, 8 and 12.
    EXPECT_EQ(fromFloats[0], ZVector4(0, 4, 8, 12));
    EXPECT_EQ(fromFloats[1], ZVector4(1, 5, 9, 13));
    EXPECT_EQ(fromFloats[3], ZVector4(3, 7, 11, 15));
    // Unlike the glm bridge, this constructor transposes the memory it reads.
    EXPECT_EQ(fromPointer, ZMatrix4(glm::make_mat4(values)).Transposed());

    const ZMatrix4 fromRows(ZVector4(1, 2, 3, 4), ZVector4(5, 6, 7, 8), ZVector4(9, 10, 11, 12), ZVector4(13, 14, 15, 16));
    // The constructor from four vectors does not transpose: float 4 in memory is the x of the
    // second row, 5.
    EXPECT_EQ(fromRows.ToFloats()[4], 5.0f);
    EXPECT_EQ(fromRows.BasisW(), ZVector4(13, 14, 15, 16));
}

TEST(Matrix4Construction, GlmBridgesCopyTheSixteenFloatsInOrder)
{
    float values[16];
    for (int i = 0; i < 16; ++i)
    {
        values[i] = static_cast<float>(i) * 1.5f - 4.0f;
    }
    const glm::mat4 g = glm::make_mat4(values);

    const ZMatrix4 m(g);
    ExpectSameBits(m.ToFloats(), glm::value_ptr(g), 16);
    // Row i is glm's column i.
    EXPECT_EQ(m[1], ZVector4(g[1][0], g[1][1], g[1][2], g[1][3]));

    // fromGLM is called on the constant identity and returns its result, so the object it is
    // called on stays unchanged and contributes nothing to the values.
    const ZMatrix4 other = ZMatrix4::cIdentity.fromGLM(g);
    EXPECT_EQ(other, m);

    const glm::mat4 back = m.ToGLM();
    ExpectSameBits(glm::value_ptr(back), values, 16);
}

TEST(Matrix4Construction, IdentityAndZero)
{
    EXPECT_EQ(ZMatrix4::cIdentity.ToGLM(), glm::mat4(1.0f));
    // Starting from 7 everywhere makes an element that SetIdentity misses show up. Comparing
    // addresses checks that the calls return the matrix itself and can be chained.
    ZMatrix4 m(ZVector4(7.0f), ZVector4(7.0f), ZVector4(7.0f), ZVector4(7.0f));
    EXPECT_EQ(&m.SetIdentity(), &m);
    EXPECT_EQ(m, ZMatrix4::cIdentity);
    EXPECT_EQ(&m.ZeroOut(), &m);
    EXPECT_EQ(m, ZMatrix4(ZVector4(), ZVector4(), ZVector4(), ZVector4()));
    EXPECT_EQ(ZMatrix3::cIdentity, ToMatrix3(ZMatrix4::cIdentity));
}

// --- Access --------------------------------------------------------------

TEST(Matrix4Access, RowsColumnsAndElements)
{
    ZMatrix4 m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    EXPECT_EQ(m.Basis(2), ZVector4(2, 6, 10, 14));
    EXPECT_EQ(m.Basis3Y(), ZVector3(1, 5, 9));
    EXPECT_EQ(m.Basis3W(), ZVector3(3, 7, 11));
    // Cross(i) gathers element i of the four rows, so Cross(1) is the y of each: 4, 5, 6, 7.
    // Basis(i) is the stored row.
    EXPECT_EQ(m.Cross(1), ZVector4(4, 5, 6, 7));
    EXPECT_EQ(m.Cross3(3), ZVector3(12, 13, 14));
    // Element i of row j.
    EXPECT_EQ(m(1, 2), 6.0f);
    m(3, 0) = -1;
    EXPECT_EQ(m[0].w, -1.0f);
}

TEST(Matrix4Access, SetBasisAndSetCross)
{
    ZMatrix4 m = ZMatrix4::cIdentity;
    m.SetBasis(1, 7.0f, ZVector3(1, 2, 3));
    EXPECT_EQ(m[1], ZVector4(7, 1, 2, 3));
    m.SetBasis(2, ZVector3(1, 2, 3), 7.0f);
    EXPECT_EQ(m[2], ZVector4(1, 2, 3, 7));
    m.SetBasis(0, ZVector4(4, 3, 2, 1));
    EXPECT_EQ(m[0], ZVector4(4, 3, 2, 1));
    m.SetBasis(3, 9, 8, 7, 6);
    EXPECT_EQ(m[3], ZVector4(9, 8, 7, 6));

    m.SetCross(3, ZVector3(-1, -2, -3), -4);
    EXPECT_EQ(m.Cross(3), ZVector4(-1, -2, -3, -4));
    m.SetCross(0, ZVector4(5, 6, 7, 8));
    EXPECT_EQ(m.Cross(0), ZVector4(5, 6, 7, 8));
    m.SetCross(2, 1, 1, 1, 1);
    EXPECT_EQ(m.Cross(2), ZVector4(1, 1, 1, 1));
    // Row 1 was (7, 1, 2, 3). The three SetCross calls replaced its w with -2, its x with 6 and
    // its z with 1, and y kept its old 1, so a cross write touches one element per row.
    EXPECT_EQ(m[1], ZVector4(6, 1, 1, -2));
}

// --- Arithmetic ------------------------------------------------------------

TEST(Matrix4Arithmetic, ElementwiseAndPlainDivision)
{
    const ZMatrix4 a(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const ZMatrix4 twice = a + a;
    EXPECT_EQ(twice, a * 2.0f);
    EXPECT_EQ(twice / 2.0f, a);
    EXPECT_EQ(twice - a, a);

    ZMatrix4 b = a;
    b += a;
    b -= ZMatrix4::cIdentity;
    // Row 0 of a is (0, 4, 8, 12); doubling it and subtracting the identity gives (-1, 8, 16, 24).
    EXPECT_EQ(b[0], ZVector4(-1, 8, 16, 24));
    b *= 0.5f;
    b /= 2.0f;
    // Row 1 is (2, 9, 18, 26) at this point, and halving it twice gives (0.5, 2.25, 4.5, 6.5).
    EXPECT_EQ(b[1], ZVector4(0.5f, 2.5f - 0.25f, 4.5f, 6.5f));

    // Division by zero is passed through, not guarded: 0 / 0 gives NaN in the first element and 4
    // / 0 gives infinity in the next. Callers can detect it afterwards with Valid.
    ZMatrix4 zeroDivided = a / 0.0f;
    EXPECT_FALSE(zeroDivided.Valid());
    EXPECT_TRUE(std::isnan(zeroDivided[0].x));
    EXPECT_EQ(zeroDivided[0].y, cInf);
    zeroDivided = a;
    zeroDivided /= 0.0f;
    EXPECT_FALSE(zeroDivided.Valid());
}

TEST(Matrix4Arithmetic, EqualityIsExact)
{
    ZMatrix4 m = ZMatrix4::cIdentity;
    EXPECT_TRUE(m == ZMatrix4::cIdentity);
    m[2].y = cNaN;
    // NaN is unequal to itself, so a matrix holding one differs even from itself. A shortcut on
    // equal addresses or a comparison of raw memory would break this.
    EXPECT_FALSE(m == m);
    EXPECT_TRUE(m != m);
    EXPECT_FALSE(m.Valid());
    EXPECT_TRUE(ZMatrix4::cIdentity.Valid());
}

// Matching glm to the last bit fixes the order of the multiplications and additions too;
// regrouping the sums could round differently and fail here. Concat has the same operand order as
// operator*.
TEST_F(RandomMatrices, ProductsMatchGlmBitForBit)
{
    for (int n = 0; n < 200; ++n)
    {
        const ZMatrix4 a = RandomMatrix();
        const ZMatrix4 b = RandomMatrix();
        const glm::mat4 expected = a.ToGLM() * b.ToGLM();
        ExpectSameBits((a * b).ToFloats(), glm::value_ptr(expected), 16);
        ExpectSameBits(a.Concat(b).ToFloats(), glm::value_ptr(expected), 16);
    }
}

TEST_F(RandomMatrices, TheRightOperandActsFirst)
{
    for (int n = 0; n < 50; ++n)
    {
        const ZMatrix4 a = RandomMatrix();
        const ZMatrix4 b = RandomMatrix();
        const ZVector4 p(RandomVector(-2.0f, 2.0f), 1.0f);
        const ZVector4 once = Transform(a * b, p);
        const ZVector4 twice = Transform(a, Transform(b, p));
        // The two routes group the products differently and so round differently, which is why a
        // tolerance is used.
        ExpectClose(once.ToFloats(), twice.ToFloats(), 4, 1e-4f);
    }
}

TEST(Matrix4Arithmetic, TranslateTimesScaleScalesFirst)
{
    ZMatrix4 t;
    t.Translate(5, 0, 0);
    ZMatrix4 s;
    s.Scale(2, 2, 2);
    // Scaling first gives 1 * 2 + 5 = 7; moving first gives (1 + 5) * 2 = 12.
    EXPECT_EQ(Transform(t * s, ZVector3(1, 0, 0)), ZVector3(7, 0, 0));
    EXPECT_EQ(Transform(s * t, ZVector3(1, 0, 0)), ZVector3(12, 0, 0));
}

// --- Transposition, determinant, inverse -----------------------------------

TEST(Matrix4Inverse, TransposeSwapsRowsAndColumns)
{
    ZMatrix4 m(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const ZMatrix4 t = m.Transposed();
    EXPECT_EQ(t[0], ZVector4(0, 1, 2, 3));
    EXPECT_EQ(t[3], ZVector4(12, 13, 14, 15));
    EXPECT_EQ(&m.Transpose(), &m);
    EXPECT_EQ(m, t);
}

TEST_F(RandomMatrices, InverseAndDeterminantAgreeWithGlm)
{
    for (int n = 0; n < 200; ++n)
    {
        const ZMatrix4 m = WellConditionedMatrix();
        const glm::mat4 g = m.ToGLM();

        const float det = m.Determinant();
        const float glmDet = glm::determinant(g);
        // The diagonal product alone has a magnitude of at least 4 * 4 * 4 * 4 = 256, so the
        // allowed error scales with the determinant instead of being a fixed amount.
        EXPECT_NEAR(det, glmDet, 1e-5f * std::fabs(glmDet));

        const ZMatrix4 inverse = m.Inverted();
        ASSERT_TRUE(inverse.Valid());
        const glm::mat4 glmInverse = glm::inverse(g);
        ExpectClose(inverse.ToFloats(), glm::value_ptr(glmInverse), 16, 1e-5f);
        ExpectClose((m * inverse).ToFloats(), ZMatrix4::cIdentity.ToFloats(), 16, 1e-5f);

        ZMatrix4 inPlace = m;
        EXPECT_EQ(&inPlace.Invert(), &inPlace);
        EXPECT_EQ(inPlace, inverse);
    }
}

TEST(Matrix4Inverse, KnownDeterminants)
{
    ZMatrix4 s;
    s.Scale(2, 3, 4);
    EXPECT_EQ(s.Determinant(), 24.0f);
    EXPECT_EQ(s.Inverted()[1], ZVector4(0, 1.0f / 3.0f, 0, 0));
    ZMatrix4 t;
    t.Translate(1, 2, 3);
    EXPECT_EQ(t.Determinant(), 1.0f);
    // Undoing a translation negates it, and row 3 keeps its final 1.
    EXPECT_EQ(t.Inverted().BasisW(), ZVector4(-1, -2, -3, 1));
}

TEST(Matrix4Inverse, ZeroRowGivesNonFiniteElements)
{
    for (unsigned row = 0; row < 4; ++row)
    {
        SCOPED_TRACE(row);
        ZMatrix4 m;
        m.Rotate(0.3f, 0.4f, 0.5f, 0.7f);
        // Row 3 gets a translation so that the matrix is a full rigid transform before one row is
        // cleared.
        m[3] = ZVector4(1, 2, 3, 1);
        m[row].ZeroOut();
        EXPECT_EQ(m.Determinant(), 0.0f);
        // A singular matrix is not replaced by the identity or by zeros: the inverse comes back
        // with elements that are not finite, and the caller has to test Valid or the determinant.
        EXPECT_FALSE(m.Inverted().Valid());
    }
}

// --- Builders --------------------------------------------------------------

TEST(Matrix4Builders, OverwriteTheWholeMatrix)
{
    // The builders replace what was there and do not multiply onto it. The leftover 7s would show
    // in an element that a builder fails to write.
    const ZMatrix4 garbage(ZVector4(7.0f), ZVector4(7.0f), ZVector4(7.0f), ZVector4(7.0f));

    ZMatrix4 s = garbage;
    s.Scale(ZVector3(2, 3, 4));
    EXPECT_EQ(s, ZMatrix4(ZVector4(2, 0, 0, 0), ZVector4(0, 3, 0, 0), ZVector4(0, 0, 4, 0), ZVector4(0, 0, 0, 1)));

    ZMatrix4 t = garbage;
    t.Translate(ZVector3(1, 2, 3));
    EXPECT_EQ(t, ZMatrix4(ZVector4(1, 0, 0, 0), ZVector4(0, 1, 0, 0), ZVector4(0, 0, 1, 0), ZVector4(1, 2, 3, 1)));

    ZMatrix4 r = garbage;
    r.Rotate(ZVector3(0, 0, 1), 0.5f);
    EXPECT_EQ(r[3], ZVector4(0, 0, 0, 1));
    EXPECT_EQ(r[0].w, 0.0f);
    EXPECT_EQ(r[2], ZVector4(0, 0, 1, 0));
}

TEST(Matrix4Builders, RotateAboutTheYAndXAxes)
{
    const float angle = 0.8f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);

    ZMatrix4 y;
    y.Rotate(0, 1, 0, angle);
    // Row 0 is where the x axis goes: a positive turn about y carries it towards -z, hence the -s
    // in the third place. Swapping the signs of the two sines would reverse the turn.
    EXPECT_EQ(y[0], ZVector4(c, 0, -s, 0));
    EXPECT_EQ(y[1], ZVector4(0, 1, 0, 0));
    EXPECT_EQ(y[2], ZVector4(s, 0, c, 0));

    ZMatrix4 x;
    x.Rotate(ZVector3(1, 0, 0), angle);
    EXPECT_EQ(x[1], ZVector4(0, c, s, 0));
    EXPECT_EQ(x[2], ZVector4(0, -s, c, 0));

    ZMatrix4 z;
    z.Rotate(0, 0, 1, cPi / 2);
    ExpectVectorNear(Transform(z, ZVector3(1, 0, 0)), ZVector3(0, 1, 0), 1e-6f);
}

TEST_F(RandomMatrices, RotateMatchesGlmForUnitAxes)
{
    for (int n = 0; n < 50; ++n)
    {
        const ZVector3 axis = RandomVector(-1.0f, 1.0f).Normalized();
        const float angle = Uniform(-cPi, cPi);
        ZMatrix4 m;
        m.Rotate(axis, angle);
        // glm normalises the axis itself and Rotate does not, so the two agree for unit axes
        // alone.
        const glm::mat4 g = glm::rotate(glm::mat4(1.0f), angle, ToGlm(axis));
        ExpectClose(m.ToFloats(), glm::value_ptr(g), 16, 1e-5f);

        ZMatrix3 m3;
        m3.Rotate(axis, angle);
        EXPECT_EQ(m3, ToMatrix3(m));
    }
}

TEST(Matrix4Builders, RotateDoesNotNormaliseTheAxis)
{
    const float angle = 0.5f;
    const float c = std::cos(angle);
    const float t = 1.0f - c;
    ZMatrix3 r;
    r.Rotate(0, 0, 2, angle);
    // The z diagonal is t * z * z + c. With z = 2 and an angle of 0.5 that is 4 * 0.122 + 0.878,
    // about 1.37, where a unit axis would give 1. Callers must pass a unit axis to get a rotation.
    EXPECT_EQ(r[2], ZVector3(0, 0, 4 * t + c));
    EXPECT_GT(r[2].z, 1.0f);
}

TEST(Matrix4Builders, BuildTransformScalesRotatesThenMoves)
{
    ZMatrix3 rotation;
    rotation.Rotate(0, 0, 1, cPi / 2);
    const ZVector3 translation(10, 20, 30);
    const ZVector3 scale(2, 3, 4);
    ZMatrix4 m;
    m.BuildTransform(translation, rotation, scale);

    // Scale multiplies whole rows, because row i is the image of axis i: the x scale of 2
    // lengthens row 0 and leaves the others alone.
    EXPECT_EQ(m[0], ZVector4(rotation[0] * 2.0f, 0));
    EXPECT_EQ(m[2], ZVector4(rotation[2] * 4.0f, 0));
    EXPECT_EQ(m[3], ZVector4(10, 20, 30, 1));
    // (1, 0, 0) scaled to (2, 0, 0), turned to (0, 2, 0), moved.
    ExpectVectorNear(Transform(m, ZVector3(1, 0, 0)), ZVector3(10, 22, 30), 1e-5f);
    // (0, 1, 0) scales to (0, 3, 0), turns to (-3, 0, 0) and moves to (7, 20, 30).
    ExpectVectorNear(Transform(m, ZVector3(0, 1, 0)), ZVector3(7, 20, 30), 1e-5f);
}

// --- Look-at -----------------------------------------------------------

TEST(Matrix4LookAt, CameraOnThePositiveZAxis)
{
    ZMatrix4 view;
    view.LookAt(ZVector3(0, 0, 5), ZVector3(0, 0, 0), ZVector3(0, 1, 0));
    EXPECT_EQ(view[0], ZVector4(1, 0, 0, 0));
    EXPECT_EQ(view[1], ZVector4(0, 1, 0, 0));
    EXPECT_EQ(view[2], ZVector4(0, 0, 1, 0));
    // Row 3 holds the negated dot products of the eye with the camera axes, so an eye at z = 5
    // gives -5 and maps to the origin.
    EXPECT_EQ(view[3], ZVector4(0, 0, -5, 1));
    // The target lies in front of the camera, along its -z.
    EXPECT_EQ(Transform(view, ZVector3(0, 0, 0)), ZVector3(0, 0, -5));
}

TEST_F(RandomMatrices, LookAtMatchesGlmLookAtRH)
{
    for (int n = 0; n < 200; ++n)
    {
        const ZVector3 eye = RandomVector(-20.0f, 20.0f);
        const ZVector3 target = RandomVector(-20.0f, 20.0f);
        // Adding 2 to y keeps that component between 1 and 3, so the up vector cannot be zero.
        const ZVector3 up = RandomVector(-1.0f, 1.0f) + ZVector3(0, 2, 0);
        ZMatrix4 view;
        view.LookAt(eye, target, up);
        // lookAtRH names the handedness outright, while plain lookAt depends on how glm is
        // configured.
        const glm::mat4 g = glm::lookAtRH(ToGlm(eye), ToGlm(target), ToGlm(up));
        // Row 3 holds dot products with the eye: their rounding grows with it.
        ExpectClose(view.ToFloats(), glm::value_ptr(g), 16, 1e-6f * (1.0f + eye.Length()));
    }
}

TEST(Matrix4LookAt, CoincidentEyeAndTargetStayFinite)
{
    // A zero direction is left unnormalised instead of turning into NaN.
    ZMatrix4 view;
    view.LookAt(ZVector3(1, 2, 3), ZVector3(1, 2, 3), ZVector3(0, 1, 0));
    EXPECT_TRUE(view.Valid());
    // The result is finite but not a usable view: with a zero direction the cross products built
    // from it vanish too, so the eye position drops out of row 3.
    EXPECT_EQ(view[3], ZVector4(0, 0, 0, 1));
}

// --- Vector transforms ---------------------------------------------------

TEST(MatrixTransforms, TransformAndTransformPointReadTranslationDifferently)
{
    ZMatrix4 t;
    t.Translate(1, 2, 3);
    EXPECT_EQ(Transform(t, ZVector3(0, 0, 0)), ZVector3(1, 2, 3));
    // TransformPoint takes dot products with the first three rows and reads the translation from
    // their w. Here those are 0, so the point stays put; transposing moves (1, 2, 3) into them.
    EXPECT_EQ(TransformPoint(t, ZVector3(0, 0, 0)), ZVector3(0, 0, 0));
    EXPECT_EQ(TransformPoint(t.Transposed(), ZVector3(0, 0, 0)), ZVector3(1, 2, 3));

    EXPECT_EQ(Transform(t, ZVector4(0, 0, 0, 1)), ZVector4(1, 2, 3, 1));
    // A direction (w = 0) ignores the translation.
    EXPECT_EQ(Transform(t, ZVector4(1, 1, 1, 0)), ZVector4(1, 1, 1, 0));
    ZVector4 inPlace(1, 0, 0, 2);
    Transform(t, &inPlace);
    // The input w of 2 weights the translation: 1 + 2 * 1 = 3, 2 * 2 = 4 and 2 * 3 = 6. The result
    // overwrites its own input, so the components must be read before they are replaced.
    EXPECT_EQ(inPlace, ZVector4(3, 4, 6, 2));
}

TEST_F(RandomMatrices, TransformPointIsTransformOfTheTranspose)
{
    for (int n = 0; n < 100; ++n)
    {
        ZMatrix4 m;
        m.BuildTransform(RandomVector(-10.0f, 10.0f), RandomRotation(), RandomScale(true));
        const ZVector3 p = RandomVector(-5.0f, 5.0f);
        EXPECT_EQ(TransformPoint(m.Transposed(), p), Transform(m, p));
        // Row 3 plays no part in TransformPoint.
        ZMatrix4 changed = m.Transposed();
        changed[3] = ZVector4(9, 9, 9, 9);
        EXPECT_EQ(TransformPoint(changed, p), Transform(m, p));
    }
}

TEST(MatrixTransforms, Matrix3TransformAndDots)
{
    const ZMatrix3 m(ZVector3(1, 2, 3), ZVector3(4, 5, 6), ZVector3(7, 8, 9));
    // Transform adds up the rows weighted by the vector: row 0 minus row 2 is (-6, -6, -6).
    EXPECT_EQ(Transform(m, ZVector3(1, 0, -1)), ZVector3(-6, -6, -6));
    ZVector3 v(0, 1, 0);
    Transform(m, &v);
    EXPECT_EQ(v, ZVector3(4, 5, 6));

    const ZVector3 d(1, -1, 2);
    EXPECT_EQ(BasisXDot(m, d), Dot(m[0], d));
    // These helpers take the dot product of the vector with one row, unlike Transform: 4 * 1 - 5 *
    // 1 + 6 * 2 = 11.
    EXPECT_EQ(BasisYDot(m, d), 11.0f);
    EXPECT_EQ(BasisZDot(m, d), BasisNDot(m, 2, d));

    const ZMatrix4 m4(ZVector4(1, 2, 3, 4), ZVector4(5, 6, 7, 8), ZVector4(9, 10, 11, 12), ZVector4(0, 0, 0, 1));
    const ZVector4 d4(1, 0, -1, 2);
    EXPECT_EQ(BasisXDot(m4, d4), 6.0f);
    EXPECT_EQ(BasisYDot(m4, d4), 14.0f);
    EXPECT_EQ(BasisZDot(m4, d4), BasisNDot(m4, 2, d4));
}

TEST(MatrixTransforms, SkewSymmetricTransformIsTheCrossProduct)
{
    const std::vector<ZVector3> vectors = { ZVector3(1, 2, 3), ZVector3(-0.5f, 4, 0), ZVector3(0, 0, 1) };
    const std::vector<ZVector3> points = { ZVector3(4, 5, 6), ZVector3(1, 0, 0), ZVector3(-2, 7, 0.25f) };
    for (const ZVector3& v : vectors)
    {
        for (const ZVector3& p : points)
        {
            EXPECT_EQ(Transform(SkewSymmetric(v), p), Cross(v, p));
        }
    }
}

TEST(MatrixTransforms, ConversionsBetweenThe3x3And4x4)
{
    const ZMatrix4 m(ZVector4(1, 2, 3, 4), ZVector4(5, 6, 7, 8), ZVector4(9, 10, 11, 12), ZVector4(13, 14, 15, 16));
    const ZMatrix3 upper = ToMatrix3(m);
    EXPECT_EQ(upper, ZMatrix3(ZVector3(1, 2, 3), ZVector3(5, 6, 7), ZVector3(9, 10, 11)));
    // Going to 3x3 drops each row's w and the whole of row 3. The way back fills them from the
    // identity, so a translation does not survive the round trip.
    EXPECT_EQ(ToMatrix4(upper), ZMatrix4(ZVector4(1, 2, 3, 0), ZVector4(5, 6, 7, 0), ZVector4(9, 10, 11, 0), ZVector4(0, 0, 0, 1)));
}

// --- Decomposition -------------------------------------------------------

TEST(Matrix4Decompose, NegativeScaleNegatesRotationAndScale)
{
    ZMatrix4 m;
    m.Scale(-1, 1, 1);
    ZVector3 scale;
    ZVector3 shear;
    ZMatrix3 rotation;
    ZVector3 translation(9, 9, 9);
    m.Decompose(&scale, &shear, &rotation, &translation);
    // Row lengths carry no sign, so the mirror is found from the handedness of the rows and the
    // three scales and rows are negated together. The lengths (1, 1, 1) become -1 each and
    // diag(-1, 1, 1) becomes diag(1, -1, -1). The product of the two is still the input, but the
    // axis that was mirrored is not recovered.
    EXPECT_EQ(scale, ZVector3(-1, -1, -1));
    EXPECT_EQ(rotation, ZMatrix3(ZVector3(1, 0, 0), ZVector3(0, -1, 0), ZVector3(0, 0, -1)));
    EXPECT_EQ(translation, ZVector3(0, 0, 0));
    EXPECT_EQ(shear, ZVector3(0, 0, 0));
}

TEST_F(RandomMatrices, DecomposeRecoversBuildTransform)
{
    for (int n = 0; n < 200; ++n)
    {
        const ZVector3 t = RandomVector(-50.0f, 50.0f);
        const ZMatrix3 r = RandomRotation();
        // Positive scales make the split into scale and rotation unique, so the inputs themselves
        // can be compared.
        const ZVector3 s = RandomScale(false);
        ZMatrix4 m;
        m.BuildTransform(t, r, s);

        ZVector3 scale;
        ZVector3 shear;
        ZMatrix3 rotation;
        ZVector3 translation;
        m.Decompose(&scale, &shear, &rotation, &translation);
        EXPECT_EQ(translation, t);
        ExpectVectorNear(scale, s, 1e-5f * 4.0f);
        ExpectMatrix3Near(rotation, r, 2e-5f);
        ExpectVectorNear(shear, ZVector3(0, 0, 0), 2e-5f);

        ZVector3 scale2;
        ZMatrix3 rotation2;
        ZVector3 translation2;
        m.Decompose(&scale2, &rotation2, &translation2);
        // The overload without shear must give exactly the same scale, rotation and translation as
        // the full one.
        EXPECT_EQ(scale2, scale);
        EXPECT_EQ(rotation2, rotation);
        EXPECT_EQ(translation2, translation);
    }
}

TEST_F(RandomMatrices, DecomposeOfMirroredTransformsRebuildsThem)
{
    for (int n = 0; n < 200; ++n)
    {
        const ZVector3 s = RandomScale(true);
        ZMatrix4 m;
        m.BuildTransform(RandomVector(-50.0f, 50.0f), RandomRotation(), s);

        ZVector3 scale;
        ZMatrix3 rotation;
        ZVector3 translation;
        m.Decompose(&scale, &rotation, &translation);

        // The rotation is proper; a mirror shows as negated scales.
        EXPECT_NEAR(Dot(rotation[0], Cross(rotation[1], rotation[2])), 1.0f, 1e-5f);
        // Only magnitudes can be compared: two negative scales amount to a half turn, which the
        // rotation can absorb, and a single one comes back spread over the three axes. The rebuilt
        // matrix below checks that signs and rotation still fit together.
        ExpectVectorNear(Abs(scale), Abs(s), 4e-5f);
        ZMatrix4 rebuilt;
        rebuilt.BuildTransform(translation, rotation, scale);
        ExpectClose(rebuilt.ToFloats(), m.ToFloats(), 16, 1e-4f);
    }
}

TEST(Matrix4Decompose, ScalesAreTheStoredRowLengths)
{
    // With shear, scale.y is the length of row 1 as stored, not after
    // removing the shear, so the rotation row comes out shorter than 1.
    ZMatrix4 m = ZMatrix4::cIdentity;
    m[1] = ZVector4(0.5f, 1, 0, 0);
    ZVector3 scale;
    ZVector3 shear;
    ZMatrix3 rotation;
    ZVector3 translation;
    m.Decompose(&scale, &shear, &rotation, &translation);
    const float stored = std::sqrt(1.25f);
    EXPECT_EQ(scale, ZVector3(1, stored, 1));
    // Row 1 has length sqrt(1.25), about 1.118, so the shear is 0.5 / 1.118 = 0.447. Taking away
    // the part along row 0 leaves (0, 1, 0), which divided by the same length gives a rotation row
    // of length 0.894.
    EXPECT_EQ(shear.z, 0.5f / stored);
    EXPECT_EQ(rotation[1], ZVector3(0, 1.0f / stored, 0));
}

TEST(Matrix4Decompose, ZeroRowGivesNonFiniteResults)
{
    // The loop stops before row 3, which holds the translation and is not divided by a length.
    for (unsigned row = 0; row < 3; ++row)
    {
        SCOPED_TRACE(row);
        ZMatrix4 m = ZMatrix4::cIdentity;
        m[row].ZeroOut();
        ZVector3 scale;
        ZMatrix3 rotation;
        ZVector3 translation;
        m.Decompose(&scale, &rotation, &translation);
        EXPECT_FALSE(rotation.Valid());
    }
}

}

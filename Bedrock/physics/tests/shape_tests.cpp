/*
 * Checks the overlap, sweep and closest-point functions on boxes and spheres, and the data that
 * boxes and frustums hold. Most tests walk a table whose rows sit in pairs just inside and just
 * outside a limit, so a changed comparison or tolerance shows up. The helpers build boxes from a
 * centre and half extents, then replace their axes to turn them.
 */
#include "physics/Shapes.h"
#include "physics/tests/PhysicsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using MathLib::ZVector3;

namespace
{

// The sine and cosine of 45 degrees, which keeps the turned axes at unit length.
const float cHalfRoot = 0.70710678f;

OBB Box(const ZVector3& centre, const ZVector3& half)
{
    return OBB(centre, half);
}

// Takes the box by value and replaces only its axes; scaledAxes keeps what the constructor stored.
// The three vectors must be of unit length and at right angles, since the half extents are
// measured along them.
OBB Turned(OBB box, const ZVector3& x, const ZVector3& y, const ZVector3& z)
{
    box.u[0] = x;
    box.u[1] = y;
    box.u[2] = z;
    return box;
}

// A quarter turn about z, halved: the box's x axis along the diagonal.
OBB TurnedAboutZ(const ZVector3& centre, const ZVector3& half)
{
    return Turned(Box(centre, half), ZVector3(cHalfRoot, cHalfRoot, 0.0f), ZVector3(-cHalfRoot, cHalfRoot, 0.0f),
                  ZVector3(0.0f, 0.0f, 1.0f));
}

// An eighth turn about x, then about y.
OBB TiltedTwice(const ZVector3& centre)
{
    // The axes stay orthonormal: the first has squares 0.5 + 0.25 + 0.25 = 1, and its product with
    // the second is 0.3536 - 0.3536 = 0.
    return Turned(Box(centre, ZVector3(1.0f)), ZVector3(cHalfRoot, 0.5f, -0.5f), ZVector3(0.0f, cHalfRoot, cHalfRoot),
                  ZVector3(cHalfRoot, -0.5f, 0.5f));
}

} // namespace

// The fifteen candidates are the three face axes of each box and the nine cross products of one
// axis from each. Boxes are apart as soon as one candidate shows a gap; exact contact counts as
// overlap.
TEST(ObbObb, OverlapIsDecidedByTheFifteenAxes)
{
    const OBB unit = Box(ZVector3(), ZVector3(1.0f));
    struct Row
    {
        const char* label;
        OBB         other;
        bool        overlap;
    };
    // Limits in the rows: a box turned by 45 degrees reaches 1.4142 along x, so together with the
    // unit box contact ends at 2.4142, between 2.4 and 2.42. For the parallel long boxes the cross
    // products of matching axes vanish, so a face axis must decide: 2.5 exceeds 1 + 1 and 1.5 does
    // not. Zero half extents make a box a point.
    const std::vector<Row> rows = {
        { "apart", Box(ZVector3(3.0f, 0.0f, 0.0f), ZVector3(1.0f)), false },
        { "touching by a face", Box(ZVector3(2.0f, 0.0f, 0.0f), ZVector3(1.0f)), true },
        { "touching by an edge", Box(ZVector3(2.0f, 2.0f, 0.0f), ZVector3(1.0f)), true },
        { "touching by a corner", Box(ZVector3(2.0f, 2.0f, 2.0f), ZVector3(1.0f)), true },
        { "1e-4 apart", Box(ZVector3(2.0001f, 0.0f, 0.0f), ZVector3(1.0f)), false },
        { "inside", Box(ZVector3(0.2f, 0.1f, 0.0f), ZVector3(0.3f)), true },
        { "around", Box(ZVector3(0.5f, 0.0f, 0.0f), ZVector3(5.0f)), true },
        { "turned, a corner in", TurnedAboutZ(ZVector3(2.4f, 0.0f, 0.0f), ZVector3(1.0f)), true },
        { "turned, just out", TurnedAboutZ(ZVector3(2.42f, 0.0f, 0.0f), ZVector3(1.0f)), false },
        { "tilted, parted only by an edge axis", TiltedTwice(ZVector3(1.5f, 0.0f, 2.5f)), false },
        { "tilted, overlapping", TiltedTwice(ZVector3(1.25f, 0.0f, 2.25f)), true },
        { "parallel long boxes apart", Box(ZVector3(0.0f, 2.5f, 0.0f), ZVector3(10.0f, 1.0f, 1.0f)), false },
        { "parallel long boxes side by side", Box(ZVector3(0.0f, 1.5f, 0.0f), ZVector3(10.0f, 1.0f, 1.0f)), true },
        { "a point inside", Box(ZVector3(0.5f, -0.5f, 0.9f), ZVector3()), true },
        { "a point on a corner", Box(ZVector3(1.0f, 1.0f, 1.0f), ZVector3()), true },
        { "a point outside", Box(ZVector3(1.001f, 0.0f, 0.0f), ZVector3()), false },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(ObbObb(unit, row.other), row.overlap);
        // The answer must not depend on which box comes first, although the two play different
        // parts in building the axes.
        EXPECT_EQ(ObbObb(row.other, unit), row.overlap);
    }

    // The tilted pair really is parted by an edge axis: no face axis does it.
    const OBB tilted = TiltedTwice(ZVector3(1.5f, 0.0f, 2.5f));
    // Along the unit box's z axis, for example, the reaches add up to 1 + 1.7071, more than the
    // 2.5 between the centres. The gap shows on the cross product of the unit box's y and the
    // tilted box's first axis, (-0.5, 0, -0.7071): the centres are 2.518 apart there and the
    // reaches sum to 2.414.
    for (const OBB* box : { &unit, &tilted })
    {
        for (const ZVector3& axis : box->u)
        {
            EXPECT_FALSE(ObbSeparatedOnAxis(axis, unit, tilted));
        }
    }
    // Two points overlap only where they coincide.
    EXPECT_TRUE(ObbObb(Box(ZVector3(1.0f, 2.0f, 3.0f), ZVector3()), Box(ZVector3(1.0f, 2.0f, 3.0f), ZVector3())));
    // Without extents there is no slack, so 0.1 along z is enough to part them.
    EXPECT_FALSE(ObbObb(Box(ZVector3(1.0f, 2.0f, 3.0f), ZVector3()), Box(ZVector3(1.0f, 2.0f, 3.1f), ZVector3())));
    // A mirrored box (negative half extents) is as large as its mirror image.
    EXPECT_TRUE(ObbObb(unit, Box(ZVector3(2.9f, 0.0f, 0.0f), ZVector3(-2.0f, 1.0f, 1.0f))));
}

TEST(SphereTests, SpheresAndBoxesTouchWithinTheRadius)
{
    struct SphereRow
    {
        const char* label;
        ZVector3    centre;
        float       radius;
        bool        touch;
    };
    // Spheres touch when the centre distance is at most the sum of the radii: 2 counts with radii
    // 1 and 1, 2.0001 does not. A radius of 0 tests a point against the unit sphere.
    const std::vector<SphereRow> pairs = {
        { "apart", ZVector3(2.5f, 0.0f, 0.0f), 1.0f, false },
        { "touching", ZVector3(2.0f, 0.0f, 0.0f), 1.0f, true },
        { "1e-4 apart", ZVector3(2.0001f, 0.0f, 0.0f), 1.0f, false },
        { "inside", ZVector3(0.1f, 0.0f, 0.0f), 0.2f, true },
        { "a point on the surface", ZVector3(0.0f, 1.0f, 0.0f), 0.0f, true },
        { "a point outside", ZVector3(0.0f, 1.01f, 0.0f), 0.0f, false },
    };
    for (const SphereRow& row : pairs)
    {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(SphereSphere(ZVector3(), 1.0f, row.centre, row.radius), row.touch);
    }

    const OBB unit = Box(ZVector3(), ZVector3(1.0f));
    struct BoxRow
    {
        const char* label;
        OBB         box;
        ZVector3    centre;
        float       radius;
        bool        touch;
        ZVector3    closest;
    };
    // How far the unit box reaches along x once it is turned by 45 degrees.
    const float corner = std::sqrt(2.0f);
    // The radii bracket the true distances. From (2, 2, 0) to the edge it is 1.4142, between 1.4
    // and 1.5; from (2, 2, 2) to the corner 1.7321, between 1.7 and 1.75; from 1.5 to the turned
    // corner 0.0858, between 0.05 and 0.1. A centre inside the box is its own closest point.
    const std::vector<BoxRow> boxes = {
        { "apart", unit, ZVector3(3.0f, 0.0f, 0.0f), 1.0f, false, ZVector3(1.0f, 0.0f, 0.0f) },
        { "touching a face", unit, ZVector3(2.0f, 0.0f, 0.0f), 1.0f, true, ZVector3(1.0f, 0.0f, 0.0f) },
        { "1e-4 off a face", unit, ZVector3(2.0001f, 0.0f, 0.0f), 1.0f, false, ZVector3(1.0f, 0.0f, 0.0f) },
        { "over an edge", unit, ZVector3(2.0f, 2.0f, 0.0f), 1.5f, true, ZVector3(1.0f, 1.0f, 0.0f) },
        { "short of an edge", unit, ZVector3(2.0f, 2.0f, 0.0f), 1.4f, false, ZVector3(1.0f, 1.0f, 0.0f) },
        { "over a corner", unit, ZVector3(2.0f, 2.0f, 2.0f), 1.75f, true, ZVector3(1.0f, 1.0f, 1.0f) },
        { "short of a corner", unit, ZVector3(2.0f, 2.0f, 2.0f), 1.7f, false, ZVector3(1.0f, 1.0f, 1.0f) },
        { "inside", unit, ZVector3(0.5f, 0.0f, 0.0f), 0.1f, true, ZVector3(0.5f, 0.0f, 0.0f) },
        { "turned box, its corner", TurnedAboutZ(ZVector3(), ZVector3(1.0f)), ZVector3(1.5f, 0.0f, 0.0f), 0.1f, true,
          ZVector3(corner, 0.0f, 0.0f) },
        { "turned box, short", TurnedAboutZ(ZVector3(), ZVector3(1.0f)), ZVector3(1.5f, 0.0f, 0.0f), 0.05f, false,
          ZVector3(corner, 0.0f, 0.0f) },
        { "a point box", Box(ZVector3(1.0f, 0.0f, 0.0f), ZVector3()), ZVector3(1.5f, 0.0f, 0.0f), 0.5f, true,
          ZVector3(1.0f, 0.0f, 0.0f) },
    };
    for (const BoxRow& row : boxes)
    {
        SCOPED_TRACE(row.label);
        ZVector3 closest;
        EXPECT_EQ(SphereObb(Sphere{ row.centre, row.radius }, row.box, closest), row.touch);
        // The closest point is checked for the misses too: SphereObb fills it in whatever it
        // returns.
        ExpectNear(closest, row.closest);
    }
}

// Only the relative motion counts: moves of 5 and -5 give the same result as 10 and 0. The
// reported distance is a length along that motion, not a fraction of it, so closing 10 from 10
// apart with radii 1 and 1 gives 8.
TEST(MovingSphereSphere, SpheresHitWithinTheStepsDisplacement)
{
    struct Row
    {
        const char* label;
        ZVector3    centreB;
        ZVector3    moveA;
        ZVector3    moveB;
        bool        hit;
        float       distance;
    };
    const ZVector3 along(1.0f, 0.0f, 0.0f);
    // Spheres that already overlap hit at distance 0, even when at rest or moving apart. In the
    // grazing row the centres pass exactly 2 apart, the sum of the radii, so contact comes level
    // with the other sphere at 10; an offset of 3 misses.
    const std::vector<Row> rows = {
        { "10 apart, closing 10", ZVector3(10.0f, 0.0f, 0.0f), along * 10.0f, ZVector3(), true, 8.0f },
        { "10 apart, closing 5", ZVector3(10.0f, 0.0f, 0.0f), along * 5.0f, ZVector3(), false, 0.0f },
        { "both moving, closing 10", ZVector3(10.0f, 0.0f, 0.0f), along * 5.0f, along * -5.0f, true, 8.0f },
        { "exactly reaching", ZVector3(10.0f, 0.0f, 0.0f), along * 8.0f, ZVector3(), true, 8.0f },
        { "overlap at rest", ZVector3(1.5f, 0.0f, 0.0f), ZVector3(), ZVector3(), true, 0.0f },
        { "overlapping, separating", ZVector3(1.5f, 0.0f, 0.0f), along * -3.0f, ZVector3(), true, 0.0f },
        { "apart, separating", ZVector3(10.0f, 0.0f, 0.0f), along * -20.0f, ZVector3(), false, 0.0f },
        { "apart, at rest", ZVector3(2.5f, 0.0f, 0.0f), ZVector3(), ZVector3(), false, 0.0f },
        { "passing by", ZVector3(10.0f, 3.0f, 0.0f), along * 20.0f, ZVector3(), false, 0.0f },
        { "grazing", ZVector3(10.0f, 2.0f, 0.0f), along * 20.0f, ZVector3(), true, 10.0f },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.label);
        float distance = -1.0f;
        EXPECT_EQ(MovingSphereSphere(Sphere{ ZVector3(), 1.0f }, Sphere{ row.centreB, 1.0f }, row.moveA, row.moveB,
                                     distance),
                  row.hit);
        // The distance of a miss is not compared, so the 0 in those rows is only a filler.
        if (row.hit)
        {
            EXPECT_FLOAT_EQ(distance, row.distance);
        }
    }
}

TEST(ObbForms, BoxesFromCornersAndCentresCarryTheirAxesAndBounds)
{
    // Centre and half extents come from the corners: (0 + 2) / 2 = 1 along x, and likewise 2 and
    // 3.
    const OBB box(Aabb{ ZVector3(0.0f, 0.0f, 0.0f), ZVector3(2.0f, 4.0f, 6.0f) });
    EXPECT_EQ(box.c, ZVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(box.e, ZVector3(1.0f, 2.0f, 3.0f));
    // m_halfExtents is separate from e and stays zero here; ClosestPointOnObb reads it, so a box
    // built this way has to be given one first.
    EXPECT_EQ(box.m_halfExtents, ZVector3());
    EXPECT_EQ(box.e_scale, ZVector3(1.0f));
    EXPECT_EQ(box.u[2], ZVector3(0.0f, 0.0f, 1.0f));
    // Each scaled axis is the unit axis times its half extent, here 2 along y.
    EXPECT_EQ(box.scaledAxes[1], ZVector3(0.0f, 2.0f, 0.0f));
    // The corner order matters to callers that index it: 0 is low x, low y, high z, and 6 is the
    // corner diagonally opposite.
    EXPECT_EQ(box.GetCorners()[0], ZVector3(0.0f, 0.0f, 6.0f));
    EXPECT_EQ(box.GetCorners()[6], ZVector3(2.0f, 4.0f, 0.0f));

    float low[3];
    float high[3];
    Box(ZVector3(-10.0f, -20.0f, -30.0f), ZVector3(1.0f, 2.0f, 3.0f))
        .GetMinMax(low[0], low[1], low[2], high[0], high[1], high[2]);
    EXPECT_EQ(ZVector3(low), ZVector3(-11.0f, -22.0f, -33.0f));
    EXPECT_EQ(ZVector3(high), ZVector3(-9.0f, -18.0f, -27.0f));
    // The bounds follow the replaced axes: each of x and y gets 0.7071 + 0.7071 from the two
    // turned axes, where an unturned box would give 1.
    TurnedAboutZ(ZVector3(), ZVector3(1.0f)).GetMinMax(low[0], low[1], low[2], high[0], high[1], high[2]);
    EXPECT_NEAR(high[0], std::sqrt(2.0f), 1e-6f);
    EXPECT_NEAR(low[1], -std::sqrt(2.0f), 1e-6f);

    const OBB ofSphere(ZVector3(5.0f, 0.0f, 0.0f), ZVector3(2.0f));
    EXPECT_EQ(ofSphere.scaledAxes[0], ZVector3(2.0f, 0.0f, 0.0f));
    const LineSegment line(ZVector3(1.0f, 2.0f, 3.0f), ZVector3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(line.end, ZVector3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(LineSegment().start, ZVector3::cZero);
}

TEST(ClosestPointOnObb, ClampsWithinHalfOfTheStoredHalfExtents)
{
    OBB box = TurnedAboutZ(ZVector3(1.0f, 0.0f, 0.0f), ZVector3(1.0f));
    // Left at zero, the box is its centre.
    EXPECT_EQ(ClosestPointOnObb(box, ZVector3(9.0f, 9.0f, 9.0f)), box.c);
    // Half of 4 is 2, so 10 along the first axis is cut to 2, while 0.5 along the third lies
    // within its limit of 1 and is kept. The box's e of 1 plays no part.
    box.m_halfExtents = ZVector3(4.0f, 2.0f, 2.0f);
    const ZVector3 far = ClosestPointOnObb(box, box.c + box.u[0] * 10.0f + box.u[2] * 0.5f);
    ExpectNear(far, box.c + box.u[0] * 2.0f + box.u[2] * 0.5f);
}

TEST(FrustumShape, TheCameraFormsPlanesFaceInwards)
{
    // Looking down -z: near corners at depth 1, far ones at depth 10, each
    // ring from (-1, -1) counter-clockwise.
    const ZVector3 corners[8] = {
        ZVector3(-1.0f, -1.0f, -1.0f),    ZVector3(1.0f, -1.0f, -1.0f),    ZVector3(1.0f, 1.0f, -1.0f),
        ZVector3(-1.0f, 1.0f, -1.0f),     ZVector3(-10.0f, -10.0f, -10.0f), ZVector3(10.0f, -10.0f, -10.0f),
        ZVector3(10.0f, 10.0f, -10.0f),   ZVector3(-10.0f, 10.0f, -10.0f),
    };
    FrustumShape frustum;
    frustum.SetFromCorners(corners, ZVector3(7.0f), ZVector3(), ZVector3(0.0f, 0.0f, -1.0f),
                           ZVector3(0.0f, 0.0f, -10.0f));
    EXPECT_TRUE(frustum.cornersSet);
    // These two stop the test on a wrong size, because the lines below index into both vectors.
    ASSERT_EQ(frustum.corners.size(), 8u);
    ASSERT_EQ(frustum.planes.size(), 6u);
    EXPECT_EQ(frustum.corners[5], corners[5]);
    EXPECT_EQ(frustum.farPoint, ZVector3(0.0f, 0.0f, -10.0f));
    // Plane 0 holds the left edges, where x equals z, so its inward normal is (0.7071, 0,
    // -0.7071).
    EXPECT_NEAR(frustum.planes[0].x, cHalfRoot, 1e-6f);
    EXPECT_NEAR(frustum.planes[0].z, -cHalfRoot, 1e-6f);
    // Planes 4 and 5 are near and far. Their w is the normal's product with a point on the plane:
    // at depth 1 it is -1 * -1 = 1, at depth 10 it is 1 * -10 = -10.
    EXPECT_EQ(frustum.planes[4], MathLib::ZVector4(0.0f, 0.0f, -1.0f, 1.0f));
    EXPECT_EQ(frustum.planes[5], MathLib::ZVector4(0.0f, 0.0f, 1.0f, -10.0f));

    // Signed distance from a plane, positive on the inner side. w is subtracted, so a plane stored
    // with the opposite sign of w would fail here.
    auto side = [&frustum](int plane, const ZVector3& point)
    { return frustum.planes[plane].GetVec3().Dot(point) - frustum.planes[plane].w; };
    for (int plane = 0; plane < 6; ++plane)
    {
        SCOPED_TRACE(plane);
        EXPECT_GT(side(plane, ZVector3(0.0f, 0.0f, -5.0f)), 0.0f);
    }
    // One unit past the far plane gives -11 + 10 = -1, and half a unit before the near plane gives
    // 0.5 - 1 = -0.5.
    EXPECT_LT(side(5, ZVector3(0.0f, 0.0f, -11.0f)), 0.0f);
    EXPECT_LT(side(4, ZVector3(0.0f, 0.0f, -0.5f)), 0.0f);
    // A second call keeps the sizes.
    frustum.SetFromCorners(corners, ZVector3(), ZVector3(), ZVector3(0.0f, 0.0f, -1.0f), ZVector3(0.0f, 0.0f, -10.0f));
    // Were the planes and corners appended instead of overwritten, there would now be 12 and 16.
    EXPECT_EQ(frustum.planes.size(), 6u);
    EXPECT_EQ(frustum.corners.size(), 8u);
}

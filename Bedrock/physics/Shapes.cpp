/*
 * Builds boxes and frustums and answers whether spheres, boxes and rays meet. Planes are kept as a
 * unit normal with its dot product with a point of the plane in w, so a point's signed distance is
 * normal dot point minus w, positive on the inner side. The frustum built from a box relies on the
 * corner order of GetCorners, and RayObb relies on that frustum's planes and face points. The
 * overlap tests count shapes that just touch as meeting and mostly compare squared lengths to
 * avoid roots.
 */
#include "physics/Shapes.h"

#include "math/MathFunctions.h"

#include <cmath>

using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

const float cLargestFloat = 3.4028235e38f;
const float cPlaneTolerance = 0.00001f;

// The normal through three corners, w through a point of the face. With
// right-handed axes the corner order makes every normal point into the box.
ZVector4 FacePlane(const ZVector3& a, const ZVector3& b, const ZVector3& c, const ZVector3& facePoint)
{
    const ZVector3 normal = (b - a).Cross(c - a).Normalized();
    return ZVector4(normal, normal.Dot(facePoint));
}

// The same plane form as FacePlane, for a normal that is already known but may have any length.
ZVector4 PlaneThrough(const ZVector3& normal, const ZVector3& point)
{
    const ZVector3 unit = normal.Normalized();
    return ZVector4(unit, unit.Dot(point));
}

// A mirrored box (negative half extent) is still a box of that size.
float ClampToHalf(float value, float half)
{
    // With a half of 2 or -2, a value of 3 becomes 2 and -3 becomes -2.
    const float limit = std::fabs(half);
    if (value > limit)
    {
        return limit;
    }
    if (value < -limit)
    {
        return -limit;
    }
    return value;
}

} // namespace

// Corners (0, 0, 0) and (4, 2, 2) give the centre (2, 1, 1) and the half extents (2, 1, 1).
OBB::OBB(const Aabb& box)
    : OBB((box.minCorner + box.maxCorner) * 0.5f, (box.maxCorner - box.minCorner) * 0.5f)
{
}

OBB::OBB(const ZVector3& centre, const ZVector3& halfExtents)
    : c(centre)
    , e(halfExtents)
{
    for (int i = 0; i < 3; ++i)
    {
        scaledAxes[i] = u[i] * e[i];
    }
}

std::vector<ZVector3> OBB::GetCorners() const
{
    const ZVector3 x = u[0] * e[0];
    const ZVector3 y = u[1] * e[1];
    const ZVector3 z = u[2] * e[2];
    // Corners 0 to 3 lie on the +z side and 4 to 7 behind them on the -z side, each four going
    // round in the same sense. The face table of FrustumShape indexes into this order, so changing
    // it would turn or break the planes.
    return {
        c - x - y + z, c + x - y + z, c + x + y + z, c - x + y + z,
        c - x - y - z, c + x - y - z, c + x + y - z, c - x + y - z,
    };
}

void OBB::GetMinMax(float& minX, float& minY, float& minZ, float& maxX, float& maxY, float& maxZ) const
{
    // Both start at the opposite extreme, so the first corner replaces them. Going through all
    // eight corners keeps the result right for turned boxes and for negative half extents.
    ZVector3 low(cLargestFloat);
    ZVector3 high(-cLargestFloat);
    for (const ZVector3& corner : GetCorners())
    {
        low = MathLib::Min(low, corner);
        high = MathLib::Max(high, corner);
    }
    minX = low.x;
    minY = low.y;
    minZ = low.z;
    maxX = high.x;
    maxY = high.y;
    maxZ = high.z;
}

LineSegment::LineSegment(const ZVector3& from, const ZVector3& to)
    : start(from)
    , end(to)
{
}

FrustumShape::FrustumShape(const OBB& box)
    : corners(box.GetCorners())
{
    struct Face
    {
        int a;
        int b;
        int c;
        int point;
    };
    // Three corners that span the face, then one corner lying on it. The first row takes 4, 7 and
    // 0 on the -x side: +y crossed with +z gives +x, which points into the box.
    static const Face cFaces[] = {
        { 4, 7, 0, 4 }, { 1, 6, 5, 1 }, { 3, 7, 2, 3 }, { 1, 4, 0, 4 }, { 0, 3, 1, 3 }, { 5, 6, 4, 6 },
    };
    for (const Face& face : cFaces)
    {
        planes.push_back(FacePlane(corners[face.a], corners[face.b], corners[face.c], corners[face.point]));
        facePoints.push_back(corners[face.point]);
    }
}

void FrustumShape::SetFromCorners(const ZVector3 (&frustumCorners)[8], const ZVector3&, const ZVector3& eye,
                                  const ZVector3& nearPlanePoint, const ZVector3& farPlanePoint)
{
    corners.assign(std::begin(frustumCorners), std::end(frustumCorners));
    cornersSet = true;
    apex = eye;
    nearPoint = nearPlanePoint;
    farPoint = farPlanePoint;
    const ZVector3* const p = frustumCorners;
    planes.resize(6);
    // The four side planes all contain the eye, so the eye and two corners fix each one. Swapping
    // the two factors of a cross product would turn that plane's inner side outwards.
    planes[0] = PlaneThrough((eye - p[4]).Cross(eye - p[7]), eye);
    planes[1] = PlaneThrough((eye - p[6]).Cross(eye - p[5]), eye);
    planes[2] = PlaneThrough((eye - p[7]).Cross(eye - p[6]), eye);
    planes[3] = PlaneThrough((eye - p[5]).Cross(eye - p[4]), eye);
    planes[4] = PlaneThrough((p[2] - nearPlanePoint).Cross(p[1] - nearPlanePoint), nearPlanePoint);
    planes[5] = PlaneThrough((p[7] - farPlanePoint).Cross(p[4] - farPlanePoint), farPlanePoint);
}

bool RayObb(const ZVector3& origin, const ZVector3& direction, const OBB& box, float& distance)
{
    const FrustumShape shape(box);
    // The point of the line nearest the centre, when direction is unit length.
    const ZVector3 nearest = origin + direction * (box.c - origin).Dot(direction);
    // A hit means that this one point of the line lies inside all six planes; distance is then the
    // smallest projection of the face points onto direction. For a box of half size 1 at the
    // origin, seen from (0, 0, 5) along (0, 0, -1), the projections are 4 and 6, and distance is
    // 4. On a miss distance is left unchanged.
    float nearestFace = cLargestFloat;
    for (std::size_t i = 0; i < shape.planes.size(); ++i)
    {
        const ZVector4& plane = shape.planes[i];
        if (plane.GetVec3().Dot(nearest) - plane.w < -cPlaneTolerance)
        {
            return false;
        }
        float along = (shape.facePoints[i] - origin).Dot(direction);
        // A projection this small of either sign becomes the positive tolerance, so a hit does not
        // report a distance of exactly zero.
        if (MathLib::Abs(along) < cPlaneTolerance)
        {
            along = cPlaneTolerance;
        }
        if (along < nearestFace)
        {
            nearestFace = along;
        }
    }
    distance = nearestFace;
    return true;
}

bool SphereSphere(const ZVector3& centreA, float radiusA, const ZVector3& centreB, float radiusB)
{
    const float reach = radiusA + radiusB;
    // Radii 1 and 2 with centres 3 apart give 9 >= 9, which is a hit.
    return reach * reach >= (centreA - centreB).LengthSq();
}

// Compares the distance of the centres along the axis with the summed half widths of both boxes
// along it. The axis need not have unit length, because both sides scale with it. A zero axis
// gives 0 > 0 and so never separates.
bool ObbSeparatedOnAxis(const ZVector3& axis, const OBB& a, const OBB& b)
{
    const ZVector3 t = b.c - a.c;
    float projected = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        projected += std::fabs(a.e[i] * a.u[i].Dot(axis));
    }
    for (int j = 0; j < 3; ++j)
    {
        projected += std::fabs(b.e[j] * b.u[j].Dot(axis));
    }
    return std::fabs(t.Dot(axis)) > projected;
}

bool ObbObb(const OBB& a, const OBB& b)
{
    for (const OBB* box : { &a, &b })
    {
        for (const ZVector3& axis : box->u)
        {
            if (ObbSeparatedOnAxis(axis, a, b))
            {
                return false;
            }
        }
    }
    // The six face directions alone can miss two boxes that pass each other edge to edge; these
    // nine cross products cover that case. Parallel edges give a zero axis, which does no harm
    // here.
    for (const ZVector3& axisA : a.u)
    {
        for (const ZVector3& axisB : b.u)
        {
            if (ObbSeparatedOnAxis(axisA.Cross(axisB), a, b))
            {
                return false;
            }
        }
    }
    return true;
}

bool SphereObb(const Sphere& sphere, const OBB& box, ZVector3& closest)
{
    const ZVector3 offset = sphere.mCenter - box.c;
    closest = box.c;
    for (int i = 0; i < 3; ++i)
    {
        // Each step clamps the centre's offset along one box axis. For a box of half size 1 at the
        // origin and a centre at (3, 0, 0), closest is (1, 0, 0), and a radius of 2 just touches.
        // A centre inside the box is its own closest point. The result is written on a miss too.
        closest += box.u[i] * ClampToHalf(offset.Dot(box.u[i]), box.e[i]);
    }
    return sphere.mRadius * sphere.mRadius >= (closest - sphere.mCenter).LengthSq();
}

bool MovingSphereSphere(const Sphere& a, const Sphere& b, const ZVector3& displacementA,
                        const ZVector3& displacementB, float& distance)
{
    const float reach = a.mRadius + b.mRadius;
    const ZVector3 relative = displacementA - displacementB;
    const float travelled = relative.Length();
    const ZVector3 direction = relative.Normalized();
    const ZVector3 apart = a.mCenter - b.mCenter;
    // Treats b as standing still while a moves by the relative displacement, and solves for the
    // travel at which the centres are reach apart. With radii of 1, b 5 ahead and a moving 4
    // towards it, gap is 21, along is -5 and the discriminant is 4, so contact comes after 3.
    const float gap = apart.LengthSq() - reach * reach;
    const float along = apart.Dot(direction);
    const float discriminant = along * along - gap;
    // Apart and moving away, or passing by without ever coming within reach.
    if ((gap > 0.0f && along > 0.0f) || discriminant < 0.0f)
    {
        return false;
    }
    float first = -along - std::sqrt(discriminant);
    // Spheres that overlap at the start would give a contact in the past; it counts as a contact
    // at 0.
    if (first < 0.0f)
    {
        first = 0.0f;
    }
    // A length along the relative path, not a fraction of the step. It is set even when the path
    // turns out too short and the result is false.
    distance = first;
    return travelled >= first;
}

ZVector3 ClosestPointOnObb(const OBB& box, const ZVector3& point)
{
    ZVector3 closest = box.c;
    for (int i = 0; i < 3; ++i)
    {
        // The dot product is a distance along the axis only when the axis has unit length, and the
        // clamp below compares distances.
        const ZVector3 axis = box.u[i].Normalized();
        closest += axis * ClampToHalf((point - box.c).Dot(axis), 0.5f * box.m_halfExtents[i]);
    }
    return closest;
}

#pragma once

#include "math/Vector3.h"
#include "math/Vector4.h"

#include <vector>

class DebugShape;

// An axis-aligned box; boxes of other shapes are made from it.
class Aabb
{
public:
    MathLib::ZVector3 minCorner;
    MathLib::ZVector3 maxCorner;
};

// An oriented box in world space.
class OBB
{
public:
    OBB() = default;
    // World axes, centre and half extents from the two corners.
    explicit OBB(const Aabb& box);
    // World axes; the form spheres give their box.
    OBB(const MathLib::ZVector3& centre, const MathLib::ZVector3& halfExtents);

    // The eight corners: signs of (e[0] u[0], e[1] u[1], e[2] u[2]) added to c
    // are (-,-,+) (+,-,+) (+,+,+) (-,+,+) (-,-,-) (+,-,-) (+,+,-) (-,+,-).
    std::vector<MathLib::ZVector3> GetCorners() const;
    // Per-axis extremes over the corners.
    void              GetMinMax(float& minX, float& minY, float& minZ, float& maxX, float& maxY, float& maxZ) const;

    MathLib::ZVector3 c;
    // Kept from files; collider updates leave it alone.
    MathLib::ZVector3 m_halfExtents;
    MathLib::ZVector3 e = MathLib::ZVector3(1.0f, 1.0f, 1.0f);
    MathLib::ZVector3 u[3] = { MathLib::ZVector3(1.0f, 0.0f, 0.0f), MathLib::ZVector3(0.0f, 1.0f, 0.0f),
                               MathLib::ZVector3(0.0f, 0.0f, 1.0f) };
    MathLib::ZVector3 e_scale = MathLib::ZVector3(1.0f, 1.0f, 1.0f);
    MathLib::ZVector3 scaledAxes[3];
};

class Sphere
{
public:
    MathLib::ZVector3 mCenter;
    float             mRadius = 0.0f;
};

class Capsule
{
public:
    MathLib::ZVector3 start;
    MathLib::ZVector3 end;
    float             r = 0.0f;
};

// One line of the debug drawing and of the renderer's line batches.
class LineSegment
{
public:
    LineSegment() = default;
    LineSegment(const MathLib::ZVector3& from, const MathLib::ZVector3& to);

    // Appends a debug shape of this one segment.
    DebugShape&       DebugDraw() const;

    MathLib::ZVector3 start;
    MathLib::ZVector3 end;
};

// A convex volume of six planes (unit normal n and w, n . x = w on the
// plane) and eight corners: a camera frustum or the plane form of a box.
class FrustumShape
{
public:
    FrustumShape() = default;
    // The plane form of a box, with one point of each face; n . x - w is
    // positive inside.
    explicit FrustumShape(const OBB& box);

    // The camera form: the near four corners, then the far four, the eye and
    // a point of each of the near and far planes. The fifth value is not used.
    void SetFromCorners(const MathLib::ZVector3 (&frustumCorners)[8], const MathLib::ZVector3& unused,
                        const MathLib::ZVector3& eye, const MathLib::ZVector3& nearPlanePoint,
                        const MathLib::ZVector3& farPlanePoint);

    std::vector<MathLib::ZVector4> planes;
    std::vector<MathLib::ZVector3> corners;
    bool                           cornersSet = false;
    MathLib::ZVector3              apex;
    MathLib::ZVector3              nearPoint;
    MathLib::ZVector3              farPoint;
    std::vector<MathLib::ZVector3> facePoints;
};

// True when the line through origin along direction passes through the box,
// in front of the origin or behind it; distance is then the nearest face
// point's distance along direction, which is negative behind the origin.
bool              RayObb(const MathLib::ZVector3& origin, const MathLib::ZVector3& direction, const OBB& box,
                         float& distance);
// Touching counts as overlap in every test below.
bool              SphereSphere(const MathLib::ZVector3& centreA, float radiusA, const MathLib::ZVector3& centreB,
                               float radiusB);
// Fifteen separating axes: the six face axes, then the nine edge cross
// products unnormalised; a zero axis never separates.
bool              ObbObb(const OBB& a, const OBB& b);
bool              ObbSeparatedOnAxis(const MathLib::ZVector3& axis, const OBB& a, const OBB& b);
// closest is the point of the box nearest the sphere's centre.
bool              SphereObb(const Sphere& sphere, const OBB& box, MathLib::ZVector3& closest);
// The spheres move by displacementA and displacementB over the step; on a
// hit, distance is how far along the relative displacement they first touch
// (0 when they already overlap).
bool              MovingSphereSphere(const Sphere& a, const Sphere& b, const MathLib::ZVector3& displacementA,
                                     const MathLib::ZVector3& displacementB, float& distance);
// Within half of m_halfExtents, not of e: the box resolver's own measure.
MathLib::ZVector3 ClosestPointOnObb(const OBB& box, const MathLib::ZVector3& point);

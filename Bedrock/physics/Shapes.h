#pragma once

#include "math/Vector3.h"
#include "math/Vector4.h"

#include <vector>

// An oriented box in world space.
class OBB
{
public:
    // The eight corners: signs of (e[0] u[0], e[1] u[1], e[2] u[2]) added to c
    // are (-,-,+) (+,-,+) (+,+,+) (-,+,+) (-,-,-) (+,-,-) (+,+,-) (-,+,-).
    std::vector<MathLib::ZVector3> GetCorners() const;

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

// A convex volume of six planes (unit normal n and w, n . x = w on the
// plane, n . x - w positive inside) and eight corners.
class FrustumShape
{
public:
    FrustumShape() = default;
    // The plane form of a box, with one point of each face.
    explicit FrustumShape(const OBB& box);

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
bool RayObb(const MathLib::ZVector3& origin, const MathLib::ZVector3& direction, const OBB& box, float& distance);

#include "physics/Shapes.h"

#include "math/MathFunctions.h"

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

} // namespace

std::vector<ZVector3> OBB::GetCorners() const
{
    const ZVector3 x = u[0] * e[0];
    const ZVector3 y = u[1] * e[1];
    const ZVector3 z = u[2] * e[2];
    return {
        c - x - y + z, c + x - y + z, c + x + y + z, c - x + y + z,
        c - x - y - z, c + x - y - z, c + x + y - z, c - x + y - z,
    };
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
    static const Face cFaces[] = {
        { 4, 7, 0, 4 }, { 1, 6, 5, 1 }, { 3, 7, 2, 3 }, { 1, 4, 0, 4 }, { 0, 3, 1, 3 }, { 5, 6, 4, 6 },
    };
    for (const Face& face : cFaces)
    {
        planes.push_back(FacePlane(corners[face.a], corners[face.b], corners[face.c], corners[face.point]));
        facePoints.push_back(corners[face.point]);
    }
}

bool RayObb(const ZVector3& origin, const ZVector3& direction, const OBB& box, float& distance)
{
    const FrustumShape shape(box);
    // The point of the line nearest the centre, when direction is unit length.
    const ZVector3 nearest = origin + direction * (box.c - origin).Dot(direction);
    float nearestFace = cLargestFloat;
    for (std::size_t i = 0; i < shape.planes.size(); ++i)
    {
        const ZVector4& plane = shape.planes[i];
        if (plane.GetVec3().Dot(nearest) - plane.w < -cPlaneTolerance)
        {
            return false;
        }
        float along = (shape.facePoints[i] - origin).Dot(direction);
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

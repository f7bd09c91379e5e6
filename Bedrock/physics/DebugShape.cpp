/*
 * Turns spheres, boxes, frusta, capsules and single segments into lines that gather in one shared
 * list. A builder appends an empty shape through Add, fills its lines from the given geometry and
 * returns the reference, so that a caller can chain the setters on it. A box takes the frustum's
 * path once converted to corners. Shapes pile up until Clear empties the list.
 */
#include "physics/DebugShape.h"

#include "math/Rotation.h"

#include <cmath>

using MathLib::ZMatrix4;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

const float cRadiansPerDegree = 0.017453292f;
const float cFullTurn = 6.28318f;
const float cQuarterTurn = 1.570795f;
const int cMeridians = 16;
const int cMeridianSteps = 16;

// A point of a capsule surface: the ring direction at around-angle, scaled by
// cos elevation, plus sin elevation along the axis, about centre.
ZVector3 CapsulePoint(const ZVector3& centre, const ZVector3& ring, const ZVector3& dir, float r, float elevation)
{
    // At elevation 0 the point lies r out along the ring; at plus or minus a quarter turn it lies
    // r along the axis, at a pole.
    return centre + ring * (std::cos(elevation) * r) + dir * (std::sin(elevation) * r);
}

} // namespace

DebugShape& DebugShape::Color(const ZVector4& colour)
{
    color = colour;
    return *this;
}

DebugShape& DebugShape::OnTop(bool on)
{
    onTop = on;
    return *this;
}

DebugShape& DebugShape::Time(float seconds)
{
    time = seconds;
    return *this;
}

DebugShape& DebugShape::SetMaskBit(int n)
{
    // The remainder of a negative n is negative in C++, so 32 is added and the remainder taken
    // again: -33 gives -1, then 31, while 35 gives 3. The shift below is unsigned because bit 31
    // is the sign bit of the mask.
    const int bit = ((n % 32) + 32) % 32;
    mask = static_cast<int32_t>(1u << static_cast<unsigned>(bit));
    return *this;
}

DebugShape& DebugShape::SetTransform(const ZMatrix4& matrix)
{
    transform = matrix;
    return *this;
}

ZVector4 DebugShape::GetColor() const
{
    return color;
}

ZMatrix4 DebugShape::GetTransform() const
{
    return transform;
}

DebugShapeList& DebugShapeList::GetInstance()
{
    static DebugShapeList list;
    return list;
}

DebugShape& DebugShapeList::Add()
{
    shapes.emplace_back();
    return shapes.back();
}

DebugShape& DebugShapeList::AddSphere(const Sphere& sphere)
{
    DebugShape& shape = Add();
    shape.color = ZVector4(ZVector3::Black, 255.0f);
    shape.lines.reserve(3 * 360);
    const ZVector3 axes[3] = { ZVector3::cXAxis, ZVector3::cYAxis, ZVector3::cZAxis };
    for (const ZVector3& axis : axes)
    {
        ZVector3 u;
        ZVector3 v;
        MathLib::GenerateOrthonormalBasis(axis, &u, &v);
        for (int degree = 0; degree < 360; ++degree)
        {
            const float from = static_cast<float>(degree) * cRadiansPerDegree;
            // Both angles come from the whole degree, not from a running sum, so a segment ends
            // exactly where the next one starts and no error builds up around the circle.
            const float to = static_cast<float>(degree + 1) * cRadiansPerDegree;
            shape.lines.emplace_back(sphere.mCenter + (u * std::cos(from) + v * std::sin(from)) * sphere.mRadius,
                                     sphere.mCenter + (u * std::cos(to) + v * std::sin(to)) * sphere.mRadius);
        }
    }
    return shape;
}

DebugShape& DebugShapeList::AddBox(const OBB& box)
{
    return AddFrustum(FrustumShape(box));
}

DebugShape& DebugShapeList::AddFrustum(const FrustumShape& frustum)
{
    DebugShape& shape = Add();
    // The empty shape is already in the list by now and stays there, so the caller still gets a
    // valid reference to chain on.
    if (frustum.corners.size() < 8)
    {
        return shape;
    }
    const std::vector<ZVector3>& p = frustum.corners;
    // Two loops of four corners, 7-6-5-4 and 3-2-1-0, then the four edges joining corner i + 4 to
    // corner i.
    static const int cEdges[12][2] = {
        { 7, 6 }, { 6, 5 }, { 5, 4 }, { 4, 7 }, { 3, 2 }, { 2, 1 },
        { 1, 0 }, { 0, 3 }, { 7, 3 }, { 6, 2 }, { 5, 1 }, { 4, 0 },
    };
    shape.lines.reserve(12);
    for (const int (&edge)[2] : cEdges)
    {
        shape.lines.emplace_back(p[static_cast<size_t>(edge[0])], p[static_cast<size_t>(edge[1])]);
    }
    return shape;
}

// Each meridian runs over the start cap (bulging away from the end), the
// cylinder and the end cap; there are no rings.
DebugShape& DebugShapeList::AddCapsule(const Capsule& capsule)
{
    DebugShape& shape = Add();
    const ZVector3 d = capsule.end - capsule.start;
    const float length = d.Length();
    const ZVector3 dir = d.Normalized();
    // The cross product below vanishes for parallel vectors, so an axis along x takes y as its
    // partner: dir (1, 0, 0) gives w = y and b = z.
    const ZVector3 w = dir.y == 0.0f && dir.z == 0.0f ? ZVector3::cYAxis : ZVector3::cXAxis;
    const ZVector3 b = dir.Cross(w);
    const float r = capsule.r;
    shape.lines.reserve(static_cast<size_t>(cMeridians * cMeridianSteps * 3));
    for (int i = 0; i < cMeridians; ++i)
    {
        const float around = cFullTurn * (static_cast<float>(i) / static_cast<float>(cMeridians));
        const ZVector3 ring = w * std::cos(around) + b * std::sin(around);
        for (int j = 0; j < cMeridianSteps; ++j)
        {
            const float q0 = static_cast<float>(j) / static_cast<float>(cMeridianSteps);
            const float q1 = static_cast<float>(j + 1) / static_cast<float>(cMeridianSteps);
            shape.lines.emplace_back(capsule.start + ring * r + dir * (q1 * length),
                                     capsule.start + ring * r + dir * (q0 * length));
            // Elevation climbs from minus a quarter turn to 0: the first step starts at the pole,
            // start - dir * r, and the last ends on the ring where the cylinder begins.
            shape.lines.emplace_back(CapsulePoint(capsule.start, ring, dir, r, (q1 - 1.0f) * cQuarterTurn),
                                     CapsulePoint(capsule.start, ring, dir, r, (q0 - 1.0f) * cQuarterTurn));
            // The mirror case: from the ring at elevation 0, where the cylinder ends, up to the
            // pole at end + dir * r.
            shape.lines.emplace_back(CapsulePoint(capsule.end, ring, dir, r, q1 * cQuarterTurn),
                                     CapsulePoint(capsule.end, ring, dir, r, q0 * cQuarterTurn));
        }
    }
    return shape;
}

void DebugShapeList::Clear()
{
    shapes.clear();
}

DebugShape& LineSegment::DebugDraw() const
{
    DebugShape& shape = DebugShapeList::GetInstance().Add();
    // The segment is copied, so it need not outlive the drawing.
    shape.lines.push_back(*this);
    return shape;
}

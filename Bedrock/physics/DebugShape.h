#pragma once

#include "math/Matrix4.h"
#include "math/Vector4.h"
#include "physics/Shapes.h"

#include <cstdint>
#include <vector>

// One coloured line list of the physics drawing. Colours run from 0 to 255
// a channel. Only lines and color reach the renderer; the other settings are
// kept for callers that set them.
class DebugShape
{
public:
    DebugShape&              Color(const MathLib::ZVector4& colour);
    DebugShape&              OnTop(bool on);
    DebugShape&              Time(float seconds);
    // Only bit n (its non-negative remainder by 32) set: it replaces the
    // mask, -1 sets bit 31.
    DebugShape&              SetMaskBit(int n);
    DebugShape&              SetTransform(const MathLib::ZMatrix4& matrix);
    MathLib::ZVector4        GetColor() const;
    MathLib::ZMatrix4        GetTransform() const;

    std::vector<LineSegment> lines;
    MathLib::ZVector4        color = MathLib::ZVector4(0.6f, 0.6f, 0.6f, 0.6f);
    float                    time = 0.0f;
    int32_t                  mask = -1;
    bool                     onTop = false;
    MathLib::ZMatrix4        transform = MathLib::ZMatrix4::cIdentity;
};

// The shapes physics draws this frame. Every Add appends one shape and
// returns it for chained setters; the reference lasts until the next Add.
class DebugShapeList
{
public:
    // The engine library's one list.
    static DebugShapeList&   GetInstance();

    DebugShape&              Add();
    // Three great circles of 360 segments, about x, y and z; black.
    DebugShape&              AddSphere(const Sphere& sphere);
    // The twelve edges.
    DebugShape&              AddBox(const OBB& box);
    // The twelve edges between the eight corners; none for a shape that
    // has fewer corners.
    DebugShape&              AddFrustum(const FrustumShape& frustum);
    // Sixteen meridians over both caps and the cylinder, 48 segments each.
    DebugShape&              AddCapsule(const Capsule& capsule);
    // Every shape destroyed.
    void                     Clear();

    std::vector<DebugShape>  shapes;
};

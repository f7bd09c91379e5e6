#pragma once

#include "runtime/Monobehaviour.h"

#include "math/Vector4.h"

#include <vector>

// One vertex of a trail, the layout of its vertex buffer (80 bytes).
class TrailVert
{
public:
    // w is +1 for the first vertex of a pair, -1 for the second.
    MathLib::ZVector4 position;
    MathLib::ZVector4 color;
    MathLib::ZVector4 previous;
    MathLib::ZVector4 next;
    float             spare[2] = { 0.0f, 0.0f };
    float             life = 0.0f;
    float             widthScale = 1.0f;
};

// The GPU side of one trail.
class TrailEntry
{
public:
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    // The attribute layout is set; doubles as the trail's set-up flag.
    bool     layoutSet = false;
};

// A fading ribbon behind a moving object, kept as point pairs that age out
// after Lifetime seconds.
class TrailRenderer : public Monobehaviour
{
public:
    TrailRenderer();
    TrailRenderer(const TrailRenderer& other) = default;

    Component*                     GetClass() override;
    Component*                     Clone() override;
                                   ~TrailRenderer() override;

    // Entry 0 at the newest end, entry 1 at the oldest.
    std::vector<MathLib::ZVector4> color = std::vector<MathLib::ZVector4>(2);
    // Live vertices, always even.
    int                            count = 0;
    std::vector<TrailVert>         vertices = std::vector<TrailVert>(200);
    TrailEntry                     entry;
    float                          Width = 0.5f;
    float                          StartScale = 1.0f;
    float                          EndScale = 1.0f;
    float                          Particle_Distance = 1.0f;
    // Capacity in vertices, not pairs.
    int                            TrailCount = 200;
    float                          Lifetime = 1.0f;
};

#pragma once

#include "runtime/Monobehaviour.h"

#include "math/Vector3.h"
#include "math/Vector4.h"

#include <cstddef>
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
    // Seconds left.
    float             life = 0.0f;
    float             widthScale = 1.0f;
};

static_assert(sizeof(TrailVert) == 80);
static_assert(offsetof(TrailVert, position) == 0);
static_assert(offsetof(TrailVert, color) == 16);
static_assert(offsetof(TrailVert, previous) == 32);
static_assert(offsetof(TrailVert, next) == 48);
static_assert(offsetof(TrailVert, spare) == 64);
static_assert(offsetof(TrailVert, life) == 72);
static_assert(offsetof(TrailVert, widthScale) == 76);

// The GPU side of one trail. The names belong to one entry: a copy starts
// without any and not set up, and the entry releases its own when it goes
// while a context is current.
class TrailEntry
{
public:
                        TrailEntry() = default;
                        TrailEntry(const TrailEntry&);
    TrailEntry&         operator=(const TrailEntry&) = delete;
                        ~TrailEntry();

    // The vertex array and buffer with the vertex layout; nothing without a
    // current context.
    void                Init();
    void                CleanUp();
    // The first count vertices, at most the list's size; nothing for 0 or
    // without names.
    void                BufferData(std::vector<TrailVert>& vertices, int count);

    unsigned            vertexArray = 0;
    unsigned            vertexBuffer = 0;
    // Set up by Start: the trail pass starts a trail whose flag is false.
    bool                layoutSet = false;
};

// A fading ribbon behind a moving object, kept as point pairs that age out
// after Lifetime seconds.
class TrailRenderer : public Monobehaviour
{
public:
    TrailRenderer();
    // The copy's entry is its own, not yet set up.
    TrailRenderer(const TrailRenderer& other) = default;

    Component*                     GetClass() override;
    Component*                     Clone() override;
                                   ~TrailRenderer() override;
    // Sizes the list to TrailCount, adds the first pair at the object's world
    // position, makes the GL objects once and uploads.
    void                           Start() override;

    // One pair at position + offset; a full list takes none.
    void                           AddPos(MathLib::ZVector3 position, MathLib::ZVector3 offset);
    // Ages every live vertex by dt and drops the expired, survivors moved to
    // the front.
    void                           UpdateLifeTime(float dt);
    // Colour and width scale from the oldest to the newest vertex.
    void                           UpdateColor();
    // The owner's world position after ApplyTRS; false without owner or
    // Transform.
    bool                           WorldPosition(MathLib::ZVector3& position) const;

    // Entry 0 at the newest end, entry 1 at the oldest.
    std::vector<MathLib::ZVector4> color = std::vector<MathLib::ZVector4>(2);
    // Live vertices, always even, never more than vertices holds.
    int                            count = 0;
    std::vector<TrailVert>         vertices = std::vector<TrailVert>(200);
    TrailEntry                     entry;
    float                          Width = 0.5f;
    float                          StartScale = 1.0f;
    float                          EndScale = 1.0f;
    float                          Particle_Distance = 1.0f;
    // Capacity in vertices, not pairs, taken at Start, which keeps it within
    // 0 to 10000; the list's size rules afterwards.
    int                            TrailCount = 200;
    float                          Lifetime = 1.0f;
};

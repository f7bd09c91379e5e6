/*
 * Builds a ribbon as a list of vertex pairs, oldest first, and uploads it to a vertex buffer.
 * Start sizes the list, adds a first pair and sets up the GL objects; after that AddPos appends,
 * UpdateLifeTime removes from the front and UpdateColor shades what is left. They share vertices
 * and count, and only the first count vertices are live. Changes reach the GPU only through
 * another BufferData call.
 */
#include "factory/graphics/components/TrailRenderer.h"

#include "platform/GLContext.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <GL/glew.h>

#include <algorithm>
#include <iostream>

using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

// 800 KB of vertices; a count from a file can be anything, and billions
// would be allocated and thrown again every frame.
constexpr int cMostTrailVertices = 10000;

}

// Copies nothing on purpose, so the members take their defaults. With copied names, two
// destructors would delete the same GL objects, and cloning a TrailRenderer would break the
// original's trail.
TrailEntry::TrailEntry(const TrailEntry&)
{
}

TrailEntry::~TrailEntry()
{
    // Every projectile with a trail would otherwise leave two names behind.
    if (platform::HasCurrentContext())
    {
        CleanUp();
    }
}

void TrailEntry::Init()
{
    if (!platform::HasCurrentContext())
    {
        return;
    }
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // The layout holds the buffer, not its data: uploads may come later.
    const GLint sizes[7] = { 4, 4, 4, 4, 2, 1, 1 };
    const size_t offsets[7] = { offsetof(TrailVert, position), offsetof(TrailVert, color),
                                offsetof(TrailVert, previous), offsetof(TrailVert, next),
                                offsetof(TrailVert, spare),    offsetof(TrailVert, life),
                                offsetof(TrailVert, widthScale) };
    for (GLuint location = 0; location < 7; ++location)
    {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, sizes[location], GL_FLOAT, GL_FALSE, sizeof(TrailVert),
                              reinterpret_cast<const void*>(offsets[location]));
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

void TrailEntry::CleanUp()
{
    if (vertexBuffer != 0)
    {
        glDeleteBuffers(1, &vertexBuffer);
    }
    if (vertexArray != 0)
    {
        glDeleteVertexArrays(1, &vertexArray);
    }
    // Zeroed names make a second call harmless and let BufferData return early.
    vertexBuffer = 0;
    vertexArray = 0;
}

void TrailEntry::BufferData(std::vector<TrailVert>& vertices, int count)
{
    // The caller's count may exceed the list, and glBufferData would then read past its end.
    count = std::min(count, static_cast<int>(vertices.size()));
    if (count <= 0 || vertexBuffer == 0)
    {
        return;
    }
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count) * static_cast<GLsizeiptr>(sizeof(TrailVert)),
                 vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
}

TrailRenderer::TrailRenderer()
{
    AddVariable("Particle_Distance", &Particle_Distance);
    AddVariable("Width", &Width);
    AddVariable("StartScale", &StartScale);
    AddVariable("EndScale", &EndScale);
    AddVariable("Lifetime", &Lifetime);
    AddVariable("color", &color);
    AddVariable("TrailCount", &TrailCount);
}

Component* TrailRenderer::GetClass()
{
    return new TrailRenderer();
}

Component* TrailRenderer::Clone()
{
    return new TrailRenderer(*this);
}

TrailRenderer::~TrailRenderer() = default;

bool TrailRenderer::WorldPosition(ZVector3& position) const
{
    Transform* const transform = owner != nullptr ? owner->GetComponent<Transform>() : nullptr;
    if (transform == nullptr)
    {
        return false;
    }
    transform->ApplyTRS();
    position = transform->m_world_pos;
    return true;
}

void TrailRenderer::Start()
{
    if (TrailCount < 0 || TrailCount > cMostTrailVertices)
    {
        const int used = std::clamp(TrailCount, 0, cMostTrailVertices);
        std::cerr << "TrailRenderer of \"" << (owner != nullptr ? owner->GetName() : std::string()) << "\": TrailCount "
                  << TrailCount << " is outside 0 to " << cMostTrailVertices << "; " << used << " is used\n";
        TrailCount = used;
    }
    vertices.resize(static_cast<size_t>(TrailCount));
    // Clearing the lowest bit keeps whole pairs when the list has shrunk: a count of 6 in a list
    // of 5 becomes 4.
    count = std::min(count, static_cast<int>(vertices.size()) & ~1);
    ZVector3 position;
    if (WorldPosition(position))
    {
        AddPos(position, ZVector3());
    }
    if (!entry.layoutSet)
    {
        entry.Init();
    }
    entry.BufferData(vertices, count);
    entry.layoutSet = true;
}

void TrailRenderer::AddPos(ZVector3 position, ZVector3 offset)
{
    // Tests for room for both vertices, so a pair is never split.
    if (count + 2 > static_cast<int>(vertices.size()))
    {
        return;
    }
    const ZVector4 point(position + offset, 1.0f);
    // Neighbours fall back to the point itself at the ends. After A and then B are added, A has
    // previous A and next B, while B has previous A and next B.
    ZVector4 previous = point;
    if (count > 0)
    {
        vertices[count - 2].next = point;
        vertices[count - 1].next = point;
        // Only x, y and z are taken over, because w of position holds the side and not a
        // coordinate.
        previous = ZVector4(vertices[count - 2].position.x, vertices[count - 2].position.y,
                            vertices[count - 2].position.z, 1.0f);
    }
    for (const float side : { 1.0f, -1.0f })
    {
        TrailVert& vertex = vertices[count];
        vertex.position = ZVector4(point.x, point.y, point.z, side);
        vertex.color = ZVector4(1.0f, 1.0f, 1.0f, 1.0f);
        vertex.previous = previous;
        vertex.next = point;
        vertex.spare[0] = 0.0f;
        vertex.spare[1] = 0.0f;
        vertex.life = Lifetime;
        vertex.widthScale = 1.0f;
        ++count;
    }
}

void TrailRenderer::UpdateLifeTime(float dt)
{
    int oldestKept = 0;
    // Walks from the newest vertex back and stops at the first expired one; everything before it
    // is older and goes too. Both vertices of a pair start with the same life and age alike, so
    // the walk meets the second of a pair first and count stays even. With 6 vertices and the
    // oldest pair expired, it stops at index 1, moves 4 to the front and leaves a count of 4.
    for (int i = count - 1; i >= 0; --i)
    {
        vertices[i].life -= dt;
        if (vertices[i].life < 0.0f)
        {
            oldestKept = i + 1;
            break;
        }
    }
    if (oldestKept > 0)
    {
        std::move(vertices.begin() + oldestKept, vertices.begin() + count, vertices.begin());
        count -= oldestKept;
    }
}

void TrailRenderer::UpdateColor()
{
    // The list is a registered variable and may hold fewer than the two entries read below.
    if (color.size() < 2)
    {
        return;
    }
    const ZVector4 newest = color[0];
    const ZVector4 oldest = color[1];
    for (int i = 0; i < count; ++i)
    {
        // Runs by vertex, not by pair: 4 vertices get 0, 1/3, 2/3 and 1, so the two sides of a
        // pair differ slightly. The test on count avoids dividing by zero.
        const float a = count > 1 ? std::clamp(static_cast<float>(i) / static_cast<float>(count - 1), 0.0f, 1.0f)
                                  : 1.0f;
        vertices[i].color = oldest + (newest - oldest) * a;
        // Replaces the width of 1 that AddPos wrote, as the line above does with its white, so new
        // pairs need this pass before they are uploaded.
        vertices[i].widthScale = EndScale + (StartScale - EndScale) * a;
    }
}

/*
 * Builds indexed triangle meshes in memory and copies them into OpenGL buffers. The order of steps
 * matters: vertices first, then the grid indices that refer to them, then tangents averaged over
 * those triangles, and the upload last, since it sends the lists as they stand. AddVertex and
 * AddIndex keep the counts in step with the lists, and Upload sizes its buffers from those counts.
 */
#include "factory/graphics/PrimitiveMesh.h"

#include <GL/glew.h>

#include <cmath>
#include <cstddef>

using MathLib::ZVector2;
using MathLib::ZVector3;

namespace
{

// Serves both as a distance between corners and as the smallest usable texture-space determinant
// in ComputeTangents.
const float cCoincident = 0.00001f;

struct Attribute
{
    GLuint      location;
    GLint       components;
    size_t      offset;
};

// The locations have to match the inputs of the vertex shaders that draw these meshes.
const Attribute cAttributes[] = {
    { 0, 3, offsetof(PrimitiveVertex, position) },
    { 1, 3, offsetof(PrimitiveVertex, normal) },
    { 2, 3, offsetof(PrimitiveVertex, tangent) },
    { 3, 3, offsetof(PrimitiveVertex, bitangent) },
    { 4, 2, offsetof(PrimitiveVertex, uv) },
};

} // namespace

PrimitiveMesh& PrimitiveMesh::MakeQuad()
{
    // The counts are cleared with the lists because AddIndex finds the end of a triangle from
    // indexCount.
    vertices.clear();
    indices.clear();
    vertexCount = 0;
    indexCount = 0;
    triangleCount = 0;
    for (int i = 0; i < 2; ++i)
    {
        for (int j = 0; j < 2; ++j)
        {
            PrimitiveVertex vertex;
            // Row 0 is the top edge, so the corners come out as (-0.5, 0.5), (0.5, 0.5), (-0.5,
            // -0.5), (0.5, -0.5), the row by row order that BuildGridIndices expects.
            vertex.position = ZVector3(static_cast<float>(j) - 0.5f, 0.5f - static_cast<float>(i), 0.0f);
            vertex.normal = ZVector3(0.0f, 0.0f, 1.0f);
            vertex.uv = ZVector2(static_cast<float>(j), static_cast<float>(i));
            AddVertex(vertex);
        }
    }
    BuildGridIndices(1, 1);
    ComputeTangents();
    return *this;
}

void PrimitiveMesh::BuildGridIndices(int rows, int columns)
{
    const int width = columns + 1;
    // A grid larger than the vertex list adds no indices, so none can point past its end.
    if (rows < 1 || columns < 1 || vertices.size() < static_cast<size_t>((rows + 1) * width))
    {
        return;
    }
    const auto at = [this](int index) -> const ZVector3& { return vertices[static_cast<size_t>(index)].position; };
    for (int r = 0; r < rows; ++r)
    {
        for (int c = 0; c < columns; ++c)
        {
            // Indices count from vertex 0, so the grid has to start the list. For the quad, width
            // is 2 and the corners are 0, 1, 2, 3, giving the triangles 0 2 1 and 1 2 3, both
            // counter-clockwise seen from +z.
            const int tl = r * width + c;
            const int tr = tl + 1;
            const int bl = tl + width;
            const int br = bl + 1;
            if (!IsDegenerateTriangle(at(tl), at(bl), at(tr)))
            {
                AddIndex(static_cast<uint32_t>(tl));
                AddIndex(static_cast<uint32_t>(bl));
                AddIndex(static_cast<uint32_t>(tr));
            }
            if (!IsDegenerateTriangle(at(tr), at(bl), at(br)))
            {
                AddIndex(static_cast<uint32_t>(tr));
                AddIndex(static_cast<uint32_t>(bl));
                AddIndex(static_cast<uint32_t>(br));
            }
        }
    }
}

void PrimitiveMesh::ComputeTangents()
{
    std::vector<int> counts(vertices.size(), 0);
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
    {
        PrimitiveVertex& v0 = vertices[indices[t]];
        PrimitiveVertex& v1 = vertices[indices[t + 1]];
        PrimitiveVertex& v2 = vertices[indices[t + 2]];
        const ZVector3 e1 = v1.position - v0.position;
        const ZVector3 e2 = v2.position - v0.position;
        const float ds1 = v1.uv.x - v0.uv.x;
        const float dt1 = v1.uv.y - v0.uv.y;
        const float ds2 = v2.uv.x - v0.uv.x;
        const float dt2 = v2.uv.y - v0.uv.y;
        // For the quad's first triangle the uv steps are (0, 1) and (1, 0), so det is -1, the
        // tangent (1, 0, 0) and the bitangent (0, -1, 0), pointing the way v grows.
        const float det = ds1 * dt2 - ds2 * dt1;
        if (std::fabs(det) < cCoincident)
        {
            continue;
        }
        const ZVector3 tangent = (e1 * dt2 - e2 * dt1) / det;
        const ZVector3 bitangent = (e2 * ds1 - e1 * ds2) / det;
        for (size_t k = 0; k < 3; ++k)
        {
            const uint32_t index = indices[t + k];
            // The sums build on what the vertex already holds, so tangents must still be zero when
            // the pass starts.
            vertices[index].tangent += tangent;
            vertices[index].bitangent += bitangent;
            ++counts[index];
        }
    }
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        // A vertex that no counted triangle uses would divide by zero. The averages are not
        // brought back to unit length.
        if (counts[i] != 0)
        {
            const float count = static_cast<float>(counts[i]);
            vertices[i].tangent = vertices[i].tangent / count;
            vertices[i].bitangent = vertices[i].bitangent / count;
        }
    }
}

void PrimitiveMesh::Upload()
{
    // Meant to run once per mesh, as the new names overwrite those held.
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount) * static_cast<GLsizeiptr>(sizeof(PrimitiveVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &ebo);
    // The vertex array records this binding, so it must be bound before the index buffer is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount) * static_cast<GLsizeiptr>(sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    for (const Attribute& attribute : cAttributes)
    {
        glEnableVertexAttribArray(attribute.location);
        // Each pointer also captures the buffer bound to GL_ARRAY_BUFFER at this moment, here vbo.
        glVertexAttribPointer(attribute.location, attribute.components, GL_FLOAT, GL_FALSE,
                              static_cast<GLsizei>(sizeof(PrimitiveVertex)),
                              reinterpret_cast<const void*>(attribute.offset));
    }
    glBindVertexArray(0);
}

void PrimitiveMesh::AddVertex(const PrimitiveVertex& vertex)
{
    vertices.push_back(vertex);
    ++vertexCount;
}

void PrimitiveMesh::AddIndex(uint32_t index)
{
    indices.push_back(index);
    ++indexCount;
    // Every third index completes a triangle, so callers add indices in whole triples.
    if (indexCount % 3 == 0)
    {
        ++triangleCount;
    }
}

bool IsDegenerateTriangle(const ZVector3& a, const ZVector3& b, const ZVector3& c)
{
    return (a - b).Length() < cCoincident || (b - c).Length() < cCoincident || (a - c).Length() < cCoincident;
}

MathLib::ZMatrix4 MakeUVScaleMatrix(float x, float y, float z)
{
    return MathLib::ZMatrix4(MathLib::ZVector4(x, 0.0f, 0.0f, 0.0f), MathLib::ZVector4(0.0f, y, 0.0f, 0.0f),
                             MathLib::ZVector4(0.0f, 0.0f, z, 0.0f), MathLib::ZVector4(0.0f, 0.0f, 0.0f, 1.0f));
}

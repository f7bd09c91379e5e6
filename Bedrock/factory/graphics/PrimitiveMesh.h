#pragma once

#include "math/Matrix4.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

#include <cstdint>
#include <vector>

// One vertex of a built-in mesh, laid out as the vertex buffer holds it.
class PrimitiveVertex
{
public:
    MathLib::ZVector3   position;
    MathLib::ZVector3   normal;
    MathLib::ZVector3   tangent;
    MathLib::ZVector3   bitangent;
    MathLib::ZVector2   uv;
};

static_assert(sizeof(PrimitiveVertex) == 56, "the vertex buffer's stride is 56 bytes");

// A built-in mesh: its vertices and triangle indices, and once uploaded the
// OpenGL objects that hold them. The counts follow the lists; the GL names
// are the renderer's to delete.
class PrimitiveMesh
{
public:
    // The unit quad in the xy plane facing +z, v growing downwards, with
    // its two triangles and tangents. Whatever the record held is replaced.
    PrimitiveMesh&      MakeQuad();
    // Two triangles per cell of a (rows + 1) x (columns + 1) vertex grid
    // stored row by row, skipping triangles with coincident corners.
    void                BuildGridIndices(int rows, int columns);
    // Per-vertex average of the tangents and bitangents of its triangles;
    // triangles without texture-space area give none.
    void                ComputeTangents();
    // Vertex array, vertex and index buffers; needs a current context.
    void                Upload();

    void                AddVertex(const PrimitiveVertex& vertex);
    void                AddIndex(uint32_t index);

    uint32_t            vao = 0;
    uint32_t            vbo = 0;
    uint32_t            ebo = 0;
    std::vector<PrimitiveVertex> vertices;
    std::vector<uint32_t> indices;
    int                 indexCount = 0;
    int                 vertexCount = 0;
    int                 triangleCount = 0;
};

// Two of the three points lie less than 0.00001 apart.
bool                IsDegenerateTriangle(const MathLib::ZVector3& a, const MathLib::ZVector3& b,
                                         const MathLib::ZVector3& c);
// The diagonal matrix (x, y, z, 1): the texture-coordinate scale of a material.
MathLib::ZMatrix4   MakeUVScaleMatrix(float x, float y, float z);

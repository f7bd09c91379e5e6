/*
 * Generates the cube, sphere and plane and appends uploaded copies to the caller's part lists. The
 * cube and the plane come from placing the unit quad through a matrix, the sphere from a latitude
 * and longitude grid. Tangents are computed once a shape's indices are complete, and the upload
 * follows as a separate step.
 */
#include "factory/graphics/PrimitiveShapes.h"

#include <cmath>

using MathLib::ZMatrix4;
using MathLib::ZVector2;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

// The angle constants the shapes were always built with; rounding takes the
// residue they leave off the cube's faces.
const float cHalfPi = 1.570795f;
// Slightly below the true value, so the sphere's pole vertices lie under 0.000001 off the axis,
// close enough to count as coincident.
const float cPi = 3.14159f;
const float cTwoPi = 6.28318f;

struct CubeFace
{
    ZVector3    translation;
    float       aboutX;
    float       aboutY;
};

// Each row turns the quad, which faces +z, by angles in radians and moves it half a unit along its
// new normal.
const CubeFace cCubeFaces[6] = {
    { ZVector3(0.0f, 0.0f, 0.5f), 0.0f, 0.0f },
    { ZVector3(0.0f, 0.0f, -0.5f), 0.0f, cPi },
    { ZVector3(0.5f, 0.0f, 0.0f), 0.0f, cHalfPi },
    { ZVector3(-0.5f, 0.0f, 0.0f), 0.0f, -cHalfPi },
    { ZVector3(0.0f, 0.5f, 0.0f), -cHalfPi, 0.0f },
    { ZVector3(0.0f, -0.5f, 0.0f), cHalfPi, 0.0f },
};

const int cSphereSteps = 24;

// Rounds to four decimals: 0.4999993 becomes 0.5 and 0.0000007 becomes 0.
float Rounded(float c)
{
    return std::floor(c * 10000.0f + 0.5f) / 10000.0f;
}

ZVector3 Rounded(const ZVector3& v)
{
    return ZVector3(Rounded(v.x), Rounded(v.y), Rounded(v.z));
}

// The quad's vertices placed by face, rounded, tangents left for the pass.
void AppendPlacedQuad(PrimitiveMesh& mesh, const PrimitiveMesh& quad, const ZMatrix4& face)
{
    // The quad's indices start at 0, so they are shifted past the vertices already there: on the
    // second cube face 0 2 1 becomes 4 6 5.
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    for (const PrimitiveVertex& source : quad.vertices)
    {
        PrimitiveVertex vertex;
        vertex.position = Rounded(MathLib::Transform(face, ZVector4(source.position, 1.0f)).GetVec3());
        // With w = 0 the face's translation leaves the normal alone.
        vertex.normal = Rounded(MathLib::Transform(face, ZVector4(source.normal, 0.0f)).GetVec3());
        vertex.uv = source.uv;
        mesh.AddVertex(vertex);
    }
    for (const uint32_t index : quad.indices)
    {
        mesh.AddIndex(first + index);
    }
}

// The mesh has no destructor, so the GL objects outlive the moved-from copy and stay with the one
// in the list.
void UploadInto(std::vector<PrimitiveMesh>& parts, PrimitiveMesh mesh)
{
    mesh.Upload();
    parts.push_back(std::move(mesh));
}

} // namespace

PrimitiveMesh CubeGeometry()
{
    PrimitiveMesh quad;
    quad.MakeQuad();
    PrimitiveMesh cube;
    for (const CubeFace& face : cCubeFaces)
    {
        ZMatrix4 aboutX;
        aboutX.Rotate(1.0f, 0.0f, 0.0f, face.aboutX);
        ZMatrix4 aboutY;
        aboutY.Rotate(0.0f, 1.0f, 0.0f, face.aboutY);
        ZMatrix4 translation;
        translation.Translate(face.translation);
        // About x first, then about y, then the shift.
        AppendPlacedQuad(cube, quad, translation.Concat(aboutY).Concat(aboutX));
    }
    // Faces share no vertices, 24 in all, so averaging never mixes the tangents of two faces.
    cube.ComputeTangents();
    return cube;
}

PrimitiveMesh SphereGeometry()
{
    PrimitiveMesh sphere;
    const float steps = static_cast<float>(cSphereSteps);
    // Both loops include the last step: the seam's vertices are stored twice, with u = 0 and u =
    // 1, so the texture does not run backwards across the last column.
    for (int i = 0; i <= cSphereSteps; ++i)
    {
        const float latitude = cHalfPi - (static_cast<float>(i) / steps) * cPi;
        for (int j = 0; j <= cSphereSteps; ++j)
        {
            const float longitude = (static_cast<float>(j) / steps) * cTwoPi;
            PrimitiveVertex vertex;
            vertex.position = ZVector3(0.5f * std::cos(latitude) * std::sin(longitude), 0.5f * std::sin(latitude),
                                       0.5f * std::cos(latitude) * std::cos(longitude));
            vertex.normal = vertex.position.Normalized();
            vertex.uv = ZVector2(static_cast<float>(j) / steps, static_cast<float>(i) / steps);
            sphere.AddVertex(vertex);
        }
    }
    // Of 1,152 grid triangles, 24 collapse at each pole, which leaves 1,104.
    sphere.BuildGridIndices(cSphereSteps, cSphereSteps);
    sphere.ComputeTangents();
    return sphere;
}

PrimitiveMesh PlaneGeometry()
{
    PrimitiveMesh quad;
    quad.MakeQuad();
    PrimitiveMesh plane;
    AppendPlacedQuad(plane, quad, ZMatrix4::cIdentity);
    // Needed although the quad had tangents, since AppendPlacedQuad does not copy them.
    plane.ComputeTangents();
    return plane;
}

void BuildCubeMesh(std::vector<PrimitiveMesh>& parts)
{
    UploadInto(parts, CubeGeometry());
}

void BuildSphereMesh(std::vector<PrimitiveMesh>& parts)
{
    UploadInto(parts, SphereGeometry());
}

void BuildPlaneMesh(std::vector<PrimitiveMesh>& parts)
{
    UploadInto(parts, PlaneGeometry());
}

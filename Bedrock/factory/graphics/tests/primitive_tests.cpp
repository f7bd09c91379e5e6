// The built-in meshes: the record's quad, grid and tangents, the cube,
// sphere and plane against their closed forms, and the upload under a
// context.
#include "GraphicsTestSupport.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/PrimitiveShapes.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using MathLib::ZVector2;
using MathLib::ZVector3;

namespace
{

// Compares the built-in meshes with hand-written tables and with formulas worked out again in the
// tests. Small helpers hold the rules that several shapes share: the index pattern of a quad and
// counts that match their lists. The grid and degenerate-triangle cases explain the index counts
// that the sphere test later expects. All but the last test work on meshes in main memory; the
// upload test starts the renderer, reads its GPU buffers back and compares them with freshly built
// meshes.
void ExpectNear(const ZVector3& have, const ZVector3& want, double tolerance)
{
    EXPECT_NEAR(have.x, want.x, tolerance);
    EXPECT_NEAR(have.y, want.y, tolerance);
    EXPECT_NEAR(have.z, want.z, tolerance);
}

// The four corners run top left, top right, bottom left, bottom right. Both triangles share the
// diagonal from top right to bottom left and turn counter-clockwise seen from the front. For first
// = 4 the result is 4, 6, 5, 5, 6, 7.
std::vector<uint32_t> QuadIndicesFrom(uint32_t first)
{
    return { first, first + 2, first + 1, first + 1, first + 2, first + 3 };
}

// The counts are stored beside the lists, so a builder that changes a list without its count would
// make a draw call read too few or too many elements.
void ExpectCountsFollowTheLists(const PrimitiveMesh& mesh)
{
    EXPECT_EQ(mesh.vertexCount, static_cast<int>(mesh.vertices.size()));
    EXPECT_EQ(mesh.indexCount, static_cast<int>(mesh.indices.size()));
    EXPECT_EQ(mesh.triangleCount, mesh.indexCount / 3);
}

TEST(PrimitiveQuad, IsTheUnitQuadFacingZWithVGrowingDownwards)
{
    PrimitiveMesh quad;
    quad.MakeQuad();
    const ZVector3 positions[4] = { ZVector3(-0.5f, 0.5f, 0.0f), ZVector3(0.5f, 0.5f, 0.0f),
                                    ZVector3(-0.5f, -0.5f, 0.0f), ZVector3(0.5f, -0.5f, 0.0f) };
    const ZVector2 uvs[4] = { ZVector2(0.0f, 0.0f), ZVector2(1.0f, 0.0f), ZVector2(0.0f, 1.0f), ZVector2(1.0f, 1.0f) };
    ASSERT_EQ(quad.vertices.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(quad.vertices[i].position, positions[i]);
        EXPECT_EQ(quad.vertices[i].normal, ZVector3(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(quad.vertices[i].uv, uvs[i]);
        EXPECT_EQ(quad.vertices[i].tangent, ZVector3(1.0f, 0.0f, 0.0f));
        // The bitangent follows growing v. As v is 0 on the top edge and 1 on the bottom edge, it
        // points along -y.
        EXPECT_EQ(quad.vertices[i].bitangent, ZVector3(0.0f, -1.0f, 0.0f));
    }
    EXPECT_EQ(quad.indices, QuadIndicesFrom(0));
    EXPECT_EQ(quad.indexCount, 6);
    EXPECT_EQ(quad.triangleCount, 2);
    // A second call starts over rather than appending.
    quad.MakeQuad();
    EXPECT_EQ(quad.vertexCount, 4);
    ExpectCountsFollowTheLists(quad);
}

// One row of the table: a triangle and whether it counts as collapsed. The name becomes the test's
// suffix, so it must be unique and hold only letters, digits or underscores.
struct CoincidenceCase
{
    const char* name;
    ZVector3    a;
    ZVector3    b;
    ZVector3    c;
    bool        degenerate;
};

class Coincidence : public ::testing::TestWithParam<CoincidenceCase>
{
};

TEST_P(Coincidence, AnyTwoCornersCloserThanATenThousandthOfAMillimetre)
{
    const CoincidenceCase& c = GetParam();
    EXPECT_EQ(IsDegenerateTriangle(c.a, c.b, c.c), c.degenerate);
}

// Each pair of corners has its own row, so leaving out one of the three comparisons fails a row.
// The limit is bracketed from both sides: 0.000009 apart counts as coincident, 0.00002 as
// distinct. The last row has almost no area and still passes, so the distance between corners
// decides and not the area.
INSTANTIATE_TEST_SUITE_P(Table, Coincidence, ::testing::Values(
    CoincidenceCase{ "Apart", ZVector3(0, 0, 0), ZVector3(1, 0, 0), ZVector3(0, 1, 0), false },
    CoincidenceCase{ "AB", ZVector3(0, 0, 0), ZVector3(0.000005f, 0, 0), ZVector3(0, 1, 0), true },
    CoincidenceCase{ "BC", ZVector3(0, 0, 0), ZVector3(1, 0, 0), ZVector3(1, 0.000009f, 0), true },
    CoincidenceCase{ "AC", ZVector3(0, 0, 0), ZVector3(1, 0, 0), ZVector3(0, 0, 0.000005f), true },
    CoincidenceCase{ "JustApart", ZVector3(0, 0, 0), ZVector3(0.00002f, 0, 0), ZVector3(0, 0.00002f, 0), false }),
    [](const ::testing::TestParamInfo<CoincidenceCase>& info) { return std::string(info.param.name); });

// One grid cell: its corners row by row from the top left, and the indices that should remain
// after collapsed triangles are left out.
struct CellCase
{
    const char*             name;
    ZVector3                corners[4];
    std::vector<uint32_t>   indices;
};

class GridCell : public ::testing::TestWithParam<CellCase>
{
};

TEST_P(GridCell, KeepsOnlyTrianglesWithDistinctCorners)
{
    PrimitiveMesh mesh;
    for (const ZVector3& corner : GetParam().corners)
    {
        PrimitiveVertex vertex;
        vertex.position = corner;
        mesh.AddVertex(vertex);
    }
    // One cell by one cell needs two rows of two vertices, which is why exactly four are added
    // first.
    mesh.BuildGridIndices(1, 1);
    EXPECT_EQ(mesh.indices, GetParam().indices);
    ExpectCountsFollowTheLists(mesh);
}

// A cell gives 0, 2, 1 and 1, 2, 3. When the top corners 0 and 1 coincide the first triangle goes;
// when the bottom corners 2 and 3 coincide the second goes. With all four in one place the list
// stays empty.
INSTANTIATE_TEST_SUITE_P(Table, GridCell, ::testing::Values(
    CellCase{ "Open", { ZVector3(0, 1, 0), ZVector3(1, 1, 0), ZVector3(0, 0, 0), ZVector3(1, 0, 0) },
              { 0, 2, 1, 1, 2, 3 } },
    CellCase{ "Collapsed", { ZVector3(2, 2, 2), ZVector3(2, 2, 2), ZVector3(2, 2, 2), ZVector3(2, 2, 2) }, {} },
    CellCase{ "TopAtAPole", { ZVector3(0, 1, 0), ZVector3(0, 1, 0), ZVector3(0, 0, 0), ZVector3(1, 0, 0) },
              { 1, 2, 3 } },
    CellCase{ "BottomAtAPole", { ZVector3(0, 1, 0), ZVector3(1, 1, 0), ZVector3(0, 0, 0), ZVector3(0, 0, 0) },
              { 0, 2, 1 } }),
    [](const ::testing::TestParamInfo<CellCase>& info) { return std::string(info.param.name); });

TEST(PrimitiveTangents, ATriangleWithoutTextureAreaAddsNothing)
{
    PrimitiveMesh mesh;
    const ZVector3 positions[4] = { ZVector3(0, 1, 0), ZVector3(1, 1, 0), ZVector3(0, 0, 0), ZVector3(1, 0, 0) };
    // Corners 2 and 3 share a texture coordinate, so both edges of the second triangle from corner
    // 1 are (-1, 1). Their determinant is -1 * 1 - (-1) * 1 = 0, and solving for a tangent would
    // divide by it.
    const ZVector2 uvs[4] = { ZVector2(0, 0), ZVector2(1, 0), ZVector2(0, 1), ZVector2(0, 1) };
    for (int i = 0; i < 4; ++i)
    {
        PrimitiveVertex vertex;
        vertex.position = positions[i];
        vertex.uv = uvs[i];
        mesh.AddVertex(vertex);
    }
    // The second triangle's three texture coordinates lie on one line.
    for (const uint32_t index : { 0u, 2u, 1u, 1u, 2u, 3u })
    {
        mesh.AddIndex(index);
    }
    mesh.ComputeTangents();
    // The shared corners average over the one triangle that counts.
    for (const int i : { 0, 1, 2 })
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(mesh.vertices[static_cast<size_t>(i)].tangent, ZVector3(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(mesh.vertices[static_cast<size_t>(i)].bitangent, ZVector3(0.0f, -1.0f, 0.0f));
    }
    // Corner 3 belongs only to the skipped triangle, so nothing is added to it. Its vectors must
    // stay at their default and not become NaN by normalising a zero length.
    EXPECT_EQ(mesh.vertices[3].tangent, ZVector3());
    EXPECT_EQ(mesh.vertices[3].bitangent, ZVector3());
}

TEST(PrimitiveUVScale, IsTheDiagonalOfTheThreeScalesAndOne)
{
    // The first three scales differ from each other, so swapped arguments would show on the
    // diagonal.
    const MathLib::ZMatrix4 scale = MakeUVScaleMatrix(2.0f, 3.0f, 1.0f);
    const float diagonal[4] = { 2.0f, 3.0f, 1.0f, 1.0f };
    for (unsigned row = 0; row < 4; ++row)
    {
        for (unsigned column = 0; column < 4; ++column)
        {
            EXPECT_EQ(scale.rows[row][column], row == column ? diagonal[row] : 0.0f) << row << ", " << column;
        }
    }
}

// Each cube face: its centre, where the quad's x and y axes go, its normal.
struct Face
{
    ZVector3    centre;
    ZVector3    x;
    ZVector3    y;
    ZVector3    normal;
};

// The order is that of the faces in the vertex list: face f starts at vertex 4 * f. In each row x
// cross y gives the normal, which keeps the quad's winding counter-clockwise seen from outside.
const Face cFaces[6] = {
    { ZVector3(0, 0, 0.5f), ZVector3(1, 0, 0), ZVector3(0, 1, 0), ZVector3(0, 0, 1) },
    { ZVector3(0, 0, -0.5f), ZVector3(-1, 0, 0), ZVector3(0, 1, 0), ZVector3(0, 0, -1) },
    { ZVector3(0.5f, 0, 0), ZVector3(0, 0, -1), ZVector3(0, 1, 0), ZVector3(1, 0, 0) },
    { ZVector3(-0.5f, 0, 0), ZVector3(0, 0, 1), ZVector3(0, 1, 0), ZVector3(-1, 0, 0) },
    { ZVector3(0, 0.5f, 0), ZVector3(1, 0, 0), ZVector3(0, 0, -1), ZVector3(0, 1, 0) },
    { ZVector3(0, -0.5f, 0), ZVector3(1, 0, 0), ZVector3(0, 0, 1), ZVector3(0, -1, 0) },
};

// Rounding leaves the faces exactly on the half units.
TEST(PrimitiveCube, HasTheTwentyFourVerticesOfItsSixFacesExactly)
{
    const PrimitiveMesh cube = CubeGeometry();
    // A cube has eight corners, but the three faces that meet at one need different normals there,
    // so each face keeps its own four vertices: 6 * 4 = 24. Two triangles a face give 6 * 6 = 36
    // indices.
    ASSERT_EQ(cube.vertices.size(), 24u);
    ASSERT_EQ(cube.indices.size(), 36u);
    EXPECT_EQ(cube.triangleCount, 12);
    ExpectCountsFollowTheLists(cube);
    for (uint32_t f = 0; f < 6; ++f)
    {
        const Face& face = cFaces[f];
        for (uint32_t k = 0; k < 4; ++k)
        {
            // k runs along the rows: j is the column and i the row counted from the top. For k =
            // 2, j = 0 and i = 1, which on the first face is the bottom left corner (-0.5, -0.5,
            // 0.5) with texture coordinate (0, 1).
            const float j = static_cast<float>(k % 2);
            const float i = static_cast<float>(k / 2);
            const PrimitiveVertex& vertex = cube.vertices[4 * f + k];
            SCOPED_TRACE(testing::Message() << "face " << f << " vertex " << k);
            EXPECT_EQ(vertex.position, face.centre + face.x * (j - 0.5f) + face.y * (0.5f - i));
            EXPECT_EQ(vertex.normal, face.normal);
            EXPECT_EQ(vertex.uv, ZVector2(j, i));
            // Tangents come out of a calculation, so they get a tolerance, while positions are
            // compared without one.
            ExpectNear(vertex.tangent, face.x, 1e-6);
            ExpectNear(vertex.bitangent, -face.y, 1e-6);
        }
        // Each face owns six indices in a row, and their values are offset by its first vertex:
        // face 1 takes entries 6 to 11 and must hold 4, 6, 5, 5, 6, 7.
        const std::vector<uint32_t> faceIndices(cube.indices.begin() + 6 * f, cube.indices.begin() + 6 * f + 6);
        EXPECT_EQ(faceIndices, QuadIndicesFrom(4 * f)) << "face " << f;
    }
}

TEST(PrimitiveSphere, FollowsItsFormulaRingByRing)
{
    const PrimitiveMesh sphere = SphereGeometry();
    // 24 steps each way need 25 rings of 25 vertices. The last vertex of a ring lies on the first
    // one but has u = 1 instead of 0, so the seam cannot share vertices.
    ASSERT_EQ(sphere.vertices.size(), 625u);
    ExpectCountsFollowTheLists(sphere);
    for (int i = 0; i <= 24; ++i)
    {
        // Rings run from the top pole down. The constants are pi cut short, so the pole rings keep
        // a radius of about 0.5 * 0.0000013 = 0.0000007 instead of zero. That is below the
        // coincidence limit, so their corners still count as one point.
        const double latitude = 1.570795 - (i / 24.0) * 3.14159;
        for (int j = 0; j <= 24; ++j)
        {
            // Longitude 0 points along +z and grows towards +x, since x takes the sine and z the
            // cosine.
            const double longitude = (j / 24.0) * 6.28318;
            const PrimitiveVertex& vertex = sphere.vertices[static_cast<size_t>(i * 25 + j)];
            SCOPED_TRACE(testing::Message() << "ring " << i << " segment " << j);
            const ZVector3 want(static_cast<float>(0.5 * std::cos(latitude) * std::sin(longitude)),
                                static_cast<float>(0.5 * std::sin(latitude)),
                                static_cast<float>(0.5 * std::cos(latitude) * std::cos(longitude)));
            ExpectNear(vertex.position, want, 1e-6);
            // The radius is 0.5, so doubling the position gives the unit normal.
            ExpectNear(vertex.normal, want * 2.0f, 1e-6);
            EXPECT_EQ(vertex.uv, ZVector2(static_cast<float>(j) / 24.0f, static_cast<float>(i) / 24.0f));
        }
    }
    // 300 = 12 * 25 + 0 is the first vertex of the middle ring, where latitude and longitude are
    // both 0. The last index, 624 = 24 * 25 + 24, ends the bottom ring.
    ExpectNear(sphere.vertices[300].position, ZVector3(0.0f, 0.0f, 0.5f), 1e-6);
    EXPECT_EQ(sphere.vertices[624].uv, ZVector2(1.0f, 1.0f));
}

TEST(PrimitiveSphere, DropsTheCollapsedPoleTrianglesOnly)
{
    const PrimitiveMesh sphere = SphereGeometry();
    // 24 * 24 cells of two triangles make 1152. The top and bottom rows lose one triangle in each
    // of their 24 cells, so 1152 - 48 = 1104 remain.
    EXPECT_EQ(sphere.triangleCount, 1104);
    ASSERT_EQ(sphere.indices.size(), 1104u * 3u);
    for (size_t t = 0; t < sphere.indices.size(); t += 3)
    {
        const ZVector3& a = sphere.vertices[sphere.indices[t]].position;
        const ZVector3& b = sphere.vertices[sphere.indices[t + 1]].position;
        const ZVector3& c = sphere.vertices[sphere.indices[t + 2]].position;
        // The count alone would also match if the wrong triangles had been dropped, so the corners
        // of each remaining one are measured. ASSERT stops at the first failure instead of
        // printing one for each triangle.
        ASSERT_GE((a - b).Length(), 1e-5f) << "triangle " << t / 3;
        ASSERT_GE((b - c).Length(), 1e-5f) << "triangle " << t / 3;
        ASSERT_GE((a - c).Length(), 1e-5f) << "triangle " << t / 3;
    }
}

TEST(PrimitivePlane, IsTheQuadAtTheOrigin)
{
    const PrimitiveMesh plane = PlaneGeometry();
    PrimitiveMesh quad;
    quad.MakeQuad();
    ASSERT_EQ(plane.vertices.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        // The expected values come from MakeQuad itself, so the plane follows the quad if that
        // changes. It stands upright in the xy plane and faces +z; laying it flat is up to the
        // object's transform.
        EXPECT_EQ(plane.vertices[i].position, quad.vertices[i].position);
        EXPECT_EQ(plane.vertices[i].normal, ZVector3(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(plane.vertices[i].uv, quad.vertices[i].uv);
        EXPECT_EQ(plane.vertices[i].tangent, ZVector3(1.0f, 0.0f, 0.0f));
        EXPECT_EQ(plane.vertices[i].bitangent, ZVector3(0.0f, -1.0f, 0.0f));
    }
    EXPECT_EQ(plane.indices, QuadIndicesFrom(0));
    EXPECT_EQ(plane.triangleCount, 2);
}

// One shape and the function that builds it. Holding a function pointer means the mesh is built
// inside the test and not while the tests are being registered.
struct Shape
{
    const char*     name;
    PrimitiveMesh   (*build)();
};

class PrimitiveShape : public ::testing::TestWithParam<Shape>
{
};

// Front faces are counter-clockwise: the corners' turn agrees with the
// normals they carry.
TEST_P(PrimitiveShape, WindsEveryTriangleCounterClockwiseSeenFromItsNormal)
{
    const PrimitiveMesh mesh = GetParam().build();
    // Without this an empty mesh would pass, as the loop would have nothing to check.
    ASSERT_GT(mesh.indices.size(), 0u);
    for (size_t t = 0; t < mesh.indices.size(); t += 3)
    {
        const PrimitiveVertex& a = mesh.vertices[mesh.indices[t]];
        const PrimitiveVertex& b = mesh.vertices[mesh.indices[t + 1]];
        const PrimitiveVertex& c = mesh.vertices[mesh.indices[t + 2]];
        // The cross product points towards the side from which a, b, c turn counter-clockwise. For
        // the quad's first triangle it is (0, -1, 0) x (1, 0, 0) = (0, 0, 1), and the dot product
        // with the summed normals is 3. Adding three normals also suits the sphere, where they
        // differ. A reversed triangle would vanish under back-face culling.
        const ZVector3 turn = (b.position - a.position).Cross(c.position - a.position);
        ASSERT_GT(turn.Dot(a.normal + b.normal + c.normal), 0.0f) << "triangle " << t / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveShape, ::testing::Values(
    Shape{ "Cube", CubeGeometry }, Shape{ "Sphere", SphereGeometry }, Shape{ "Plane", PlaneGeometry }),
    [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

class PrimitiveUpload : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!StartRenderer())
        {
            GTEST_SKIP() << "no display";
        }
    }

    graphics& renderer = graphics::GetInstance();
};

// The set-up uploads the three shapes; each buffer holds exactly its list
// and the vertex array reads it at the record's layout.
TEST_F(PrimitiveUpload, TheSetUpsShapesSitInBuffersAtTheVertexLayout)
{
    const std::map<int, std::string> names = { { 0, "Cube" }, { 1, "Sphere" }, { 2, "Plane" } };
    EXPECT_EQ(renderer.primitiveNames, names);
    // The same builders run again here, so the buffers are compared with what the set-up should
    // have uploaded and not with the renderer's own lists.
    const PrimitiveMesh wanted[3] = { CubeGeometry(), SphereGeometry(), PlaneGeometry() };
    struct Layout
    {
        GLint       size;
        uintptr_t   offset;
    };
    // Four attributes of three floats and one of two, packed without gaps: each of the first four
    // takes 12 bytes, the last starts at 48, and 48 + 8 = 56 is the stride.
    const Layout layout[5] = { { 3, 0 }, { 3, 12 }, { 3, 24 }, { 3, 36 }, { 2, 48 } };
    for (int id = 0; id < 3; ++id)
    {
        SCOPED_TRACE(names.at(id));
        ASSERT_EQ(renderer.primitiveMeshes[id].size(), 1u);
        const PrimitiveMesh& mesh = renderer.primitiveMeshes[id].front();
        ASSERT_NE(mesh.vao, 0u);
        GLint64 bytes = 0;
        glGetNamedBufferParameteri64v(mesh.vbo, GL_BUFFER_SIZE, &bytes);
        // The exact size is checked so that spare or missing bytes show: the plane's four vertices
        // take 224 bytes, its six indices 24.
        EXPECT_EQ(bytes, static_cast<GLint64>(mesh.vertexCount) * 56);
        glGetNamedBufferParameteri64v(mesh.ebo, GL_BUFFER_SIZE, &bytes);
        EXPECT_EQ(bytes, static_cast<GLint64>(mesh.indexCount) * 4);
        std::vector<PrimitiveVertex> vertices(wanted[id].vertices.size());
        glGetNamedBufferSubData(mesh.vbo, 0, static_cast<GLsizeiptr>(vertices.size() * 56), vertices.data());
        // Comparing raw bytes works because the record is 14 floats with no padding. A new field
        // would change the size of 56 used throughout this test.
        EXPECT_EQ(std::memcmp(vertices.data(), wanted[id].vertices.data(), vertices.size() * 56), 0);
        std::vector<uint32_t> indices(wanted[id].indices.size());
        glGetNamedBufferSubData(mesh.ebo, 0, static_cast<GLsizeiptr>(indices.size() * 4), indices.data());
        EXPECT_EQ(indices, wanted[id].indices);

        GLint element = 0;
        // The element buffer binding is part of the vertex array, so drawing needs no separate
        // bind if it was recorded here.
        glGetVertexArrayiv(mesh.vao, GL_ELEMENT_ARRAY_BUFFER_BINDING, &element);
        EXPECT_EQ(static_cast<GLuint>(element), mesh.ebo);
        // The attribute queries below read whichever vertex array is bound, unlike the named
        // buffer calls above.
        glBindVertexArray(mesh.vao);
        for (GLuint location = 0; location < 5; ++location)
        {
            SCOPED_TRACE(testing::Message() << "attribute " << location);
            GLint value = 0;
            glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &value);
            EXPECT_EQ(value, GL_TRUE);
            glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_SIZE, &value);
            EXPECT_EQ(value, layout[location].size);
            glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &value);
            EXPECT_EQ(value, 56);
            glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_TYPE, &value);
            EXPECT_EQ(value, GL_FLOAT);
            glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &value);
            EXPECT_EQ(value, GL_FALSE);
            glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &value);
            EXPECT_EQ(static_cast<GLuint>(value), mesh.vbo);
            void* pointer = nullptr;
            // With a vertex buffer attached, the pointer is a byte offset into that buffer and not
            // an address.
            glGetVertexAttribPointerv(location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(pointer), layout[location].offset);
        }
        GLint unused = 0;
        // The attribute after the last one must be off, otherwise the array would carry an input
        // beyond the layout.
        glGetVertexAttribiv(5, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &unused);
        EXPECT_EQ(unused, GL_FALSE);
        // Unbinding keeps later element buffer binds from changing this shape's vertex array.
        glBindVertexArray(0);
    }
    // A failed query leaves its output untouched, so a value from the previous query could pass
    // unnoticed. The error flag reveals that for the whole test.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

} // namespace

// Models on the graphics card: the upload's buffers and attributes, the
// draws of one mesh and of many copies, poses through the bone block, and
// the set-up's loads with the frame's queue.
#include "GraphicsTestSupport.h"

#include "factory/graphics/Graphics.h"
#include "factory/scenefbx/tests/ModelTestSupport.h"
#include "runtime/ThreadPool.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <list>
#include <memory>
#include <sstream>
#include <thread>

using MathLib::ZMatrix4;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace fs = std::filesystem;

namespace
{

// 64 pixels across 6.4 units: ten pixels a unit, the origin in the middle.
const int cSide = 64;
// The world coordinate at the edge of the target. The projection divides by it, and LitPixels and
// LitAt use it to convert between pixels and world units, so all three have to share it.
const float cHalfView = 3.2f;
// A square is 0.46 units wide, about 4.6 pixels. Squares one unit apart keep a gap of 0.54 units,
// so their lit pixels can be counted without overlap.
const float cHalfSquare = 0.23f;
// A flat projection: w stays 1, so depth does not change size or place. For example, x = 1.6 goes
// to 0.5, three quarters of the way across the target.
const ZMatrix4 cProjection{ ZVector4(1.0f / cHalfView, 0.0f, 0.0f, 0.0f), ZVector4(0.0f, 1.0f / cHalfView, 0.0f, 0.0f),
                            ZVector4(0.0f, 0.0f, -0.1f, 0.0f), ZVector4(0.0f, 0.0f, 0.0f, 1.0f) };

// The move sits in the fourth row. The instancing test reads it back from there to work out where
// each copy should appear.
ZMatrix4 Translation(float x, float y)
{
    ZMatrix4 m = ZMatrix4::cIdentity;
    m.rows[3] = ZVector4(x, y, 0.0f, 1.0f);
    return m;
}

// A square facing +z around (x, y); bone -1 leaves its four weights zero.
struct Square
{
    float x;
    float y;
    int   bone;
};

// Items are streamed as they are, without quotes or escapes, so strings passed in must already be
// valid JSON. An empty list gives "[]".
template<typename T>
std::string JsonList(const std::vector<T>& items)
{
    std::ostringstream text;
    text << '[';
    for (size_t i = 0; i < items.size(); ++i)
    {
        text << (i == 0 ? "" : ", ") << items[i];
    }
    text << ']';
    return text.str();
}

// One rotation key a quarter turn about z per ten ticks, from the identity.
std::string TurnKeys()
{
    // Quaternions are written with w first: [1, 0, 0, 0] is no turn. A quarter turn about z has w
    // = cos 45 degrees and z = sin 45 degrees, both 0.7071.
    return "[" + KeyJson(0.0f, "[1, 0, 0, 0]") + ", " + KeyJson(10.0f, "[0.707106781, 0, 0, 0.707106781]") + "]";
}

// The three counts must match the key lists: one position, two rotations, one scale. The position
// is relative to the parent and repeats the node's own offset, since an animated channel takes the
// place of the node's transformation.
std::string ChannelJson(const std::string& node, const std::string& position)
{
    return "{\"mNodeName\": \"" + node + "\", \"mNumPositionKeys\": 1, \"mNumRotationKeys\": 2, \"mNumScalingKeys\": 1, " +
           "\"mPositionKeys\": [" + KeyJson(0.0f, position) + "], \"mRotationKeys\": " + TurnKeys() +
           ", \"mScalingKeys\": [" + KeyJson(0.0f, "[1, 1, 1]") + "]}";
}

// One mesh per list of squares, each mesh's triangles drawing its squares
// in the order given (all in turn when none is). Skinned, the squares hang
// on a chain: bone 0 "Root" at the origin and bone 1 "Tip" one unit up, its
// offset (0, -1, 0); each turns a quarter about z over ticks 0 to 10, so a
// point on the tip turns by both.
std::string SquaresJson(const std::vector<std::vector<Square>>& meshes, bool skinned,
                        const std::vector<std::vector<unsigned>>& orders = {})
{
    // Positions, normals, uvs, tangents, bitangents and weights grow together, one entry per
    // vertex, and must stay the same length. Indices grow separately, six for each square drawn.
    std::vector<std::string> meshObjects, positions, normals, uvs, tangents, bitangents, indices, weights;
    unsigned vertices = 0;
    unsigned indexCount = 0;
    for (size_t m = 0; m < meshes.size(); ++m)
    {
        const std::vector<Square>& mesh = meshes[m];
        std::vector<unsigned> order;
        for (unsigned k = 0; k < mesh.size(); ++k)
        {
            order.push_back(k);
        }
        // Orders may be shorter than meshes; a mesh without one draws its squares in turn. An
        // order can repeat or omit a square, which changes the number of indices but not of
        // vertices.
        if (m < orders.size())
        {
            order = orders[m];
        }
        std::ostringstream object;
        // The bases are the totals before this mesh is added. After a mesh of six squares drawn in
        // six steps, the next one gets BaseVertex 24 and BaseIndex 36.
        object << "{\"NumIndices\": " << 6 * order.size() << ", \"BaseVertex\": " << vertices
               << ", \"BaseIndex\": " << indexCount << ", \"MaterialIndex\": 0}";
        meshObjects.push_back(object.str());
        for (const unsigned k : order)
        {
            for (const unsigned corner : { 0u, 1u, 2u, 0u, 2u, 3u })
            {
                // Indices count from the start of their own mesh, not from the shared buffer, and
                // rely on BaseVertex being added when drawing. Square 2, for example, uses 8 to 11
                // in any mesh.
                indices.push_back(std::to_string(4 * k + corner));
            }
        }
        for (const Square& square : mesh)
        {
            // The corners run counter-clockwise as seen from +z, starting at the lower left. The
            // two triangles above, 0 1 2 and 0 2 3, share the diagonal and fill the square once.
            const float corners[4][2] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
            for (const auto& corner : corners)
            {
                std::ostringstream p;
                p << '[' << square.x + corner[0] * cHalfSquare << ", " << square.y + corner[1] * cHalfSquare << ", 0]";
                positions.push_back(p.str());
                normals.push_back("[0, 0, 1]");
                uvs.push_back("[0, 0]");
                tangents.push_back("[1, 0, 0]");
                bitangents.push_back("[0, 1, 0]");
                // A vertex follows one bone with its full weight or has an empty list. There is no
                // blending, so a square moves rigidly and its centre can be worked out by hand.
                weights.push_back(square.bone < 0 ? "[]"
                                                  : "[{\"Weight\": 1, \"BoneIndex\": " + std::to_string(square.bone) + "}]");
            }
        }
        vertices += static_cast<unsigned>(4 * mesh.size());
        indexCount += static_cast<unsigned>(6 * order.size());
    }
    std::ostringstream text;
    text << "{\"Scene Name\": \"Squares\", \"m_GlobalInverseTransform\": " << IdentityJson()
         << ", \"NumVertices\": " << vertices << ", \"NumIndices\": " << indexCount
         << ", \"Meshes\": " << JsonList(meshObjects) << ", \"Materials\": [{\"Diffuse\": \"\"}]"
         << ", \"Positions\": " << JsonList(positions) << ", \"Normals\": " << JsonList(normals)
         << ", \"TextureCoordinates\": " << JsonList(uvs) << ", \"Tangents\": " << JsonList(tangents)
         << ", \"BiTangents\": " << JsonList(bitangents) << ", \"Indices\": " << JsonList(indices);
    // A static model gets neither weights nor animations. The weights gathered above are dropped,
    // and the root node closes the document.
    if (!skinned)
    {
        text << ", \"NumBones\": 0, \"rootNode\": {\"NodeName\": \"Root\", \"mTransformation\": " << IdentityJson()
             << ", \"Children\": []}}";
        return text.str();
    }
    // The tip's offset of (0, -1, 0) undoes its joint's (0, 1, 0). With no rotation the two
    // cancel, so at tick 0 the squares stand where their positions put them.
    text << ", \"NumBones\": 2, \"BoneWeights\": " << JsonList(weights)
         << ", \"BoneInfo\": [{\"BoneOffset\": " << IdentityJson() << "}, {\"BoneOffset\": "
         << TranslationJson(0.0f, -1.0f, 0.0f) << "}]"
         << ", \"BoneMapping\": [{\"Name\": \"Root\", \"Index\": 0}, {\"Name\": \"Tip\", \"Index\": 1}]"
         << ", \"rootNode\": {\"NodeName\": \"Root\", \"mTransformation\": " << IdentityJson()
         << ", \"Children\": [{\"NodeName\": \"Tip\", \"mTransformation\": " << TranslationJson(0.0f, 1.0f, 0.0f)
         << ", \"Children\": []}]}"
         << ", \"Animations\": [{\"mNumChannels\": 2, \"Duration\": 10, \"TicksPerSecond\": 24, \"AnimationNodes\": ["
         << ChannelJson("Root", "[0, 0, 0]") << ", " << ChannelJson("Tip", "[0, 1, 0]") << "]}]}";
    return text.str();
}

// Six squares in one mesh: 24 vertices and 36 indices.
std::string SixSquaresJson()
{
    // The centres run from y = -2.5 to 2.5 at x = -2. The outermost edge is at 2.73, inside the
    // view's 3.2, so no square is clipped.
    std::vector<Square> squares;
    for (int k = 0; k < 6; ++k)
    {
        squares.push_back({ -2.0f, -2.5f + static_cast<float>(k), -1 });
    }
    return SquaresJson({ squares }, false);
}

// The chain's three meshes: a square on the root, one on the tip, one on
// no bone at all.
std::string ChainSquaresJson()
{
    // The tip's square at (0, 2) lies one unit above its joint at (0, 1). The three squares are
    // separate meshes so that each can be drawn and measured alone.
    return SquaresJson({ { { 1.0f, 0.0f, 0 } }, { { 0.0f, 2.0f, 1 } }, { { 2.0f, -2.0f, -1 } } }, true);
}

// The lit pixels of the target and their centre in world units.
struct Blot
{
    // With a count of 0 the centre stays at (0, 0), which is also a possible real centre. Check
    // the count before trusting x and y.
    int   count = 0;
    float x = 0.0f;
    float y = 0.0f;
};

Blot LitPixels(const TestTarget& target)
{
    const std::vector<uint8_t> pixels = target.Image();
    Blot blot;
    for (int py = 0; py < target.height; ++py)
    {
        for (int px = 0; px < target.width; ++px)
        {
            // The image has four bytes per pixel, row after row, and the first of them is enough
            // here because the test colour is white.
            if (pixels[(static_cast<size_t>(py) * target.width + px) * 4] > 128)
            {
                ++blot.count;
                // Half a pixel is added because a pixel's centre, not its corner, stands for its
                // place. Without it every centre would be off by 0.05 units.
                blot.x += px + 0.5f;
                blot.y += py + 0.5f;
            }
        }
    }
    // Guards the division when nothing is lit. The sums then become a mean and go back to world
    // units: a mean column of 52 gives (52 / 32 - 1) * 3.2 = 2.
    if (blot.count > 0)
    {
        blot.x = (blot.x / blot.count / (cSide / 2.0f) - 1.0f) * cHalfView;
        blot.y = (blot.y / blot.count / (cSide / 2.0f) - 1.0f) * cHalfView;
    }
    return blot;
}

bool LitAt(const TestTarget& target, float x, float y)
{
    // The inverse of the conversion in LitPixels: x = 2 gives (0.625 + 1) * 32 = column 52. The
    // point has to lie inside the view, since the pixel is not checked against the target's size.
    const int px = static_cast<int>(std::floor((x / cHalfView + 1.0f) * cSide / 2.0f));
    const int py = static_cast<int>(std::floor((y / cHalfView + 1.0f) * cSide / 2.0f));
    return target.Pixel(px, py)[0] > 128;
}

class ModelGpu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!StartRenderer())
        {
            GTEST_SKIP() << "no display";
        }
        // Without culling, what is lit does not depend on which way a triangle winds. TearDown
        // turns it back on for whatever runs next.
        glDisable(GL_CULL_FACE);
        target = std::make_unique<TestTarget>(cSide, cSide);
    }

    void TearDown() override
    {
        target.reset();
        // CleanUp leaves the bone block alive, so it is deleted in a separate call. Both calls
        // free objects on the graphics card and need the context to exist still.
        for (SceneFBX& model : models)
        {
            model.CleanUp();
            model.DeleteBonesBuffer();
        }
        glEnable(GL_CULL_FACE);
        // Binding point 0 is where UpdateBones puts a model's block. Emptying it keeps one test's
        // binding from being seen by the next.
        glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
        Shader::ResetTextureUnits();
    }

    // A model of text, set up, read and uploaded as the drop import does it.
    SceneFBX& Load(const std::string& text)
    {
        models.emplace_back();
        SceneFBX& model = models.back();
        // The size is read after the model was added, so a test's files are named model1, model2
        // and so on, and a second load does not overwrite the first.
        model.path = folder.Write("model" + std::to_string(models.size()) + ".Brimwick", text);
        // These checks do not stop the test: a model that fails to load is still returned, and the
        // failures that follow in the test come from that.
        EXPECT_TRUE(renderer.LoadModelNow(model));
        EXPECT_EQ(model.loadState.Load(), LoadState::Uploaded);
        return model;
    }

    // White makes the covered pixels bright enough for the threshold of 128 that LitPixels and
    // LitAt use.
    const Shader& Program(const char* name)
    {
        const Shader& program = renderer.programs[name];
        program.Use();
        program.SetVec4("color", 1.0f, 1.0f, 1.0f, 1.0f);
        program.SetFloat("t_color", 0.0f);
        return program;
    }

    // The target is cleared first, so the count belongs to this draw alone. The picture stays in
    // the target afterwards, and a LitAt that follows looks at the most recent draw.
    Blot Draw(const SceneFBX& model, int entry)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        model.Render(ZMatrix4::cIdentity, cProjection, ZMatrix4::cIdentity, entry, Program("anim"));
        return LitPixels(*target);
    }

    // The count is passed apart from the matrices so that tests can make the two disagree.
    Blot DrawCopies(const SceneFBX& model, unsigned count, const std::vector<ZMatrix4>& places, int entry)
    {
        glClear(GL_COLOR_BUFFER_BIT);
        model.RenderInstanced(count, ZMatrix4::cIdentity, cProjection, places, entry, Program("instance"));
        return LitPixels(*target);
    }

    graphics&                   renderer = graphics::GetInstance();
    std::unique_ptr<TestTarget> target;
    ModelFolder                 folder;
    // A list and not a vector, because Load hands out references. One test keeps its first model
    // while loading a second, and a growing vector would move the first.
    std::list<SceneFBX>         models;
};

TEST_F(ModelGpu, TheUploadSizesEachBufferByItsArrayAndLaysOutTheAttributes)
{
    SceneFBX& model = Load(SixSquaresJson());
    ASSERT_NE(model.vao, 0u);
    // Buffer 0 holds 36 indices of 4 bytes. With 24 vertices, three floats take 288 bytes, two
    // floats 192, and a bone record 32 per vertex. The last buffer starts with room for one matrix
    // of 64 bytes.
    const GLint sizes[8] = { 144, 288, 288, 192, 24 * 32, 288, 288, 64 };
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(BufferSize(model.buffers[i]), sizes[i]) << "buffer " << i;
    }
    GLint elements = 0;
    // The index buffer binding belongs to the vertex array, so it is read from there and needs no
    // bind first.
    glGetVertexArrayiv(model.vao, GL_ELEMENT_ARRAY_BUFFER_BINDING, &elements);
    EXPECT_EQ(static_cast<uint32_t>(elements), model.buffers[0]);

    struct Attribute
    {
        GLuint index;
        int    buffer;
        GLint  components;
        GLenum type;
        GLint  integer;
        GLint  stride;
        size_t offset;
        GLint  divisor;
    };
    // A bone record is four integers followed by four float weights, hence offsets 0 and 16 in a
    // stride of 32. The indices must arrive as integers, not converted to floats. An instance
    // matrix fills four attributes, 7 to 10, one row of 16 bytes each, and divisor 1 advances them
    // once per copy. Stride 0 means tightly packed.
    const Attribute layout[] = {
        { 0, 1, 3, GL_FLOAT, 0, 0, 0, 0 },   { 1, 3, 2, GL_FLOAT, 0, 0, 0, 0 },   { 2, 2, 3, GL_FLOAT, 0, 0, 0, 0 },
        { 3, 4, 4, GL_INT, 1, 32, 0, 0 },    { 4, 4, 4, GL_FLOAT, 0, 32, 16, 0 }, { 5, 5, 3, GL_FLOAT, 0, 0, 0, 0 },
        { 6, 6, 3, GL_FLOAT, 0, 0, 0, 0 },   { 7, 7, 4, GL_FLOAT, 0, 64, 0, 1 },  { 8, 7, 4, GL_FLOAT, 0, 64, 16, 1 },
        { 9, 7, 4, GL_FLOAT, 0, 64, 32, 1 }, { 10, 7, 4, GL_FLOAT, 0, 64, 48, 1 },
    };
    // The attribute queries below read whichever vertex array is bound, so the model's must stay
    // bound until the loop is done.
    glBindVertexArray(model.vao);
    for (const Attribute& attribute : layout)
    {
        SCOPED_TRACE(attribute.index);
        // The start value of -1 matches nothing expected below, so a query that fails and writes
        // nothing is noticed.
        const auto get = [&attribute](GLenum name)
        {
            GLint value = -1;
            glGetVertexAttribiv(attribute.index, name, &value);
            return value;
        };
        EXPECT_EQ(get(GL_VERTEX_ATTRIB_ARRAY_ENABLED), 1);
        EXPECT_EQ(static_cast<uint32_t>(get(GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING)), model.buffers[attribute.buffer]);
        EXPECT_EQ(get(GL_VERTEX_ATTRIB_ARRAY_SIZE), attribute.components);
        EXPECT_EQ(static_cast<GLenum>(get(GL_VERTEX_ATTRIB_ARRAY_TYPE)), attribute.type);
        EXPECT_EQ(get(GL_VERTEX_ATTRIB_ARRAY_INTEGER), attribute.integer);
        EXPECT_EQ(get(GL_VERTEX_ATTRIB_ARRAY_NORMALIZED), 0);
        EXPECT_EQ(get(GL_VERTEX_ATTRIB_ARRAY_STRIDE), attribute.stride);
        EXPECT_EQ(get(GL_VERTEX_ATTRIB_ARRAY_DIVISOR), attribute.divisor);
        void* offset = nullptr;
        glGetVertexAttribPointerv(attribute.index, GL_VERTEX_ATTRIB_ARRAY_POINTER, &offset);
        EXPECT_EQ(reinterpret_cast<size_t>(offset), attribute.offset);
    }
    glBindVertexArray(0);

    // Uploaded once: a second upload makes nothing new.
    const uint32_t vao = model.vao;
    EXPECT_FALSE(model.LoadScene(""));
    EXPECT_EQ(model.vao, vao);

    // The clean-up frees the vertex array and its buffers, not the bone block.
    uint32_t buffers[8];
    // The names are copied before the clean-up because it resets the model's own fields, as the
    // check on vao shows. Without the copy the deleted buffers could not be asked about.
    std::memcpy(buffers, model.buffers, sizeof(buffers));
    model.CleanUp();
    EXPECT_EQ(model.loadState.Load(), LoadState::Queued);
    EXPECT_EQ(model.vao, 0u);
    EXPECT_FALSE(glIsVertexArray(vao));
    for (const uint32_t buffer : buffers)
    {
        EXPECT_FALSE(glIsBuffer(buffer)) << buffer;
    }
    EXPECT_TRUE(glIsBuffer(model.bonesBuffer));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Mesh 1 starts at index 36 and vertex 24 of the shared buffers. Mesh 0's
// indices begin with its second square twice, so mesh 1 drawn from the
// first index would show one of its two squares, not both.
TEST_F(ModelGpu, EachEntryDrawsItsOwnRangeAndCopiesComeFromTheInstanceMatrices)
{
    std::vector<Square> left;
    for (int k = 0; k < 6; ++k)
    {
        left.push_back({ -2.0f, -2.5f + static_cast<float>(k), -1 });
    }
    const std::vector<Square> right = { { 2.0f, -0.5f, -1 }, { 2.0f, 0.5f, -1 } };
    // Mesh 0 draws its squares in the order 1, 1, 2, 3, 4, 5: still 36 indices, but square 0 is
    // left out. Mesh 1 has no order and draws both its squares.
    const SceneFBX& model = Load(SquaresJson({ left, right }, false, { { 1, 1, 2, 3, 4, 5 } }));
    ASSERT_EQ(model.entries[1].baseIndex, 36u);
    ASSERT_EQ(model.entries[1].baseVertex, 24u);

    const Blot pair = Draw(model, 1);
    // The tolerance of 0.07 units is less than one pixel, which is 0.1 units wide.
    EXPECT_NEAR(pair.x, 2.0f, 0.07f);
    EXPECT_NEAR(pair.y, 0.0f, 0.07f);
    EXPECT_TRUE(LitAt(*target, 2.0f, -0.5f));
    EXPECT_TRUE(LitAt(*target, 2.0f, 0.5f));
    // Halving works because the squares are one unit, exactly ten pixels, apart and so cover the
    // same number of pixels. The left column is 40 whole pixels away, so the same count serves for
    // mesh 0.
    const int square = pair.count / 2;
    EXPECT_GT(square, 0);
    const Blot five = Draw(model, 0);
    // Six squares are drawn but five are lit, because the repeated square covers the same pixels
    // twice.
    EXPECT_EQ(five.count, 5 * square);
    EXPECT_NEAR(five.x, -2.0f, 0.07f);
    EXPECT_FALSE(LitAt(*target, -2.0f, -2.5f));
    // The model has entries 0 and 1. One below, one just past the end and one far past it must
    // draw nothing.
    for (const int missing : { -1, 2, 100 })
    {
        EXPECT_EQ(Draw(model, missing).count, 0) << "entry " << missing;
    }

    struct Batch
    {
        const char*           label;
        unsigned              count;
        std::vector<ZMatrix4> places;
        int                   entry;
        int                   copies;
        GLint                 uploaded;
    };
    // The uploaded size is 64 bytes per matrix: three give 192, two give 128. The last row passes
    // one matrix yet expects 128, because drawing no copies leaves the buffer as the row before
    // left it. The order of the rows therefore matters.
    const std::vector<Batch> batches = {
        { "three copies", 3, { Translation(-1, -2), Translation(-2, 0), Translation(-3, 2) }, 1, 3, 192 },
        { "never more copies than matrices", 5, { Translation(0, 0), Translation(-4, -2) }, 1, 2, 128 },
        { "an entry the model lacks", 2, { Translation(0, 0), Translation(0, 1) }, 2, 0, 128 },
        { "no copies", 0, { Translation(0, 0) }, 1, 0, 128 },
    };
    for (const Batch& batch : batches)
    {
        SCOPED_TRACE(batch.label);
        // The moves are whole units, so a copy covers as many pixels as the original, and the
        // places do not overlap. The total is then a plain multiple of the single draw.
        EXPECT_EQ(DrawCopies(model, batch.count, batch.places, batch.entry).count, batch.copies * pair.count);
        EXPECT_EQ(BufferSize(model.buffers[7]), batch.uploaded);
        for (int i = 0; i < batch.copies; ++i)
        {
            // Mesh 1's squares are at (2, -0.5) and (2, 0.5). With a move of (-1, -2) they are
            // expected at (1, -2.5) and (1, -1.5).
            const ZVector4& move = batch.places[static_cast<size_t>(i)].rows[3];
            EXPECT_TRUE(LitAt(*target, 2.0f + move.x, -0.5f + move.y)) << "copy " << i;
            EXPECT_TRUE(LitAt(*target, 2.0f + move.x, 0.5f + move.y)) << "copy " << i;
        }
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ModelGpu, BothSkinningProgramsShareOneBlockIndexForTheWholeBlock)
{
    const Shader& anim = renderer.programs["anim"];
    const Shader& instance = renderer.programs["instance"];
    const GLuint index = glGetUniformBlockIndex(anim.ID, "BonesBlock");
    ASSERT_NE(index, GL_INVALID_INDEX);
    // A model stores one bonesBlockIndex, not one per program, so single and instanced draws can
    // share a pose only if both programs agree on the index.
    EXPECT_EQ(glGetUniformBlockIndex(instance.ID, "BonesBlock"), index);
    for (const Shader* program : { &anim, &instance })
    {
        GLint size = 0;
        glGetActiveUniformBlockiv(program->ID, index, GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        EXPECT_EQ(size, static_cast<GLint>(cBonesBlockBytes));
        // 65536 bytes hold 1024 matrices of 64 bytes. The programs' block and the buffer must have
        // the same size, or a program could read past the buffer's end.
        EXPECT_EQ(cBonesBlockBytes, 65536u);
    }

    SceneFBX& model = Load(ChainSquaresJson());
    EXPECT_EQ(model.bonesBlockIndex, index);
    // The chain has two bones, yet its buffer has the full block's size, since the programs
    // declare the whole block whatever the model uses.
    EXPECT_EQ(BufferSize(model.bonesBuffer), static_cast<GLint>(cBonesBlockBytes));
    // Made once: a second set-up keeps the block.
    const uint32_t block = model.bonesBuffer;
    model.Init(anim);
    EXPECT_EQ(model.bonesBuffer, block);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Where the chain puts each square at a frame, by hand: the root's square
// turns about the origin by a quarter per ten ticks; the tip's, one unit
// past the joint at (0, 1), turns about the joint and then with the root.
TEST_F(ModelGpu, TheChainDrawnThroughTheBoneBlockPutsEachSquareWhereThePoseSays)
{
    SceneFBX& model = Load(ChainSquaresJson());
    const float s = std::sqrt(0.5f);
    struct Pose
    {
        float frame;
        float root[2];
        float tip[2];
    };
    // At tick 5 both joints have turned 45 degrees. The tip's square, one unit above its joint,
    // goes to (-s, s) from it, so to (-s, s + 1) from the root. The root's turn then gives x = -s
    // * s - s * (s + 1) = -1 - s and y = -s * s + s * (s + 1) = s.
    const Pose poses[] = {
        { 0.0f, { 1.0f, 0.0f }, { 0.0f, 2.0f } },
        { 5.0f, { s, s }, { -s - 1.0f, s } },
        { 10.0f, { 0.0f, 1.0f }, { -1.0f, -1.0f } },
    };
    for (const Pose& pose : poses)
    {
        SCOPED_TRACE(pose.frame);
        // The pose has to be written before drawing, because Draw sends no bones of its own and
        // uses what the block holds.
        model.UpdateBones(pose.frame, renderer.programs["anim"]);
        const Blot root = Draw(model, 0);
        const Blot tip = Draw(model, 1);
        const Blot loose = Draw(model, 2);
        EXPECT_GT(root.count, 0);
        EXPECT_NEAR(root.x, pose.root[0], 0.07f);
        EXPECT_NEAR(root.y, pose.root[1], 0.07f);
        EXPECT_GT(tip.count, 0);
        EXPECT_NEAR(tip.x, pose.tip[0], 0.07f);
        EXPECT_NEAR(tip.y, pose.tip[1], 0.07f);
        // Four zero weights: the square stays where the file put it.
        EXPECT_GT(loose.count, 0);
        EXPECT_NEAR(loose.x, 2.0f, 0.07f);
        EXPECT_NEAR(loose.y, -2.0f, 0.07f);
    }

    // Copies through the instancing program read the block the single
    // draw's index bound.
    model.UpdateBones(10.0f, renderer.programs["instance"]);
    // The single draw is measured with the other program, so the comparison also shows that both
    // place and size the square alike. At tick 10 it is at (-1, -1), and the second copy is moved
    // by 2 to (1, -1).
    const int single = Draw(model, 1).count;
    EXPECT_EQ(DrawCopies(model, 2, { ZMatrix4::cIdentity, Translation(2.0f, 0.0f) }, 1).count, 2 * single);
    EXPECT_TRUE(LitAt(*target, -1.0f, -1.0f));
    EXPECT_TRUE(LitAt(*target, 1.0f, -1.0f));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ModelGpu, APoseRewritesOnlyTheModelsBonesAndAStaticModelTouchesNoBlock)
{
    SceneFBX& model = Load(ChainSquaresJson());
    // The block is filled with a known byte first, so whatever the pose does not write can be
    // recognised afterwards.
    const std::vector<uint8_t> sentinel(cBonesBlockBytes, 0xAB);
    glNamedBufferSubData(model.bonesBuffer, 0, cBonesBlockBytes, sentinel.data());
    model.UpdateBones(5.0f, renderer.programs["anim"]);

    std::vector<uint8_t> block(cBonesBlockBytes);
    glGetNamedBufferSubData(model.bonesBuffer, 0, cBonesBlockBytes, block.data());
    EXPECT_EQ(BufferSize(model.bonesBuffer), static_cast<GLint>(cBonesBlockBytes));
    ASSERT_EQ(model.boneTransforms.size(), 2u);
    // The two bones take the first 128 bytes and must match the model's matrices byte for byte, so
    // they are uploaded without being transposed.
    EXPECT_EQ(std::memcmp(block.data(), model.boneTransforms.data(), 2 * sizeof(ZMatrix4)), 0);
    // From byte 128 to the end the filler must survive. Replacing the whole buffer or uploading
    // the full block would wipe it out.
    EXPECT_TRUE(std::equal(block.begin() + 2 * sizeof(ZMatrix4), block.end(), sentinel.begin()));
    GLint bound = 0;
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 0, &bound);
    EXPECT_EQ(static_cast<uint32_t>(bound), model.bonesBuffer);

    // A static model poses nothing and leaves the binding as it was.
    SceneFBX& still = Load(SixSquaresJson());
    // The static model has no bones to write. Binding point 0 must still name the first model's
    // block afterwards, which is why that model is kept alive here.
    still.UpdateBones(5.0f, renderer.programs["anim"]);
    glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, 0, &bound);
    EXPECT_EQ(static_cast<uint32_t>(bound), model.bonesBuffer);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// More bones than the block holds, every one of them with its record.
std::string TooManyBonesJson()
{
    std::string infos;
    // The loop runs up to and including cMaxBones, which gives one record more than the limit. The
    // chain's own two records follow, so no bone lacks one and the refusal has to come from the
    // bone count.
    for (unsigned i = 0; i <= cMaxBones; ++i)
    {
        infos += (i == 0 ? "{\"BoneOffset\": " : ", {\"BoneOffset\": ") + IdentityJson() + "}";
    }
    return ReplaceOnce(ReplaceOnce(ChainSquaresJson(), "\"NumBones\": 2", "\"NumBones\": " + std::to_string(cMaxBones + 1)),
                       "\"BoneInfo\": [", "\"BoneInfo\": [" + infos + ", ");
}

TEST_F(ModelGpu, ARefusedModelIsNeverUploaded)
{
    struct Case
    {
        const char* label;
        std::string text;
    };
    // The cases fail at different stages: the text breaks off, the bone count exceeds the limit,
    // or index 99 points past the mesh's 24 vertices.
    const Case cases[] = {
        { "not JSON", "{\"Meshes\": [" },
        { "more bones than the block holds", TooManyBonesJson() },
        { "an index past its vertices", ReplaceOnce(SixSquaresJson(), "\"Indices\": [0", "\"Indices\": [99") },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.label);
        // This model is not in the fixture's list, so TearDown does not free it. The checks below
        // expect that it owns nothing on the graphics card.
        SceneFBX model;
        model.path = folder.Write("refused.Brimwick", test.text);
        CerrCapture errors;
        EXPECT_FALSE(renderer.LoadModelNow(model));
        EXPECT_EQ(model.loadState.Load(), LoadState::Failed);
        // Asking for an upload after the failure must be refused as well, without creating a
        // buffer.
        EXPECT_FALSE(model.LoadScene(""));
        EXPECT_EQ(model.vao, 0u);
        EXPECT_EQ(model.buffers[0], 0u);
        EXPECT_EQ(model.bonesBuffer, 0u);
        // The text is read after both calls, so the single line allowed covers the failed load and
        // the refused upload together.
        const std::string printed = errors.Text();
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    }
    // A model that was never read is refused too: an upload needs a finished read, not just the
    // absence of a failure.
    SceneFBX queued;
    EXPECT_FALSE(queued.LoadScene(""));
    EXPECT_EQ(queued.vao, 0u);
}

} // namespace

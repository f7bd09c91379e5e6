// The skybox: the cube of the primitives as model 0 seen from inside, with
// the six solid faces of the set-up's run tree.
#include "GraphicsTestSupport.h"

#include "factory/graphics/Graphics.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

// The tests read one pixel, the middle at column 20, row 15, so a small target is enough.
const int cWidth = 40;
const int cHeight = 30;

// A 5-6-5 colour as eight bits a channel, opaque.
std::vector<uint8_t> Expanded(uint16_t colour)
{
    // The top bits of a channel are repeated in the free low bits, so that full intensity gives
    // 255: 31 becomes 248 | 7. A red of 16 becomes 128 | 4, which is 132.
    const int r = (colour >> 11) & 31;
    const int g = (colour >> 5) & 63;
    const int b = colour & 31;
    return { static_cast<uint8_t>((r << 3) | (r >> 2)), static_cast<uint8_t>((g << 2) | (g >> 4)),
             static_cast<uint8_t>((b << 3) | (b >> 2)), 255 };
}

// Both vectors must hold at least four entries. The bytes are promoted to int before the
// subtraction, so a difference can be negative and abs sees its true size.
void ExpectColour(const std::vector<uint8_t>& have, const std::vector<uint8_t>& want)
{
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_LE(std::abs(have[i] - want[i]), 2) << "channel " << i;
    }
}

struct GlState
{
    GLenum  cullFace;
    GLenum  depthFunction;
};

GlState CurrentState()
{
    GLint cull = 0;
    GLint depth = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &cull);
    glGetIntegerv(GL_DEPTH_FUNC, &depth);
    return { static_cast<GLenum>(cull), static_cast<GLenum>(depth) };
}

class Skybox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!StartRenderer())
        {
            GTEST_SKIP() << "no display";
        }
        // The renderer is one instance shared by the whole test program, so whatever a test
        // changes in it is kept here and put back by TearDown.
        savedCamera = renderer.camera;
        savedSky = renderer.skyboxTex;
        renderer.camera = MakeDefaultCamera(cWidth, cHeight);
        renderer.camera.Position = ZVector3();
        target = std::make_unique<TestTarget>(cWidth, cHeight);
    }

    void TearDown() override
    {
        target.reset();
        renderer.scenes.erase(0);
        renderer.camera = savedCamera;
        renderer.skyboxTex = savedSky;
        Shader::ResetTextureUnits();
    }

    // Model 0 as the primitives folder's first file gives it: one mesh.
    void GiveModelZeroTheCube()
    {
        // Indexing creates model 0 when it is absent. The model borrows the primitive's vertex
        // array instead of owning one, and the load state is stored last, once the mesh list is
        // filled.
        SceneFBX& sky = renderer.scenes[0];
        const PrimitiveMesh& cube = renderer.primitiveMeshes[0].front();
        sky.vao = cube.vao;
        MeshEntry entry;
        entry.numIndices = static_cast<uint32_t>(cube.indexCount);
        sky.entries = { entry };
        sky.loadState.Store(LoadState::Uploaded);
    }

    // The middle of the picture with the eye at the origin looking along
    // front, the state it ran under set beforehand and checked after.
    std::vector<uint8_t> CentreLookingAlong(const ZVector3& front, const ZVector3& up, const GlState& state)
    {
        renderer.camera.Front = front;
        renderer.camera.Up = up;
        renderer.UpdateViewProjection();
        // Without this clear, a draw that does nothing would leave the picture of the previous
        // call, and the tests for an empty result depend on seeing zeros.
        glClear(GL_COLOR_BUFFER_BIT);
        glCullFace(state.cullFace);
        glDepthFunc(state.depthFunction);
        renderer.DrawSkybox();
        // Read directly after the draw, before any other call can change the state that is being
        // compared.
        const GlState after = CurrentState();
        EXPECT_EQ(after.cullFace, state.cullFace);
        EXPECT_EQ(after.depthFunction, state.depthFunction);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        Shader::ResetTextureUnits();
        return target->Pixel(cWidth / 2, cHeight / 2);
    }

    graphics& renderer = graphics::GetInstance();
    Camera savedCamera;
    uint32_t savedSky = 0;
    std::unique_ptr<TestTarget> target;
};

// Up must not be parallel to front, or the view would have no sideways direction. The two vertical
// looks therefore take an up along z.
struct Axis
{
    ZVector3    front;
    ZVector3    up;
};

// In FACE_FILES order.
const Axis cAxes[6] = {
    { ZVector3(1, 0, 0), ZVector3(0, 1, 0) },  { ZVector3(-1, 0, 0), ZVector3(0, 1, 0) },
    { ZVector3(0, 1, 0), ZVector3(0, 0, -1) }, { ZVector3(0, -1, 0), ZVector3(0, 0, 1) },
    { ZVector3(0, 0, 1), ZVector3(0, 1, 0) },  { ZVector3(0, 0, -1), ZVector3(0, 1, 0) },
};

// The second state is hostile to drawing: culling both sides drops every triangle, and GL_GREATER
// passes nothing against a depth buffer cleared to 1. A face shows under it only if the draw sets
// its own state.
const GlState cStates[2] = { { GL_BACK, GL_LEQUAL }, { GL_FRONT_AND_BACK, GL_GREATER } };

TEST_F(Skybox, EachAxisFromTheOriginShowsItsFace)
{
    GiveModelZeroTheCube();
    for (int face = 0; face < 6; ++face)
    {
        SCOPED_TRACE(FACE_FILES[face]);
        // Faces 0, 2 and 4 run under the first state, 1, 3 and 5 under the second.
        ExpectColour(CentreLookingAlong(cAxes[face].front, cAxes[face].up, cStates[face % 2]),
                     Expanded(FACE_COLOURS[face]));
    }
}

TEST_F(Skybox, WithoutModelZeroOrBeforeItsUploadNothingIsDrawn)
{
    renderer.scenes.erase(0);
    // Alpha tells the cases apart: 0 means the cleared pixel was never touched, while a sky drawn
    // in black would give 255.
    EXPECT_EQ(CentreLookingAlong(cAxes[0].front, cAxes[0].up, cStates[1]), (std::vector<uint8_t>{ 0, 0, 0, 0 }));
    GiveModelZeroTheCube();
    // The vertex array and mesh list stay complete, so the load state alone must hold the draw
    // back.
    renderer.scenes[0].loadState.Store(LoadState::Parsed);
    EXPECT_EQ(CentreLookingAlong(cAxes[0].front, cAxes[0].up, cStates[0]), (std::vector<uint8_t>{ 0, 0, 0, 0 }));
}

TEST_F(Skybox, WithoutACubeMapTheSkyIsBlack)
{
    GiveModelZeroTheCube();
    renderer.skyboxTex = 0;
    // The cube is still drawn, as the alpha of 255 shows; sampling with no texture bound yields
    // opaque black.
    EXPECT_EQ(CentreLookingAlong(cAxes[4].front, cAxes[4].up, cStates[0]), (std::vector<uint8_t>{ 0, 0, 0, 255 }));
}

// An entry the model lacks is skipped rather than read past the list.
TEST_F(Skybox, AModelWithoutMeshesDrawsNothing)
{
    GiveModelZeroTheCube();
    renderer.scenes[0].entries.clear();
    EXPECT_EQ(CentreLookingAlong(cAxes[0].front, cAxes[0].up, cStates[0]), (std::vector<uint8_t>{ 0, 0, 0, 0 }));
}

} // namespace

// The whole frame under the display: a scene made through the factory, the
// window's back buffer read after Render and before Draw.
#include "FrameScene.h"
#include "GraphicsTestSupport.h"

#include "factory/scenefbx/tests/ModelTestSupport.h"

#include "factory/graphics/PrimitiveShapes.h"
#include "factory/graphics/components/GraphicsComponent.h"
#include "factory/graphics/components/LightComponent.h"
#include "factory/graphics/components/MaterialComponent.h"
#include "factory/graphics/components/MeshComponent.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

using MathLib::ZMatrix4;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

const unsigned cCubeModel = 7;
const unsigned cQuadModel = 8;
// The key under which SetUp enters the white texture in the renderer's textureIds; the test
// objects name it as their albedo.
const int cWhite = 900;

// The tests share one renderer, so SetUp brings its switches to known values and TearDown restores
// the ones that tests change. A test builds its scene through the helpers, calls Frame, and
// compares pixels of the returned picture.
class FramePixels : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!StartRenderer())
        {
            GTEST_SKIP() << "no display";
        }
        scene = std::make_unique<FrameScene>();
        renderer().camera.Position = ZVector3(0.0f, 0.0f, 3.0f);
        renderer().editorOn = false;
        // With loading off and no model queued, a frame draws the scene and not the loading
        // overlay.
        renderer().assetsLoading = false;
        renderer().pendingScenes.clear();
        renderer().RenderSkybox = false;
        const uint8_t white[4] = { 255, 255, 255, 255 };
        glGenTextures(1, &whiteTexture);
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        // A single white pixel leaves the object's own colour unchanged when the two are
        // multiplied.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // The default minifying filter needs mipmaps. With level 0 alone the texture would be
        // incomplete and would not sample as white.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        renderer().textureIds[cWhite] = whiteTexture;
    }

    void TearDown() override
    {
        // After a skipped SetUp there is no scene and nothing was changed, yet TearDown still
        // runs.
        if (!scene)
        {
            return;
        }
        // The scene goes first, while the texture its objects name still exists.
        scene.reset();
        // The entry leaves the map before the texture is deleted, so the map does not keep a dead
        // OpenGL name.
        renderer().textureIds.erase(cWhite);
        glDeleteTextures(1, &whiteTexture);
        renderer().RenderSkybox = true;
        renderer().LensFlare = true;
        renderer().GlowThreshold = 1.0f;
        // Tests that change the render size are brought back to 24 by 16, the size the others
        // start from.
        if (renderWidth != 24 || renderHeight != 16)
        {
            renderer().ChangeResolution(24, 16);
        }
    }

    static graphics& renderer()
    {
        return graphics::GetInstance();
    }

    // A cube primitive of size 2 at position, in colour, neither metal nor
    // shiny, so it shows the lights alone.
    GraphicsComponent* Box(const std::string& name, const ZVector3& position, const ZVector4& colour)
    {
        GameObject* const object = scene->Object(name, position);
        object->GetComponent<Transform>()->m_scale = ZVector3(2.0f);
        GraphicsComponent* const box = scene->Primitive(object, 0);
        box->m_color = colour;
        box->m_metalColor = 0.0f;
        box->m_roughColor = 1.0f;
        box->m_Albedo = cWhite;
        return box;
    }

    // The same intensity in all three channels keeps the light grey, so an object's hue comes from
    // its own colour.
    LightComponent* Lamp(const ZVector3& position, float intensity)
    {
        LightComponent* const light = scene->Light(scene->Object("Lamp", position));
        light->m_lightType = 2;
        light->m_diffuseIntensity = ZVector4(intensity, intensity, intensity, 1.0f);
        return light;
    }

    // A model mesh with a material of colour over the white texture.
    MaterialComponent* ModelObject(const std::string& name, unsigned model, const ZVector3& position,
                                   const ZVector4& colour, float scale)
    {
        GameObject* const object = scene->Object(name, position);
        object->GetComponent<Transform>()->m_scale = ZVector3(scale);
        scene->Mesh(object, static_cast<int>(model));
        MaterialComponent* const material = scene->Material(object, colour);
        material->m_Albedo = cWhite;
        material->m_reflectSkyBox = false;
        material->m_metalColor = 0.0f;
        material->m_roughColor = 1.0f;
        return material;
    }

    // The pointer leads into pixels, which has to outlive it. Row 0 is the bottom row, as OpenGL
    // reads pictures.
    static const uint8_t* At(const std::vector<uint8_t>& pixels, int x, int y)
    {
        return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(renderer().width) + static_cast<size_t>(x)) * 4];
    }

    // Ranges from 0 to 765, and the brightness limits in the tests are on that scale: 150 is an
    // average of 50 for each channel.
    static int Sum(const uint8_t* pixel)
    {
        return pixel[0] + pixel[1] + pixel[2];
    }

    std::vector<uint8_t> Frame()
    {
        scene->Frame();
        return RenderedWindowAfterFrame();
    }

    // The back buffer as the frame left it.
    static std::vector<uint8_t> RenderedWindowAfterFrame()
    {
        std::vector<uint8_t> pixels(static_cast<size_t>(renderer().width) * static_cast<size_t>(renderer().height) * 4);
        // The picture has to be read before the buffers are swapped, because a swap leaves the
        // back buffer's content undefined.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, renderer().width, renderer().height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // For looking at a picture while writing a test.
    static void Print(const std::vector<uint8_t>& pixels)
    {
        // Rows are stored bottom up, so counting down prints the picture the right way up.
        for (int y = renderer().height - 1; y >= 0; --y)
        {
            for (int x = 0; x < renderer().width; ++x)
            {
                std::printf("%4d", Sum(At(pixels, x, y)) / 3);
            }
            std::printf("\n");
        }
    }

    std::unique_ptr<FrameScene> scene;
    uint32_t                    whiteTexture = 0;
};

TEST_F(FramePixels, ALightBrightensTheCube)
{
    // A threshold this high keeps glow out of the picture, so the comparison sees the direct light
    // alone.
    renderer().GlowThreshold = 1000.0f;
    Box("Box", ZVector3(), ZVector4(0.8f, 0.8f, 0.8f, 1.0f));
    const ErrorCapture errors;
    // The unlit frame is taken first and the lamp is then added to the same scene, so the light is
    // the only difference between the two pictures.
    const std::vector<uint8_t> dark = Frame();
    Lamp(ZVector3(0.0f, 0.0f, 3.0f), 1.5f);
    const std::vector<uint8_t> lit = Frame();
    // Every pass of the frame is valid OpenGL.
    EXPECT_EQ(errors.Text(), "");
    const int x = renderer().width / 2;
    const int y = renderer().height / 2;
    EXPECT_GT(Sum(At(lit, x, y)), Sum(At(dark, x, y)) + 150);
    // Beside the cube there is nothing to light.
    EXPECT_LT(Sum(At(lit, 1, y)), 15);
}

// The lighting pass's glow colour is blurred around what is brighter than
// the threshold.
TEST_F(FramePixels, AnOverBrightCubeGlowsOnlyAboveTheThreshold)
{
    renderer().LensFlare = false;
    // Made again: no ghosts of an earlier frame.
    renderer().ChangeResolution(24, 16);
    Box("Box", ZVector3(), ZVector4(1.0f, 1.0f, 1.0f, 1.0f));
    Lamp(ZVector3(0.0f, 0.0f, 3.0f), 20.0f);
    struct Case
    {
        float threshold;
        bool  halo;
    };
    // The scene stays the same and only the threshold changes. The glowing case runs first, so the
    // second round also shows that no halo of the earlier frame is left behind.
    for (const Case c : { Case{ 1.0f, true }, Case{ 1000.0f, false } })
    {
        SCOPED_TRACE(c.threshold);
        renderer().GlowThreshold = c.threshold;
        const std::vector<uint8_t> pixels = Frame();
        // Column 3 lies to the left of the cube, where any brightness can only have spread from
        // it.
        const int beside = Sum(At(pixels, 3, renderer().height / 2));
        if (c.halo)
        {
            EXPECT_GT(beside, 60);
        }
        else
        {
            EXPECT_LT(beside, 10);
        }
    }
}

TEST_F(FramePixels, GhostsStayAsDrawnOnceTheFlareGoesOffUntilTheTargetsAreMadeAgain)
{
    renderer().ChangeResolution(24, 16);
    Box("Box", ZVector3(-0.5f, 0.3f, 0.0f), ZVector4(1.0f, 1.0f, 1.0f, 1.0f));
    LightComponent* const lamp = Lamp(ZVector3(0.0f, 0.0f, 3.0f), 30.0f);
    // Adds up red, green and blue over the whole image and leaves alpha out, so an opaque black
    // image gives 0.
    const auto brightness = [](const std::vector<uint8_t>& image)
    {
        long total = 0;
        for (size_t i = 0; i < image.size(); i += 4)
        {
            total += image[i] + image[i + 1] + image[i + 2];
        }
        return total;
    };
    Frame();
    const std::vector<uint8_t> ghosts = ReadTexture(renderer().flareTex, 0);
    ASSERT_GT(brightness(ghosts), 0);

    renderer().LensFlare = false;
    // With the lamp at zero the scene itself adds no light, so brightness in the next frame has to
    // come from the old ghosts.
    lamp->m_diffuseIntensity = ZVector4(0.0f, 0.0f, 0.0f, 1.0f);
    const std::vector<uint8_t> kept = Frame();
    EXPECT_EQ(ReadTexture(renderer().flareTex, 0), ghosts);
    EXPECT_GT(brightness(kept), 0) << "the composite still adds the old ghosts";

    // A change to the size in force keeps the targets; new ones start clear.
    renderer().ChangeResolution(24, 16);
    EXPECT_EQ(ReadTexture(renderer().flareTex, 0), ghosts);
    // ChangeResolution keeps the targets when the size is unchanged, so they are taken down and
    // made again by hand.
    renderer().CleanUp();
    renderer().CreateFrameBuffers();
    const std::vector<uint8_t> cleared = Frame();
    // The texture name is read from the renderer again, since the targets made anew need not have
    // the old names.
    EXPECT_EQ(brightness(ReadTexture(renderer().flareTex, 0)), 0);
    EXPECT_EQ(Sum(At(cleared, 1, 1)), 0);
}

// Only the ghosts read the bright pass and its blur: with the flare off
// neither is drawn.
TEST_F(FramePixels, WithTheFlareOffTheBrightPassAndItsBlurAreNotDrawn)
{
    Box("Box", ZVector3(), ZVector4(1.0f, 1.0f, 1.0f, 1.0f));
    Lamp(ZVector3(0.0f, 0.0f, 3.0f), 20.0f);
    // A texture that still holds this colour after a frame was not drawn into.
    const float marker[4] = { 0.25f, 0.5f, 0.75f, 1.0f };
    for (const uint32_t texture : { renderer().copyTex, renderer().blurTex[0], renderer().blurTex[1] })
    {
        glClearTexImage(texture, 0, GL_RGBA, GL_FLOAT, marker);
    }
    // The marker is read back instead of being compared as floats, so both sides of the later
    // comparison have gone through the same conversion.
    const std::vector<uint8_t> copy = ReadTexture(renderer().copyTex, 0);
    const std::vector<uint8_t> blur = ReadTexture(renderer().blurTex[0], 0);
    renderer().LensFlare = false;
    Frame();
    EXPECT_EQ(ReadTexture(renderer().copyTex, 0), copy);
    EXPECT_EQ(ReadTexture(renderer().blurTex[0], 0), blur);

    // The counterpart: with the flare on, the same textures must lose the marker. Without this
    // half, the test would also pass if the passes never drew at all.
    renderer().LensFlare = true;
    Frame();
    EXPECT_NE(ReadTexture(renderer().copyTex, 0), copy);
    EXPECT_NE(ReadTexture(renderer().blurTex[0], 0), blur);
}

// Nothing draws into the shadow target, so it is cleared once, when made,
// and lights every surface in every frame after.
TEST_F(FramePixels, TheShadowTargetHoldsTheFarPlaneFrameAfterFrame)
{
    Box("Box", ZVector3(), ZVector4(1.0f, 1.0f, 1.0f, 1.0f));
    Lamp(ZVector3(0.0f, 0.0f, 3.0f), 1.5f);
    for (int frame = 0; frame < 3; ++frame)
    {
        Frame();
    }
    const graphics& r = renderer();
    std::vector<float> depth(static_cast<size_t>(r.shadowWidth) * static_cast<size_t>(r.shadowHeight));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTextureImage(r.shadowMap, 0, GL_DEPTH_COMPONENT, GL_FLOAT, static_cast<GLsizei>(depth.size() * sizeof(float)),
                      depth.data());
    // The far plane is exactly 1.0, so every texel is compared without a tolerance; a single
    // nearer value makes the count fall short.
    EXPECT_EQ(std::count(depth.begin(), depth.end(), 1.0f), static_cast<std::ptrdiff_t>(depth.size()));
}

TEST_F(FramePixels, HiddenObjectsAreAbsent)
{
    scene->Model(cCubeModel, CubeGeometry());
    renderer().GlowThreshold = 1000.0f;
    // The two cubes stand at mirrored places, so columns 18 and 6 of a 24 pixel wide window see
    // one each, and only the active state tells them apart.
    ModelObject("Shown", cCubeModel, ZVector3(1.2f, 0.0f, 0.0f), ZVector4(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
    MaterialComponent* const hidden =
        ModelObject("Hidden", cCubeModel, ZVector3(-1.2f, 0.0f, 0.0f), ZVector4(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
    // GetActiveState gives a reference, so assigning through it switches the object off.
    hidden->owner->GetActiveState() = 0;
    Lamp(ZVector3(0.0f, 0.0f, 3.0f), 1.5f);
    const std::vector<uint8_t> pixels = Frame();
    const int y = renderer().height / 2;
    const int shown = Sum(At(pixels, renderer().width * 3 / 4, y));
    const int absent = Sum(At(pixels, renderer().width / 4, y));
    EXPECT_GT(shown, 150);
    EXPECT_LT(absent, 10);
}

TEST_F(FramePixels, TransparentQuadsBlendFarthestFirst)
{
    scene->Model(cQuadModel, PlaneGeometry());
    // The near one is made first: the order comes from the distances.
    ModelObject("Near", cQuadModel, ZVector3(0.0f, 0.0f, 1.0f), ZVector4(1.0f, 0.0f, 0.0f, 0.5f), 4.0f);
    // From the camera at z 3 this quad is 3 away and the near one 2, so it has to be drawn first
    // although it was made second.
    ModelObject("Far", cQuadModel, ZVector3(0.0f, 0.0f, 0.0f), ZVector4(0.0f, 1.0f, 0.0f, 0.5f), 4.0f);
    const std::vector<uint8_t> pixels = Frame();
    ASSERT_EQ(renderer().frameRecord.transparents.size(), 2u);
    EXPECT_EQ(renderer().frameRecord.transparents[0]->GetName(), "Far");
    const uint8_t* const centre = At(pixels, renderer().width / 2, renderer().height / 2);
    // Far green under near red: red one half, green one quarter.
    EXPECT_GT(centre[0], centre[1] + 20);
    EXPECT_GT(centre[1], 20);
    // Blending is switched on for the transparent objects and must be off again when the frame
    // ends, or it would affect later drawing.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
}

TEST_F(FramePixels, ADebugLineBehindACubeIsHiddenWhenTheRenderSizeIsNotTheWindowSize)
{
    // The scene is drawn at half the window's size in each direction while the line goes into the
    // picture at window size, so the cube's depth must hide it across two different sizes.
    renderer().ChangeResolution(12, 8);
    renderer().GlowThreshold = 1000.0f;
    Box("Box", ZVector3(), ZVector4(0.2f, 0.2f, 0.8f, 1.0f));
    Lamp(ZVector3(0.0f, 0.0f, 3.0f), 1.0f);
    // The line runs at z -3, behind the cube's back face at z -1, and reaches far past the cube on
    // both sides.
    renderer().AddLines({ LineSegment(ZVector3(-10.0f, 0.0f, -3.0f), ZVector3(10.0f, 0.0f, -3.0f)) },
                        ZMatrix4::cIdentity, ZVector4(0.0f, 255.0f, 0.0f, 255.0f));
    const std::vector<uint8_t> pixels = Frame();
    const auto greenest = [&pixels](int x)
    {
        int best = 0;
        for (int y = 0; y < renderer().height; ++y)
        {
            const uint8_t* const pixel = At(pixels, x, y);
            // Measures how far green exceeds the stronger of red and blue, so grey and blue pixels
            // do not count. The cube's hue, with blue 0.8 over green 0.2, gives a negative value
            // and best stays 0.
            best = std::max(best, pixel[1] - std::max<int>(pixel[0], pixel[2]));
        }
        return best;
    };
    EXPECT_GT(greenest(1), 80) << "beside the cube the line shows";
    EXPECT_LT(greenest(renderer().width / 2), 10) << "behind the cube it is hidden";
}

// The game build's loading phase: the overlay alone, into the window at the
// window size, until the last queued model leaves; that frame switches to
// 1600 by 900 and draws the scene.
TEST_F(FramePixels, TheLoadQueueKeepsTheGameBuildAtItsOverlayUntilTheLastModelLeaves)
{
    const RunTree tree;
    const fs::path folder = tree.root / "Sandtable" / "assets" / "Scenes";
    fs::create_directories(folder);
    // The unnamed stream closes at the end of the statement, so the file is complete before
    // LoadModels looks for it.
    std::ofstream(folder / "a.Brimwick") << StaticPairJson();
    std::ofstream(folder / "b.Brimwick") << StaticPairJson();
    // The text breaks off inside an array, so this model is refused; it must still leave the
    // queue, or loading would never end.
    std::ofstream(folder / "c.Brimwick") << "{\"Meshes\": [";
    const ErrorCapture errors;
    // This only queues the three files; the frames below take them off.
    renderer().LoadModels();
    ASSERT_EQ(renderer().pendingScenes.size(), 3u);
    renderer().assetsLoading = true;
    scene->Object("Ship", ZVector3());
    scene->Mesh(scene->Object("Hull", ZVector3()), 0);

    int frames = 0;
    // The limit of 50 frames turns a queue that never empties into a failed check instead of an
    // endless loop.
    while (renderer().assetsLoading && frames < 50)
    {
        const FrameRecord& record = scene->Frame();
        ++frames;
        // The flag is read again after the frame, because the frame that ends loading already
        // draws the scene and must not be held to the overlay's rules.
        if (renderer().assetsLoading)
        {
            EXPECT_FALSE(record.scene) << "frame " << frames;
            // Starts at -1 so that a query that wrote nothing is not taken for framebuffer 0, the
            // window.
            GLint frameBuffer = -1;
            GLint viewport[4] = {};
            glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &frameBuffer);
            glGetIntegerv(GL_VIEWPORT, viewport);
            EXPECT_EQ(frameBuffer, 0);
            EXPECT_EQ(viewport[2], renderer().width);
            EXPECT_EQ(viewport[3], renderer().height);
        }
    }
    ASSERT_FALSE(renderer().assetsLoading);
    EXPECT_TRUE(renderer().pendingScenes.empty());
    // Each model leaves in a frame of its own, the refused one too.
    EXPECT_GE(frames, 3);
    const FrameRecord& last = renderer().frameRecord;
    EXPECT_TRUE(last.scene);
    // Only Hull was given a mesh, so Ship does not appear in the record.
    ASSERT_EQ(last.meshes.size(), 1u);
    EXPECT_EQ(last.meshes[0].object->GetName(), "Hull");
    EXPECT_EQ(renderWidth, 1600);
    EXPECT_EQ(renderHeight, 900);
    GLint width = 0;
    // The size is asked of the texture itself, which shows that the targets were really made again
    // and not just the numbers changed.
    glGetTextureLevelParameteriv(renderer().hdrColorTex, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 1600);
    renderer().ChangeResolution(24, 16);
    // The loaded models outlive the test in the shared renderer, so each one's buffers are
    // released before the map that holds them is cleared.
    for (std::pair<const unsigned, SceneFBX>& model : renderer().scenes)
    {
        model.second.CleanUp();
        model.second.DeleteBonesBuffer();
    }
    renderer().scenes.clear();
    renderer().sceneNames.clear();
}

TEST_F(FramePixels, AnEmptyModelFolderEndsLoadingInTheFirstFrame)
{
    const RunTree tree;
    renderer().LoadModels();
    renderer().assetsLoading = true;
    // With nothing queued there is no overlay frame at all: the very first frame switches the size
    // and draws the scene.
    EXPECT_TRUE(scene->Frame().scene);
    EXPECT_FALSE(renderer().assetsLoading);
    EXPECT_EQ(renderWidth, 1600);
    renderer().ChangeResolution(24, 16);
}

// Tests that need no full-size picture end loading at a small render size.
TEST_F(FramePixels, LoadingEndsAtTheRenderSizeAskedFor)
{
    const RunTree tree;
    renderer().LoadModels();
    renderer().assetsLoading = true;
    renderer().loadedWidth = 48;
    renderer().loadedHeight = 27;
    EXPECT_TRUE(scene->Frame().scene);
    // The usual size goes back as soon as the frame is done, since other tests expect loading to
    // end at 1600 by 900.
    renderer().loadedWidth = 1600;
    renderer().loadedHeight = 900;
    EXPECT_EQ(renderWidth, 48);
    EXPECT_EQ(renderHeight, 27);
    GLint width = 0;
    glGetTextureLevelParameteriv(renderer().colorTex, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 48);
    renderer().ChangeResolution(24, 16);
}

} // namespace

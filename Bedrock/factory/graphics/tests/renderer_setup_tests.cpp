// The renderer's set-up and its render targets, at a tiny size.
#include "GraphicsTestSupport.h"

#include "factory/graphics/GLError.h"
#include "factory/graphics/Graphics.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{

// Checks what the driver reports about the renderer's targets after set-up, clearing, changing the
// resolution and resizing the window, and how GL errors are printed. Targets lists the attachments
// from the renderer's current handles, and ExpectTargets compares each with the driver's answer.
// The tests share one renderer, so those that change a size end at the 40 x 30 window and 24 x 16
// render size that the others expect. Handles must be read again after a size change, because the
// targets may have been replaced.
class RendererSetUp : public ::testing::Test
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

// One attachment of one frame buffer with the texture expected there. The size follows the window
// if windowSized is set and the render size otherwise.
struct Target
{
    const char* name;
    uint32_t    frameBuffer;
    GLenum      attachment;
    uint32_t    texture;
    GLenum      format;
    bool        windowSized;
    // The post-processing chain's own: half the render size, rounded up.
    bool        reduced = false;
};

// The table copies handles at the moment of the call, so it must be built again after a resize; an
// older copy may name deleted objects.
std::vector<Target> Targets(const graphics& r)
{
    // Some textures appear twice on purpose. The gBuffer and the hdr buffer share one depth
    // texture, and the bloom buffers write pairwise into the same textures as the blur buffers.
    return {
        { "gBuffer colour 0", r.gBufferFBO, GL_COLOR_ATTACHMENT0, r.colorTex, GL_RGBA16F, false },
        { "gBuffer colour 1", r.gBufferFBO, GL_COLOR_ATTACHMENT1, r.posTex, GL_RGB32F, false },
        { "gBuffer colour 2", r.gBufferFBO, GL_COLOR_ATTACHMENT2, r.nrmTex, GL_RGB16F, false },
        { "gBuffer colour 3", r.gBufferFBO, GL_COLOR_ATTACHMENT3, r.shadowCoordsTex, GL_RGBA32F, false },
        { "gBuffer colour 4", r.gBufferFBO, GL_COLOR_ATTACHMENT4, r.aoMetRoTex, GL_RGB16F, false },
        { "gBuffer colour 5", r.gBufferFBO, GL_COLOR_ATTACHMENT5, r.gBufferTex5, GL_RGB16F, false },
        { "gBuffer depth", r.gBufferFBO, GL_DEPTH_ATTACHMENT, r.depthTex, GL_DEPTH_COMPONENT24, false },
        { "flare", r.flareFBO, GL_COLOR_ATTACHMENT0, r.flareTex, GL_RGBA16F, false, true },
        { "hdr colour 0", r.hdrFBO, GL_COLOR_ATTACHMENT0, r.hdrColorTex, GL_RGBA16F, false },
        { "hdr colour 1", r.hdrFBO, GL_COLOR_ATTACHMENT1, r.brightTex, GL_RGBA16F, false },
        { "hdr depth", r.hdrFBO, GL_DEPTH_ATTACHMENT, r.depthTex, GL_DEPTH_COMPONENT24, false },
        { "copy", r.copyFBO, GL_COLOR_ATTACHMENT0, r.copyTex, GL_RGBA16F, false, true },
        { "blur 0", r.blurFBO[0], GL_COLOR_ATTACHMENT0, r.blurTex[0], GL_RGB16F, false, true },
        { "blur 1", r.blurFBO[1], GL_COLOR_ATTACHMENT0, r.blurTex[1], GL_RGB16F, false, true },
        { "blur2 0", r.blur2FBO[0], GL_COLOR_ATTACHMENT0, r.blur2Tex[0], GL_RGB16F, false, true },
        { "blur2 1", r.blur2FBO[1], GL_COLOR_ATTACHMENT0, r.blur2Tex[1], GL_RGB16F, false, true },
        { "bloom 0 colour 0", r.bloomFBO[0], GL_COLOR_ATTACHMENT0, r.blurTex[0], GL_RGB16F, false, true },
        { "bloom 0 colour 1", r.bloomFBO[0], GL_COLOR_ATTACHMENT1, r.blur2Tex[0], GL_RGB16F, false, true },
        { "bloom 1 colour 0", r.bloomFBO[1], GL_COLOR_ATTACHMENT0, r.blurTex[1], GL_RGB16F, false, true },
        { "bloom 1 colour 1", r.bloomFBO[1], GL_COLOR_ATTACHMENT1, r.blur2Tex[1], GL_RGB16F, false, true },
        { "composite", r.compositeFBO, GL_COLOR_ATTACHMENT0, r.compositeTex, GL_RGBA8, false },
        { "mask", r.maskFBO, GL_COLOR_ATTACHMENT0, r.maskTex, GL_RGBA8, true },
    };
}

// Reads from level 0 by name, without disturbing the bound texture. If the query fails the result
// stays 0, which matches no expected size or format.
GLint TextureLevel(uint32_t texture, GLenum parameter)
{
    GLint value = 0;
    glGetTextureLevelParameteriv(texture, 0, parameter, &value);
    return value;
}

// The expected render size is passed in rather than read from the globals, so a wrong global
// cannot confirm itself. Window-sized targets are compared with the renderer's own width and
// height.
void ExpectTargets(const graphics& renderer, int renderW, int renderH)
{
    for (const Target& target : Targets(renderer))
    {
        SCOPED_TRACE(target.name);
        // Name 0 would mean the window's own frame buffer, and the queries below would answer for
        // that. A failed ASSERT leaves only this function; the calling test goes on.
        ASSERT_NE(target.frameBuffer, 0u);
        ASSERT_NE(target.texture, 0u);
        EXPECT_EQ(glCheckNamedFramebufferStatus(target.frameBuffer, GL_DRAW_FRAMEBUFFER),
                  static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        GLint attached = 0;
        glGetNamedFramebufferAttachmentParameteriv(target.frameBuffer, target.attachment,
                                                   GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &attached);
        EXPECT_EQ(static_cast<uint32_t>(attached), target.texture);
        EXPECT_EQ(TextureLevel(target.texture, GL_TEXTURE_INTERNAL_FORMAT), static_cast<GLint>(target.format));
        // Adding divisor - 1 before dividing rounds up: 24 becomes (24 + 1) / 2 = 12 and an odd 25
        // becomes 13. Divisor 1 leaves the size as it is, which is also the case for reduced
        // targets when halfSizeBloom is off.
        const int divisor = target.reduced && renderer.halfSizeBloom ? 2 : 1;
        EXPECT_EQ(TextureLevel(target.texture, GL_TEXTURE_WIDTH),
                  target.windowSized ? renderer.width : (renderW + divisor - 1) / divisor);
        EXPECT_EQ(TextureLevel(target.texture, GL_TEXTURE_HEIGHT),
                  target.windowSized ? renderer.height : (renderH + divisor - 1) / divisor);
    }
}

// Sorted and without duplicates, so two sets can be compared directly and searched with
// binary_search. Shared textures such as the depth texture would otherwise count twice.
std::vector<uint32_t> TargetNames(const graphics& renderer)
{
    std::vector<uint32_t> textures;
    for (const Target& target : Targets(renderer))
    {
        textures.push_back(target.texture);
    }
    std::sort(textures.begin(), textures.end());
    textures.erase(std::unique(textures.begin(), textures.end()), textures.end());
    return textures;
}

// The same for frame buffers, where the repeats come from several attachments: the gBuffer alone
// fills seven rows.
std::vector<uint32_t> FrameBufferNames(const graphics& renderer)
{
    std::vector<uint32_t> frameBuffers;
    for (const Target& target : Targets(renderer))
    {
        frameBuffers.push_back(target.frameBuffer);
    }
    std::sort(frameBuffers.begin(), frameBuffers.end());
    frameBuffers.erase(std::unique(frameBuffers.begin(), frameBuffers.end()), frameBuffers.end());
    return frameBuffers;
}

TEST_F(RendererSetUp, MakesEveryTargetCompleteInItsFormatAndSize)
{
    // The test's run tree holds no content folders: only the line that says so.
    EXPECT_EQ(setUpErrors.rfind("No assets/primitives/, assets/Scenes/, assets/Fonts/ in ", 0), 0u) << setUpErrors;
    EXPECT_EQ(std::count(setUpErrors.begin(), setUpErrors.end(), '\n'), 1) << setUpErrors;
    {
        // The inner block ends the capture as soon as the check is done. Empty text means the
        // set-up left no GL error pending.
        const ErrorCapture errors;
        CHECK_GL_ERROR();
        EXPECT_EQ(errors.Text(), "");
    }
    EXPECT_EQ(renderer.contexts.size(), 1u);
    EXPECT_EQ(renderer.windows.size(), 1u);
    EXPECT_EQ(renderer.deviceContexts.front(), renderer.windows.front());
    EXPECT_EQ(renderer.width, 40);
    EXPECT_EQ(renderer.height, 30);
    // The render size differs from the window's 40 x 30, so a target sized from the wrong pair
    // fails.
    ExpectTargets(renderer, 24, 16);

    // Starting at -1 shows that the query wrote the answer, because GL_NONE is 0 and a zero start
    // would pass by itself.
    GLint type = -1;
    glGetNamedFramebufferAttachmentParameteriv(renderer.gBufferFBO, GL_COLOR_ATTACHMENT6,
                                               GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    EXPECT_EQ(type, GL_NONE);
    EXPECT_EQ(renderer.gBufferTex6, 0u);

    EXPECT_EQ(glCheckNamedFramebufferStatus(renderer.shadowFBO, GL_DRAW_FRAMEBUFFER),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    GLint shadow = 0;
    glGetNamedFramebufferAttachmentParameteriv(renderer.shadowFBO, GL_DEPTH_ATTACHMENT,
                                               GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &shadow);
    EXPECT_EQ(static_cast<uint32_t>(shadow), renderer.shadowMap);
    // The shadow map has its own size, tied to neither the window nor the render size.
    EXPECT_EQ(TextureLevel(renderer.shadowMap, GL_TEXTURE_WIDTH), 16);
    EXPECT_EQ(TextureLevel(renderer.shadowMap, GL_TEXTURE_HEIGHT), 8);

    EXPECT_NE(renderer.skyboxTex, 0u);
    EXPECT_NE(renderer.lightUBO, 0u);
    EXPECT_NE(renderer.quadVAO, 0u);
    EXPECT_EQ(renderer.programs.size(), 21u);
    EXPECT_EQ(renderer.lights.size(), 1000u);
    EXPECT_EQ(renderer.transparentList.size(), 500u);
    // The list has its full length from the start, and an entry without an object is an empty one,
    // so the length does not tell how many are in use.
    EXPECT_EQ(renderer.transparentList.back().object, nullptr);
    GLint depthFunction = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
    // GL_LEQUAL lets a fragment through at the depth already stored, which GL's default GL_LESS
    // would reject.
    EXPECT_EQ(depthFunction, GL_LEQUAL);
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(RendererSetUp, EachGeometryAttachmentKeepsItsOwnClearValue)
{
    struct Clear
    {
        uint32_t texture;
        GLenum   format;
        int      components;
        float    value[4];
    };
    // Values a half float holds exactly, and for the 32-bit targets values
    // only a full float holds.
    const Clear clears[6] = {
        { renderer.colorTex, GL_RGBA, 4, { 0.5f, 0.25f, 2.0f, 1.0f } },
        { renderer.posTex, GL_RGB, 3, { 1.0000001f, -123456.7f, 3.14159274f, 0.0f } },
        { renderer.nrmTex, GL_RGB, 3, { 0.125f, -1.5f, 4.0f, 0.0f } },
        { renderer.shadowCoordsTex, GL_RGBA, 4, { 0.1f, 0.2f, 0.3f, 16777215.0f } },
        { renderer.aoMetRoTex, GL_RGB, 3, { 1.0f, 0.75f, 0.5f, 0.0f } },
        { renderer.gBufferTex5, GL_RGB, 3, { 0.0625f, 8.0f, -2.0f, 0.0f } },
    };
    const GLenum buffers[7] = { GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2,
                                GL_COLOR_ATTACHMENT3, GL_COLOR_ATTACHMENT4, GL_COLOR_ATTACHMENT5,
                                GL_COLOR_ATTACHMENT6 };
    // A clear reaches only enabled draw buffers, so they are set here instead of relying on what
    // an earlier pass left. Naming attachment 6 is allowed although nothing is attached there;
    // writes to it are dropped.
    glNamedFramebufferDrawBuffers(renderer.gBufferFBO, 7, buffers);
    for (int i = 0; i < 6; ++i)
    {
        // The index picks a draw buffer and not an attachment. Both agree here only because the
        // list above is in attachment order.
        glClearNamedFramebufferfv(renderer.gBufferFBO, GL_COLOR, i, clears[i].value);
    }
    const float depth = 0.25f;
    glClearNamedFramebufferfv(renderer.gBufferFBO, GL_DEPTH, 0, &depth);

    const size_t pixelCount = static_cast<size_t>(renderWidth) * renderHeight;
    // With alignment 1 rows follow each other without padding, so width * height * components
    // floats are exactly what the read returns.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        // At 24 x 16 there are 384 pixels, so a three-component target gives 1152 floats.
        std::vector<float> pixels(pixelCount * clears[i].components);
        glGetTextureImage(clears[i].texture, 0, clears[i].format, GL_FLOAT,
                          static_cast<GLsizei>(pixels.size() * sizeof(float)), pixels.data());
        for (size_t p = 0; p < pixels.size(); ++p)
        {
            // Bit for bit: posTex must keep every bit of a 32-bit float.
            ASSERT_EQ(std::memcmp(&pixels[p], &clears[i].value[p % clears[i].components], sizeof(float)), 0)
                << "component " << p << ": " << pixels[p];
        }
    }
    std::vector<float> depths(pixelCount);
    glGetTextureImage(renderer.depthTex, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                      static_cast<GLsizei>(depths.size() * sizeof(float)), depths.data());
    for (const float value : depths)
    {
        // Depth is stored as a 24-bit fraction of 2^24 - 1, which cannot hold 0.25 exactly, so
        // this needs a tolerance where the colours do not.
        ASSERT_NEAR(value, 0.25f, 1e-6f);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(RendererSetUp, ChangeResolutionResizesEveryTargetButTheMask)
{
    // The render size grows far beyond the window while the window stays at 40 x 30. With
    // half-size bloom on, the reduced targets become 640 x 360.
    renderer.ChangeResolution(1280, 720);
    EXPECT_EQ(renderWidth, 1280);
    EXPECT_EQ(renderHeight, 720);
    EXPECT_EQ(renderer.width, 40);
    EXPECT_EQ(renderer.height, 30);
    ExpectTargets(renderer, 1280, 720);
    // Going back checks shrinking as well and leaves the shared renderer at the size the other
    // tests assume.
    renderer.ChangeResolution(24, 16);
    ExpectTargets(renderer, 24, 16);
}

TEST_F(RendererSetUp, TwoResizesLeaveOnlyTheLastSetAllocated)
{
    const std::vector<uint32_t> firstTextures = TargetNames(renderer);
    const std::vector<uint32_t> firstFrameBuffers = FrameBufferNames(renderer);
    // A detour through 44 x 34 is needed, since asking for the size already in force rebuilds
    // nothing. The second call returns to the starting size and gives two replaced sets to look
    // for.
    renderer.Resize(44, 34);
    renderer.Resize(40, 30);
    ExpectTargets(renderer, 24, 16);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The viewport follows the window size and not the render size.
    EXPECT_EQ(viewport[2], 40);
    EXPECT_EQ(viewport[3], 30);
    const std::vector<uint32_t> lastTextures = TargetNames(renderer);
    const std::vector<uint32_t> lastFrameBuffers = FrameBufferNames(renderer);
    for (const uint32_t name : firstTextures)
    {
        // GL may hand a deleted name out again, so an old name that is also in the last set is
        // alive for good reason. Only names that are gone from it must be deleted.
        if (!std::binary_search(lastTextures.begin(), lastTextures.end(), name))
        {
            EXPECT_FALSE(glIsTexture(name)) << "texture " << name;
        }
    }
    for (const uint32_t name : firstFrameBuffers)
    {
        if (!std::binary_search(lastFrameBuffers.begin(), lastFrameBuffers.end(), name))
        {
            EXPECT_FALSE(glIsFramebuffer(name)) << "frame buffer " << name;
        }
    }
}

TEST_F(RendererSetUp, SidesOfZeroOrLessAndTheSizesInForceChangeNothing)
{
    const std::vector<uint32_t> textures = TargetNames(renderer);
    // The build counter goes with the names: a needless rebuild could get the same names back from
    // the driver and look unchanged.
    const unsigned builds = renderer.frameBufferBuilds;
    // Zero and negative sides appear alone and together, so a check of only one side, or only for
    // zero, fails a row.
    const int sides[][2] = { { 0, 10 }, { 10, 0 }, { -1, -1 }, { 10, -3 } };
    for (const auto& side : sides)
    {
        SCOPED_TRACE(testing::Message() << side[0] << "x" << side[1]);
        renderer.Resize(side[0], side[1]);
        renderer.ChangeResolution(side[0], side[1]);
        EXPECT_EQ(TargetNames(renderer), textures);
        EXPECT_EQ(renderer.width, 40);
        EXPECT_EQ(renderer.height, 30);
        EXPECT_EQ(renderWidth, 24);
        EXPECT_EQ(renderHeight, 16);
    }
    // Sizes that are valid but already in force must also return early, without a rebuild.
    renderer.Resize(40, 30);
    renderer.ChangeResolution(24, 16);
    EXPECT_EQ(TargetNames(renderer), textures);
    EXPECT_EQ(renderer.frameBufferBuilds, builds);
}

TEST_F(RendererSetUp, EachPendingErrorPrintsOneLineThenNone)
{
    // The name is the GL constant without its GL_ prefix, which is added when the text is
    // compared. The cause is a plain function pointer, so the lambdas below cannot capture
    // anything.
    struct Case
    {
        const char* name;
        void (*cause)();
    };
    // Each call is invalid by the GL standard for one reason: an unknown capability, a negative
    // size, and a vertex array name that was not generated. GL ignores a command that fails this
    // way, so only the error flag changes.
    const Case cases[] = {
        { "INVALID_ENUM", []() { glEnable(0xFFFF); } },
        { "INVALID_VALUE", []() { glViewport(0, 0, -1, -1); } },
        { "INVALID_OPERATION", []() { glBindVertexArray(0xFFFFFF); } },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        test.cause();
        {
            const ErrorCapture errors;
            // The place is passed by hand, so the expected line does not depend on where this test
            // stands in the file.
            CheckGLError("probe/caller.cpp", 42);
            EXPECT_EQ(errors.Text(), std::string("GL_") + test.name + " - probe/caller.cpp:42\n");
        }
        const ErrorCapture errors;
        // Reading an error clears its flag. A second check that still printed would mean the first
        // left one behind, and it would then be blamed on later code.
        CHECK_GL_ERROR();
        EXPECT_EQ(errors.Text(), "");
    }
    glViewport(0, 0, renderer.width, renderer.height);
}

} // namespace

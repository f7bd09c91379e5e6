#include "factory/graphics/Graphics.h"

#include "factory/graphics/GLError.h"

#include <GL/glew.h>

namespace
{

void ActivateUnit(int unit)
{
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
}

// One level of immutable storage, sampled nearest.
void MakeStorage(uint32_t& texture, GLenum format, int width, int height)
{
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexStorage2D(GL_TEXTURE_2D, 1, format, width, height);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
}

// A plain half-float RGB image, sampled linear and clamped: the blur targets.
void MakeBlurImage(uint32_t& texture, int width, int height)
{
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB16F, width, height, 0, GL_RGB, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Attach(GLenum attachment, uint32_t texture)
{
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
}

void MakeFrameBuffer(uint32_t& frameBuffer)
{
    glGenFramebuffers(1, &frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameBuffer);
}

void Delete(uint32_t& frameBuffer, uint32_t& texture)
{
    glDeleteFramebuffers(1, &frameBuffer);
    glDeleteTextures(1, &texture);
    frameBuffer = 0;
    texture = 0;
}

} // namespace

void graphics::CreateFrameBuffers()
{
    ++frameBufferBuilds;
    const int w = renderWidth;
    const int h = renderHeight;
    // The post-processing chain's own targets, at half size unless drawn
    // at the render size.
    const int reducedW = halfSizeBloom ? (w + 1) / 2 : w;
    const int reducedH = halfSizeBloom ? (h + 1) / 2 : h;
    ActivateUnit(gBufferUnit);
    MakeStorage(colorTex, GL_RGBA16F, w, h);
    MakeStorage(aoMetRoTex, GL_RGB16F, w, h);
    MakeStorage(gBufferTex5, GL_RGB16F, w, h);
    MakeStorage(flareTex, GL_RGBA16F, reducedW, reducedH);
    ActivateUnit(gBufferUnit + 1);
    MakeStorage(posTex, GL_RGB32F, w, h);
    ActivateUnit(gBufferUnit + 2);
    MakeStorage(nrmTex, GL_RGB16F, w, h);
    ActivateUnit(gBufferUnit + 3);
    MakeStorage(depthTex, GL_DEPTH_COMPONENT24, w, h);
    ActivateUnit(7);
    MakeStorage(shadowCoordsTex, GL_RGBA32F, w, h);

    MakeFrameBuffer(gBufferFBO);
    Attach(GL_COLOR_ATTACHMENT0, colorTex);
    Attach(GL_COLOR_ATTACHMENT1, posTex);
    Attach(GL_COLOR_ATTACHMENT2, nrmTex);
    Attach(GL_COLOR_ATTACHMENT3, shadowCoordsTex);
    Attach(GL_COLOR_ATTACHMENT4, aoMetRoTex);
    Attach(GL_COLOR_ATTACHMENT5, gBufferTex5);
    Attach(GL_COLOR_ATTACHMENT6, gBufferTex6);
    Attach(GL_DEPTH_ATTACHMENT, depthTex);
    MakeFrameBuffer(flareFBO);
    Attach(GL_COLOR_ATTACHMENT0, flareTex);
    // The composite samples it even while the ghosts are off; the spare
    // G-buffer target is never drawn into and reads as zero.
    const float zero[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
    glClearTexImage(flareTex, 0, GL_RGBA, GL_FLOAT, zero);
    glClearTexImage(gBufferTex5, 0, GL_RGBA, GL_FLOAT, zero);
    CHECK_GL_ERROR();
    ActivateUnit(hdrUnit);
    CHECK_GL_ERROR();

    MakeStorage(hdrColorTex, GL_RGBA16F, w, h);
    ActivateUnit(brightUnit);
    MakeStorage(brightTex, GL_RGBA16F, w, h);
    MakeFrameBuffer(hdrFBO);
    Attach(GL_COLOR_ATTACHMENT0, hdrColorTex);
    Attach(GL_COLOR_ATTACHMENT1, brightTex);
    Attach(GL_DEPTH_ATTACHMENT, depthTex);

    MakeStorage(copyTex, GL_RGBA16F, reducedW, reducedH);
    MakeFrameBuffer(copyFBO);
    Attach(GL_COLOR_ATTACHMENT0, copyTex);

    uint32_t* const frameBufferSets[2] = { blurFBO, blur2FBO };
    uint32_t* const textureSets[2] = { blurTex, blur2Tex };
    for (int set = 0; set < 2; ++set)
    {
        glGenFramebuffers(2, frameBufferSets[set]);
        for (int i = 0; i < 2; ++i)
        {
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameBufferSets[set][i]);
            ActivateUnit(blurUnit + 1 + i);
            MakeBlurImage(textureSets[set][i], reducedW, reducedH);
            Attach(GL_COLOR_ATTACHMENT0, textureSets[set][i]);
        }
    }

    glGenFramebuffers(2, bloomFBO);
    for (int i = 0; i < 2; ++i)
    {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, bloomFBO[i]);
        Attach(GL_COLOR_ATTACHMENT0, blurTex[i]);
        Attach(GL_COLOR_ATTACHMENT1, blur2Tex[i]);
        const GLenum both[2] = { GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1 };
        glDrawBuffers(2, both);
    }
    glGenSamplers(1, &bloomSampler);
    glSamplerParameteri(bloomSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(bloomSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(bloomSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(bloomSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    ActivateUnit(gBufferUnit);
    MakeStorage(compositeTex, GL_RGBA8, w, h);
    MakeFrameBuffer(compositeFBO);
    Attach(GL_COLOR_ATTACHMENT0, compositeTex);

    // The 2D pass's mask covers the window, not the render size.
    MakeStorage(maskTex, GL_RGBA8, width > 0 ? width : 1, height > 0 ? height : 1);
    MakeFrameBuffer(maskFBO);
    Attach(GL_COLOR_ATTACHMENT0, maskTex);

    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    ActivateUnit(0);
}

void graphics::CleanUp()
{
    if (!HasContext())
    {
        return;
    }
    const uint32_t gBufferTextures[7] = { colorTex, posTex, nrmTex, shadowCoordsTex, aoMetRoTex, gBufferTex5, depthTex };
    glDeleteTextures(7, gBufferTextures);
    colorTex = posTex = nrmTex = shadowCoordsTex = aoMetRoTex = gBufferTex5 = depthTex = 0;
    glDeleteFramebuffers(1, &gBufferFBO);
    gBufferFBO = 0;
    Delete(flareFBO, flareTex);
    Delete(copyFBO, copyTex);
    Delete(hdrFBO, hdrColorTex);
    glDeleteTextures(1, &brightTex);
    brightTex = 0;
    Delete(compositeFBO, compositeTex);
    Delete(maskFBO, maskTex);
    for (int i = 0; i < 2; ++i)
    {
        Delete(blurFBO[i], blurTex[i]);
        Delete(blur2FBO[i], blur2Tex[i]);
    }
    glDeleteFramebuffers(2, bloomFBO);
    bloomFBO[0] = bloomFBO[1] = 0;
    glDeleteSamplers(1, &bloomSampler);
    bloomSampler = 0;
}

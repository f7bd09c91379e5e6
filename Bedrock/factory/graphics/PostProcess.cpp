#include "factory/graphics/Graphics.h"

#include <GL/glew.h>

namespace
{

// Passes of one blur: four a direction at the render size. At half size a
// pass's taps are twice as far apart in the picture, which blurs four times
// the variance, so one a direction reaches as far as the four did.
const int cFullSizeBlurPasses = 8;
const int cHalfSizeBlurPasses = 2;
// Texture units a post-processing pass binds at most.
const int cPassUnits = 4;

// Binds texture to name like SetTexture, read through sampler (0: the
// texture's own filtering).
void SetSampled(const Shader& program, const char* name, uint32_t texture, uint32_t sampler)
{
    const GLuint unit = static_cast<GLuint>(Shader::nextTextureUnit);
    program.SetTexture(name, texture);
    glBindSampler(unit, sampler);
}

// The full-screen quad, then the pass's units back to plain textures.
void DrawPass(const graphics& renderer)
{
    glBindVertexArray(renderer.quadVAO);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glBindSamplers(0, cPassUnits, nullptr);
    Shader::ResetTextureUnits();
}

}

// One blur: its two targets, its source and the sampler the first pass
// reads the source through (0: the source's own filtering).
class BlurChain
{
public:
    const uint32_t* frameBuffers;
    const uint32_t* textures;
    uint32_t        source;
    uint32_t        sourceSampler;
};

// Alternating passes, horizontal first; the result is in textures[0], the
// texture written last. With second, both blurs are drawn in the same
// passes into bloomFBO.
void graphics::Blur(const Shader& program, const BlurChain& chain, const BlurChain* second)
{
    bool horizontal = true;
    bool first = true;
    const int passes = halfSizeBloom ? cHalfSizeBlurPasses : cFullSizeBlurPasses;
    const uint32_t* const frameBuffers = second != nullptr ? bloomFBO : chain.frameBuffers;
    program.SetBool("paired", second != nullptr);
    for (int pass = 0; pass < passes; ++pass)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffers[horizontal ? 1 : 0]);
        program.SetBool("horizontal", horizontal);
        for (const BlurChain* blur : { &chain, second })
        {
            if (blur != nullptr)
            {
                SetSampled(program, blur == &chain ? "image" : "image2",
                           first ? blur->source : blur->textures[horizontal ? 0 : 1],
                           first ? blur->sourceSampler : 0);
            }
        }
        DrawPass(*this);
        horizontal = !horizontal;
        first = false;
    }
}

void graphics::PostProcess()
{
    if (!HasContext())
    {
        return;
    }
    // The bright pass, the blurs and the ghosts draw at half size; what
    // they read at another size is read filtered, so each texel averages
    // the full-size texels it covers.
    const int reducedWidth = halfSizeBloom ? (renderWidth + 1) / 2 : renderWidth;
    const int reducedHeight = halfSizeBloom ? (renderHeight + 1) / 2 : renderHeight;
    const uint32_t filtered = halfSizeBloom ? bloomSampler : 0;
    const Shader& blur = programs["blur"];

    // The bright pass and its blur feed the ghosts alone: switched off, the
    // ghosts last drawn stay in flareTex and neither is needed.
    glViewport(0, 0, reducedWidth, reducedHeight);
    if (LensFlare)
    {
        MarkPass("post: bright pass");
        const Shader& copy = programs["Copy"];
        copy.Use();
        glBindFramebuffer(GL_FRAMEBUFFER, copyFBO);
        copy.SetTexture("image", hdrColorTex);
        copy.SetFloat("FlareThreshold", FlareThreshold);
        DrawPass(*this);
    }

    const BlurChain flare{ blurFBO, blurTex, copyTex, filtered };
    const BlurChain glow{ blur2FBO, blur2Tex, brightTex, filtered };
    blur.Use();
    if (LensFlare && halfSizeBloom)
    {
        MarkPass("post: flare and glow blur");
        Blur(blur, flare, &glow);
    }
    else
    {
        if (LensFlare)
        {
            MarkPass("post: flare blur");
            Blur(blur, flare, nullptr);
        }
        MarkPass("post: glow blur");
        Blur(blur, glow, nullptr);
    }

    if (LensFlare)
    {
        MarkPass("post: ghosts");
        const Shader& ghost = programs["ghost"];
        glBindFramebuffer(GL_FRAMEBUFFER, flareFBO);
        ghost.Use();
        ghost.SetTexture("image", hdrColorTex);
        ghost.SetTexture("bright", blurTex[0]);
        ghost.SetInt("uGhosts", uGhosts);
        ghost.SetFloat("uGhostDispersal", uGhostDispersal);
        ghost.SetFloat("uHaloWidth", uHaloWidth);
        ghost.SetFloat("uDistortion", uDistortion);
        DrawPass(*this);
    }

    MarkPass("post: composite");
    const Shader& composite = programs["debug"];
    composite.Use();
    glViewport(0, 0, renderWidth, renderHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, compositeFBO);
    composite.SetTexture("image", hdrColorTex);
    composite.SetTexture("bright", blur2Tex[0]);
    SetSampled(composite, "uLensFlareTex", flareTex, filtered);
    composite.SetFloat("LensAlpha", LensAlpha);
    DrawPass(*this);

    MarkPass("post: FXAA");
    const Shader& fxaa = programs["fxaa"];
    fxaa.Use();
    glViewport(0, 0, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    fxaa.SetTexture("R_filterTexture", compositeTex);
    fxaa.SetVec3("R_inverseFilterTextureSize", inverseRenderSize.x, inverseRenderSize.y, inverseRenderSize.z);
    fxaa.SetFloat("R_fxaaSpanMax", R_fxaaSpanMax);
    fxaa.SetFloat("R_fxaaReduceMin", R_fxaaReduceMin);
    fxaa.SetFloat("R_fxaaReduceMul", R_fxaaReduceMul);
    DrawPass(*this);

    MarkPass("post: depth copy");
    // The scene's depth in the window hides debug lines behind geometry.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, hdrFBO);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, renderWidth, renderHeight, 0, 0, width, height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

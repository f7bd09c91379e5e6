#include "factory/graphics/Graphics.h"

#include <GL/glew.h>

namespace
{

const int cBlurPasses = 8;

// Eight alternating passes, horizontal first, from source; the result is in
// textures[0], the texture written last.
void Blur(const graphics& renderer, const Shader& program, const uint32_t frameBuffers[2],
                 const uint32_t textures[2], uint32_t source)
{
    bool horizontal = true;
    bool first = true;
    for (int pass = 0; pass < cBlurPasses; ++pass)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffers[horizontal ? 1 : 0]);
        program.SetBool("horizontal", horizontal);
        program.SetTexture("image", first ? source : textures[horizontal ? 0 : 1]);
        glBindVertexArray(renderer.quadVAO);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        Shader::ResetTextureUnits();
        horizontal = !horizontal;
        first = false;
    }
}

}

void graphics::PostProcess()
{
    if (!HasContext())
    {
        return;
    }
    glViewport(0, 0, renderWidth, renderHeight);

    MarkPass("post: bright pass");
    const Shader& copy = programs["Copy"];
    copy.Use();
    glBindFramebuffer(GL_FRAMEBUFFER, copyFBO);
    copy.SetTexture("image", hdrColorTex);
    copy.SetFloat("FlareThreshold", FlareThreshold);
    DrawQuad();
    Shader::ResetTextureUnits();

    const Shader& blur = programs["blur"];
    blur.Use();
    MarkPass("post: flare blur");
    Blur(*this, blur, blurFBO, blurTex, copyTex);
    MarkPass("post: glow blur");
    Blur(*this, blur, blur2FBO, blur2Tex, brightTex);

    // Switched off, the ghosts last drawn stay in flareTex.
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
        DrawQuad();
        Shader::ResetTextureUnits();
    }

    MarkPass("post: composite");
    const Shader& composite = programs["debug"];
    composite.Use();
    glViewport(0, 0, renderWidth, renderHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, compositeFBO);
    composite.SetTexture("image", hdrColorTex);
    composite.SetTexture("bright", blur2Tex[0]);
    composite.SetTexture("uLensFlareTex", flareTex);
    composite.SetFloat("LensAlpha", LensAlpha);
    DrawQuad();
    Shader::ResetTextureUnits();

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
    DrawQuad();
    Shader::ResetTextureUnits();

    MarkPass("post: depth copy");
    // The scene's depth in the window hides debug lines behind geometry.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, hdrFBO);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, renderWidth, renderHeight, 0, 0, width, height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

/*
 * Draws the sky mesh with the cube map under its own culling and depth settings, then restores the
 * previous ones, even when the mesh is not uploaded yet.
 */
#include "factory/graphics/Graphics.h"

#include <GL/glew.h>

void graphics::DrawSkybox()
{
    if (!HasContext())
    {
        return;
    }
    GLint cullMode = GL_BACK;
    GLint depthFunction = GL_LEQUAL;
    glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
    // The sky mesh is seen from inside.
    glCullFace(GL_FRONT);
    // Less-or-equal lets sky at exactly the cleared depth pass.
    glDepthFunc(GL_LEQUAL);
    const Shader& program = programs["skyBox"];
    program.Use();
    program.SetCubeMap("texCube", skyboxTex);
    program.SetFloat("glowThreshold", GlowThreshold);
    const SceneFBX& sky = scenes[0];
    if (sky.loadState.Load() == LoadState::Uploaded)
    {
        sky.Render(view, projection, MathLib::ZMatrix4::cIdentity, 0, program);
    }
    glCullFace(static_cast<GLenum>(cullMode));
    glDepthFunc(static_cast<GLenum>(depthFunction));
}

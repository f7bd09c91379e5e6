/*
 * Turns the frame's light components into records, shades the drawn pixels with them in one
 * full-screen quad, and draws meshes for lights marked visible. LightingPass calls GatherLights,
 * which fills the shared lights array and numLights before they are uploaded. DrawLightVolumes
 * walks the component list itself, so the record limit does not apply to it. Without a GL context
 * the gathering and the entries in frameRecord still happen, and the drawing is skipped.
 */
#include "factory/graphics/Graphics.h"

#include "factory/graphics/DrawBuffers.h"
#include "factory/graphics/components/LightComponent.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <GL/glew.h>

using MathLib::ZMatrix4;
using MathLib::ZVector4;

namespace
{

// The light's Transform when its object is active; null otherwise.
Transform* LitTransform(const LightComponent& light)
{
    if (light.owner == nullptr || light.owner->GetActiveState() == 0)
    {
        return nullptr;
    }
    return light.owner->GetComponent<Transform>();
}

}

void graphics::GatherLights()
{
    numLights = 0;
    for (const LightComponent* const light : frameLists.lights)
    {
        // Only lights that were accepted count towards the limit; inactive ones use no slot.
        if (numLights >= maxLights)
        {
            break;
        }
        Transform* const transform = LitTransform(*light);
        if (transform == nullptr)
        {
            continue;
        }
        const ZMatrix4 world = transform->ApplyTRS();
        const ZVector4 position = MathLib::Transform(world, ZVector4(0.0f, 0.0f, 0.0f, 1.0f));
        // Records are packed without gaps: if the second of three lights is inactive, the first
        // and third land in slots 0 and 1 and numLights ends at 2.
        LightRecord& record = lights[static_cast<size_t>(numLights)];
        record.lightType = light->m_lightType;
        record.diffuse = light->m_diffuseIntensity;
        record.position = position;
        record.lookAt = light->m_lookAt;
        // The component's angles are in degrees and the setters store radians, so 45 becomes about
        // 0.785.
        record.SetUmbra(light->umbra);
        record.SetPenumbra(light->penumbra);
        record.cs = light->m_cs;
        record.viewPosition = MathLib::Transform(view, position);
        // Points from the target back towards the light. When both points have w = 1 the
        // difference has w = 0, so the view's translation drops out and just its rotation acts.
        record.viewDirection = MathLib::Transform(view, position - light->m_lookAt);
        frameRecord.lights.push_back(record);
        ++numLights;
    }
}

void graphics::LightingPass()
{
    const bool gl = HasContext();
    if (gl)
    {
        glViewport(0, 0, renderWidth, renderHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, hdrFBO);
        SelectAttachments(2);
        glDisable(GL_DEPTH_TEST);
        // The quad is tested against the scene's depth, so that depth must not be overwritten
        // while it is drawn.
        glDepthMask(GL_FALSE);
    }
    GatherLights();
    if (!gl)
    {
        return;
    }
    const Shader& program = programs["deferredLight"];
    program.Use();
    // Tells the program how many records are current; slots past this number may still hold lights
    // from earlier frames.
    program.SetInt("numLights", numLights);
    // Without a light the block keeps what the last lit frame uploaded.
    if (numLights > 0)
    {
        program.SetUniformBlock("LightBlock", lights, lightUBO);
    }
    program.SetTexture("colorTex", colorTex);
    program.SetTexture("posTex", posTex);
    program.SetTexture("nrmTex", nrmTex);
    program.SetTexture("depthTex", depthTex);
    program.SetTexture("shadowMap", shadowMap);
    program.SetTexture("shadowCoords", shadowCoordsTex);
    program.SetTexture("aoMetRoTex", aoMetRoTex);
    program.SetCubeMap("texCube", skyboxTex);
    program.SetMat4("viewMat", view);
    program.SetFloat("glowThreshold", GlowThreshold);
    program.SetInt("lightPassDebug", 0);
    // Where nothing was drawn the pass writes black, nothing brighter: clear
    // to that and shade only the drawn pixels, the quad held at the far plane
    // and kept where the scene lies nearer. In open space most of the screen
    // is sky.
    const float black[4] = { 0.0f, 0.0f, 0.0f, 1.0f };
    glClearBufferfv(GL_COLOR, 0, black);
    glClearBufferfv(GL_COLOR, 1, black);
    GLint depthFunction = GL_LEQUAL;
    // The function in force is saved so that the pass can restore it after the quad.
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunction);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_GREATER);
    // Both ends at 1.0 give each quad fragment depth 1.0. Over a stored 0.4 the test 1.0 > 0.4
    // passes and the pixel is shaded; over a cleared 1.0 it fails and the pixel stays black.
    glDepthRange(1.0, 1.0);
    DrawQuad();
    glDepthRange(0.0, 1.0);
    glDepthFunc(static_cast<GLenum>(depthFunction));
    Shader::ResetTextureUnits();
    // Depth writes come back on here, since a closed mask would also block later depth clears.
    glDepthMask(GL_TRUE);
}

void graphics::DrawLightVolumes()
{
    const bool gl = HasContext();
    const Shader& program = programs["lightVol"];
    if (gl)
    {
        program.Use();
        program.SetMat4("projMat", projection);
    }
    for (const LightComponent* const light : frameLists.lights)
    {
        if (gl)
        {
            SelectAttachments(2);
        }
        Transform* const transform = light->m_makeVisible != 0 ? LitTransform(*light) : nullptr;
        // find leaves the map unchanged for an unknown id, where indexing would insert an empty
        // entry.
        const std::map<int, std::vector<PrimitiveMesh>>::const_iterator mesh =
            primitiveMeshes.find(light->volumeMeshId);
        if (transform == nullptr || mesh == primitiveMeshes.end() || mesh->second.empty())
        {
            continue;
        }
        // Recorded before the context check, so the list of volumes is the same with or without
        // GL.
        frameRecord.volumes.push_back(PrimitiveDraw{ light->owner, light->volumeMeshId });
        if (!gl)
        {
            continue;
        }
        const ZMatrix4 modelView = view * transform->ApplyTRS();
        program.SetMat4("mvMat", modelView);
        // The inverse transpose keeps normals perpendicular to the surface under uneven scale:
        // stretching x by 2 multiplies a normal's x by 0.5.
        program.SetMat4("normalMat", modelView.Inverted().Transposed());
        program.SetVec4("color", light->m_diffuseIntensity.x, light->m_diffuseIntensity.y,
                        light->m_diffuseIntensity.z, light->m_diffuseIntensity.w);
        // Just the first mesh stored under the id is drawn. Its indices are 32-bit and start at
        // offset 0 of the buffer tied to its vertex array.
        const PrimitiveMesh& first = mesh->second.front();
        glBindVertexArray(first.vao);
        glDrawElements(GL_TRIANGLES, first.indexCount, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        Shader::ResetTextureUnits();
    }
}

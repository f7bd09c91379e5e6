/*
 * Ages, extends and draws the trails once per call. A trail grows by a new position when its
 * object has moved far enough from the last one, and its vertices are uploaded here just on those
 * calls. Everything but the draw itself runs without a GL context. The pointers in the list must
 * not be null.
 */
#include "factory/graphics/Graphics.h"

#include "factory/graphics/components/TrailRenderer.h"
#include "platform/GLContext.h"

#include <GL/glew.h>

void graphics::RenderTrails(const std::vector<TrailRenderer*>& trails, float dt)
{
    for (TrailRenderer* const trail : trails)
    {
        // A trail whose layout is not set yet is started and left out of this call, so it neither
        // ages nor draws before the next one.
        if (!trail->entry.layoutSet)
        {
            static_cast<Monobehaviour*>(trail)->Start();
            continue;
        }
        trail->UpdateLifeTime(dt);
        MathLib::ZVector3 position;
        bool added = false;
        if (trail->WorldPosition(position))
        {
            // The last element holds the origin until the trail has once been
            // full.
            const MathLib::ZVector3 last =
                trail->vertices.empty() ? -position : MathLib::ZVector3(trail->vertices.back().position.x,
                                                                        trail->vertices.back().position.y,
                                                                        trail->vertices.back().position.z);
            if ((position - last).Length() > trail->Particle_Distance)
            {
                trail->AddPos(position, MathLib::ZVector3());
                added = true;
            }
        }
        // After the new pair, so it goes up in the newest colour, not white.
        trail->UpdateColor();
        if (added)
        {
            trail->entry.BufferData(trail->vertices, trail->count);
        }
        if (trail->count > 0 && platform::HasCurrentContext())
        {
            DrawTrail(*trail);
        }
    }
}

void graphics::DrawTrail(const TrailRenderer& trail)
{
    // The ribbon's winding follows its direction of travel: no culling.
    const bool culling = glIsEnabled(GL_CULL_FACE) == GL_TRUE;
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is not written, so the see-through ribbon does not hide what is drawn behind it later.
    glDepthMask(GL_FALSE);
    glBindFramebuffer(GL_FRAMEBUFFER, hdrFBO);
    const GLenum attachments[2] = { GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1 };
    glDrawBuffers(2, attachments);
    const Shader& program = programs["trail"];
    program.Use();
    program.SetMat4("viewMat", view);
    program.SetMat4("projMat", projection);
    program.SetVec3("camPos", camera.Position.x, camera.Position.y, camera.Position.z);
    program.SetFloat("width", trail.Width);
    glBindVertexArray(trail.entry.vertexArray);
    // A strip of n vertices makes n - 2 triangles, so 6 vertices, or three pairs, give 4.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, trail.count);
    glBindVertexArray(0);
    // Depth writes end up on and blending off whatever they were before; culling alone returns to
    // its earlier state. hdrFBO stays bound with both attachments selected.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (culling)
    {
        glEnable(GL_CULL_FACE);
    }
}

/*
 * Drives one frame from start to finish. Render updates the camera and the load queue, copies the
 * factory's live components into frameLists, and then runs the passes in a fixed order, each
 * building on what earlier ones left in the frame buffers, the depth and the lists. While models
 * load outside the editor it stops after the 2D overlay. OpenGL work depends on HasContext, so a
 * headless frame still takes its lists and fills frameRecord.
 */
#include "factory/graphics/Graphics.h"

#include "factory/graphics/DrawBuffers.h"
#include "factory/graphics/GLError.h"
#include "factory/graphics/components/AnimationComponent.h"
#include "factory/graphics/components/GraphicsComponent.h"
#include "factory/graphics/components/LightComponent.h"
#include "factory/graphics/components/MeshComponent.h"
#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "factory/graphics/components/TrailRenderer.h"
#include "platform/GLContext.h"
#include "runtime/FactoryInterface.h"

#include <GL/glew.h>

#include <cstdio>

namespace
{

// The live components of className, in component-id order. A class the
// factory does not hold yet gets an empty group.
template<typename T>
void TakeGroup(ComponentMap& store, const char* className, std::vector<T*>& list)
{
    list.clear();
    for (const auto& [id, component] : store[className])
    {
        // The cast gives null for a null entry or one of another type, and such entries are left
        // out, so the passes need no check of their own.
        T* const typed = dynamic_cast<T*>(component);
        if (typed != nullptr)
        {
            list.push_back(typed);
        }
    }
}

}

void graphics::Render(float dt)
{
    ++renderCount;
    frameRecord.Clear();
    const bool gl = HasContext();
    if (gl)
    {
        glViewport(0, 0, renderWidth, renderHeight);
    }
    if (followSceneCamera)
    {
        SwitchCam();
    }
    // A model uploaded here can be drawn in this same frame, because the geometry pass reads the
    // load state later.
    UpdateLoadQueue();
    if (gl)
    {
        platform::MakeCurrent(deviceContexts.front(), contexts.front());
        CHECK_GL_ERROR();
    }
    // Comes after SwitchCam, which may have moved the camera; the other way round the picture
    // would lag one frame behind the scene camera.
    UpdateViewProjection();
    TakeFrameLists();
    InitSprites();
    const bool overlayOnly = !editorOn && assetsLoading;
    if (!overlayOnly)
    {
        MakeDeferredTargets();
    }
    ClearTargets();
    if (overlayOnly)
    {
        LoadingOverlay(dt);
        // The record keeps scene false from Clear, and no pass is timed on this path.
        return;
    }
    frameRecord.scene = true;
    MarkPass("geometry");
    GeometryPass();
    MarkPass("shadow clear");
    ClearShadowTarget();
    MarkPass("lighting");
    LightingPass();
    MarkPass("sky");
    DrawSkyPass();
    MarkPass("transparent");
    DrawTransparents();
    MarkPass("light volumes");
    DrawLightVolumes();
    MarkPass("particles and trails");
    RenderParticles(frameLists.emitters, dt);
    RenderTrails(frameLists.trails, dt);
    PostProcess();
    MarkPass("debug lines");
    DrawDebugLinePass();
    MarkPass("2D");
    Render2D(frameLists.sprites, dt, projection, view);
    // Closes "2D", so the time until the next frame is not counted as part of it.
    MarkPass(nullptr);
    EndFrame();
}

void graphics::MarkPass(const char* name)
{
    if (passSeconds == nullptr || !HasContext())
    {
        return;
    }
    // OpenGL queues its commands, so the clock is read only once the GPU has finished them. The
    // wait is costly, which is why frames without passSeconds return above.
    glFinish();
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    // Null at the first mark and after a closing one, when there is no pass to charge. If
    // "geometry" opened at 2.000 s and "shadow clear" opens at 2.004 s, 0.004 is added to the
    // "geometry" total.
    if (passName != nullptr)
    {
        (*passSeconds)[passName] += std::chrono::duration<double>(now - passStart).count();
    }
    passName = name;
    passStart = now;
}

void graphics::TakeFrameLists()
{
    ComponentMap& store = GetFactory()->GetComponentMap();
    TakeGroup(store, "GraphicsComponent", frameLists.graphicsComponents);
    TakeGroup(store, "LightComponent", frameLists.lights);
    TakeGroup(store, "MeshComponent", frameLists.meshes);
    TakeGroup(store, "ParticleEmitterComponent", frameLists.emitters);
    TakeGroup(store, "SpriteComponent", frameLists.sprites);
    TakeGroup(store, "TrailRenderer", frameLists.trails);
    TakeGroup(store, "AnimationComponent", frameLists.animations);
    frameLists.roots = GetFactory()->GetFamilyIDList();
}

void graphics::InitSprites()
{
    for (SpriteComponent* const sprite : frameLists.sprites)
    {
        // Catches sprites that appeared since the last frame, before Render2D draws them.
        if (!sprite->initialised)
        {
            sprite->Init();
        }
    }
}

void graphics::ClearTargets()
{
    if (!HasContext())
    {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(clearColor.x, clearColor.y, clearColor.z, clearColor.w);
    glClearDepth(clearDepth);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Deferred targets may not be made yet; frame buffer 0 is the window.
    if (gBufferFBO == 0)
    {
        return;
    }
    // The G-buffer stays bound for drawing, and GeometryPass relies on that: it binds no frame
    // buffer itself.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gBufferFBO);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void graphics::LoadingOverlay(float dt)
{
    // The overlay goes into the window, not into the G-buffer the clear left
    // bound, and covers the whole window.
    if (HasContext())
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    }
    // This path skips the debug line pass, so queued lines are dropped here instead of piling up
    // while loading lasts.
    ClearLines();
    Render2D(frameLists.sprites, dt, projection, view);
}

void graphics::ClearShadowTarget()
{
    if (!HasContext())
    {
        return;
    }
    // Nothing is drawn into the shadow map: it keeps the 1.0 (lit) its
    // creation cleared it to, and clearing the large map again every frame
    // would only cost time.
    glViewport(0, 0, shadowWidth, shadowHeight);
    programs["shadowMap"].Use();
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFBO);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // An incomplete target is only reported; the frame goes on.
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        std::printf("FB error, status: 0x%x\n", status);
    }
}

void graphics::DrawSkyPass()
{
    if (!HasContext())
    {
        return;
    }
    // The HDR target shares the G-buffer's depth: what follows is hidden
    // behind the scene.
    glBindFramebuffer(GL_FRAMEBUFFER, hdrFBO);
    SelectAttachments(2);
    if (RenderSkybox)
    {
        DrawSkybox();
    }
}

void graphics::DrawDebugLinePass()
{
    if (!HasContext())
    {
        ClearLines();
        return;
    }
    DrawLineBatches();
}

void graphics::EndFrame()
{
    for (AnimationComponent* const animation : frameLists.animations)
    {
        // DrawObject does not step an animation while this flag is set, so it is lowered once the
        // frame is over to let the next one step it.
        animation->stepped = false;
    }
    if (HasContext())
    {
        CHECK_GL_ERROR();
    }
}

void graphics::DrawQuad()
{
    // The caller has to make its program current first. Four strip vertices give the two triangles
    // of the quad.
    glBindVertexArray(quadVAO);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
}

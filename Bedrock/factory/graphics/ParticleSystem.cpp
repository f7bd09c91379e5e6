/*
 * Simulates one emitter's particles on the graphics card and draws them as billboards. Two buffers
 * take turns: UpdatePass reads the source and captures the shader's output in the target through
 * transform feedback, DrawPass draws that target, and Advance then swaps the two. Setup must come
 * before the first Advance, as it makes the buffers, the random texture and the launcher record
 * from which the first pass grows. Without GL the timers, size, color and texture choice still
 * advance, and only the GL work is left out.
 */
#include "factory/graphics/ParticleSystem.h"

#include "factory/graphics/GLError.h"
#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/ComponentLookups.h"
#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "math/Random.h"
#include "platform/GLContext.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <GL/glew.h>

#include <cstring>

using MathLib::ZMatrix4;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

// The unit the update samples its random vectors on.
const int RANDOM_UNIT = 3;

Shader& Program(const char* name)
{
    // An unknown name makes operator[] add an empty program rather than fail.
    return graphics::GetInstance().programs[name];
}

void Put3(float* to, const ZVector3& value)
{
    to[0] = value.x;
    to[1] = value.y;
    to[2] = value.z;
}

void Attribute(GLuint location, GLint size, size_t offset)
{
    // The pointer call records whichever buffer is bound to GL_ARRAY_BUFFER, so the right one must
    // be bound first. The stride is a whole record, which lets a pass take only the fields it
    // needs.
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(ParticleRecord),
                          reinterpret_cast<const void*>(offset));
}

} // namespace

// Makes the vertex array only; the other GL objects wait for Setup. The record count is rounded up
// because CreateBuffers copies the full buffer size out of records: with a buffer of 1000 bytes
// and records of 60, 17 records cover it where 16 would fall short.
ParticleSystem::ParticleSystem(int id_)
    : id(id_)
    // Enough whole records to cover one buffer's bytes.
    , records((cBufferBytes + sizeof(ParticleRecord) - 1) / sizeof(ParticleRecord))
{
    if (platform::HasCurrentContext())
    {
        glGenVertexArrays(1, &vertexArray);
    }
}

ParticleSystem::~ParticleSystem()
{
    // GL names can be deleted only while a context is current. The delete calls skip names that
    // are zero.
    if (!platform::HasCurrentContext())
    {
        return;
    }
    glDeleteTransformFeedbacks(2, transformFeedbacks);
    glDeleteBuffers(2, particleBuffers);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteTextures(1, &randomTexture);
}

bool ParticleSystem::HasGL() const
{
    // Both are needed: a system built without a context has no vertex array and stays without GL
    // even if a context appears later.
    return vertexArray != 0 && platform::HasCurrentContext();
}

void ParticleSystem::Setup(Transform* transform_, ParticleEmitterComponent* emitter_, int objectId_)
{
    transform = transform_;
    emitter = emitter_;
    objectId = objectId_;
    ZVector3 scale;
    if (transform != nullptr)
    {
        // Called for what it leaves in the Transform; the returned matrix isn't used here.
        transform->ApplyTRS();
        position = transform->m_world_pos;
        scale = transform->m_scale;
    }
    // Record 0 is the launcher, the single point that the first update pass draws.
    ParticleRecord& launcher = records[0];
    launcher = ParticleRecord();
    Put3(launcher.position, position);
    Put3(launcher.scale, scale);
    if (emitter != nullptr)
    {
        Put3(launcher.velocity, emitter->Direction);
        // Relies on the emitter's color being plain floats in the same order as the record's.
        std::memcpy(launcher.color, &emitter->color, sizeof(launcher.color));
    }
    // Drawn with or without a display, so the shared sequence runs the same.
    randomValues.resize(3 * cRandomTexels);
    for (float& value : randomValues)
    {
        // Converted before dividing, since whole numbers would nearly always give 0. The values
        // run from 0 to 1.
        value = static_cast<float>(MathLib::Rand()) / static_cast<float>(MathLib::cRandMax);
    }
    if (!HasGL())
    {
        return;
    }
    // Must follow the filling of the launcher, because the buffers are loaded from records here.
    CreateBuffers();
    const Shader& update = Program("particle");
    update.Use();
    update.SetInt("gRandomTexture", RANDOM_UNIT);
    if (emitter != nullptr)
    {
        update.SetFloat("gLauncherLifetime", emitter->EmitRate);
        update.SetFloat("gShellLifetime", emitter->LifeTime);
    }
    update.SetVec3("gPosition", position.x, position.y, position.z);
    update.SetVec3("gScale", scale.x, scale.y, scale.z);
    CreateRandomTexture();
    const Shader& draw = Program("billboard");
    draw.Use();
    draw.SetInt("gColorMap", 0);
    // A starting value only: with an emitter, SetDrawUniforms replaces it in every draw pass.
    draw.SetFloat("gBillboardSize", 0.1f);
    CHECK_GL_ERROR();
}

void ParticleSystem::CreateBuffers()
{
    glGenTransformFeedbacks(2, transformFeedbacks);
    glGenBuffers(2, particleBuffers);
    for (int i = 0; i < 2; ++i)
    {
        glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, transformFeedbacks[i]);
        glBindBuffer(GL_ARRAY_BUFFER, particleBuffers[i]);
        // Both buffers get the same contents, but only the launcher in the first source matters;
        // the other buffer is overwritten by the first pass.
        glBufferData(GL_ARRAY_BUFFER, cBufferBytes, records.data(), GL_DYNAMIC_DRAW);
        // The transform feedback object remembers this binding, so UpdatePass needs to bind only
        // the object to choose its output buffer.
        glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, particleBuffers[i]);
    }
    glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ParticleSystem::CreateRandomTexture()
{
    glGenTextures(1, &randomTexture);
    glActiveTexture(GL_TEXTURE0 + RANDOM_UNIT);
    glBindTexture(GL_TEXTURE_1D, randomTexture);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB32F, cRandomTexels, 0, GL_RGB, GL_FLOAT, randomValues.data());
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete and unusable.
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Coordinates past 1 wrap around, so 2.25 reads the same place as 0.25.
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    // Unit 0 is made active again, so later texture calls don't replace the random texture by
    // accident.
    glActiveTexture(GL_TEXTURE0);
}

// Finds the object by id rather than through a kept pointer, since it may have been destroyed in
// the meantime. Each pass calls this first. Even when the object is found, either component can be
// null, so the passes test them separately.
GameObject* ParticleSystem::Refresh()
{
    GameObject* const object = Interface::Factory::GetInstance()->GetGameObjectByID(objectId);
    if (object == nullptr)
    {
        transform = nullptr;
        emitter = nullptr;
        return nullptr;
    }
    // Taken again each pass: the Transform of the first pass may be gone.
    transform = object->GetComponent<Transform>();
    emitter = object->GetComponent<ParticleEmitterComponent>();
    return object;
}

void ParticleSystem::Advance(float dt, const ZMatrix4& viewProjection, const ZVector3& cameraPosition,
                             uint32_t frameBuffer)
{
    const GameObject* const object = Refresh();
    // Returns before both passes, so an inactive or paused system neither ages nor is drawn, and
    // its buffers wait unchanged.
    if (object == nullptr || object->isActive == 0 || graphics::GetInstance().paused)
    {
        return;
    }
    time += dt;
    frameDelta = dt;
    UpdatePass();
    CHECK_GL_ERROR();
    DrawPass(viewProjection, cameraPosition, frameBuffer);
    CHECK_GL_ERROR();
    // Swapped only after DrawPass, which still needs the new target. Source 0 and target 1 become
    // 1 and 0, so the two stay different and no pass reads the buffer it writes.
    currentSource = currentTarget;
    currentTarget = 1 - currentTarget;
}

void ParticleSystem::UpdatePass()
{
    if (Refresh() == nullptr)
    {
        return;
    }
    if (transform != nullptr)
    {
        transform->ApplyTRS();
        // Taken again in each pass, so the launch point follows a moving object.
        position = transform->m_world_pos;
    }
    const bool gl = HasGL();
    const Shader& update = Program("particle");
    if (gl)
    {
        update.Use();
    }
    if (emitter != nullptr)
    {
        if (gl)
        {
            SetUpdateUniforms();
        }
        // Runs before gTimeUp is set, so the shader sees the flag as of this pass.
        StepSpawnTimer();
        if (gl)
        {
            update.SetFloat("gTimeUp", emitter->timeUp ? 1.0f : 0.0f);
        }
    }
    if (!gl)
    {
        firstFrame = false;
        return;
    }
    glActiveTexture(GL_TEXTURE0 + RANDOM_UNIT);
    glBindTexture(GL_TEXTURE_1D, randomTexture);
    glActiveTexture(GL_TEXTURE0);
    // The points are only captured, not turned into pixels. DrawPass switches this off again, so
    // it has to follow.
    glEnable(GL_RASTERIZER_DISCARD);
    glBindVertexArray(vertexArray);
    // The source must be bound before EnableRecordAttributes, which ties the attributes to the
    // bound buffer.
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffers[currentSource]);
    glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, transformFeedbacks[currentTarget]);
    EnableRecordAttributes();
    glBeginTransformFeedback(GL_POINTS);
    if (firstFrame)
    {
        // No earlier pass has counted any points yet, so the launcher alone is drawn.
        glDrawArrays(GL_POINTS, 0, 1);
        firstFrame = false;
    }
    else
    {
        // GL takes the number of points from the previous capture, so the count never has to be
        // read back.
        glDrawTransformFeedback(GL_POINTS, transformFeedbacks[currentSource]);
    }
    glEndTransformFeedback();
    // DrawPass uses the same vertex array with other fields at locations 0 to 2, so all six are
    // switched off here.
    for (GLuint location = 0; location < 6; ++location)
    {
        glDisableVertexAttribArray(location);
    }
    glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
}

void ParticleSystem::EnableRecordAttributes()
{
    // The numbers must match the inputs of the "particle" program. The type and the age each
    // travel as one float.
    Attribute(0, 1, offsetof(ParticleRecord, type));
    Attribute(1, 3, offsetof(ParticleRecord, position));
    Attribute(2, 3, offsetof(ParticleRecord, scale));
    Attribute(3, 3, offsetof(ParticleRecord, velocity));
    Attribute(4, 1, offsetof(ParticleRecord, age));
    Attribute(5, 4, offsetof(ParticleRecord, color));
}

void ParticleSystem::SetUpdateUniforms() const
{
    const Shader& update = Program("particle");
    const ZVector3 scale = transform != nullptr ? transform->m_scale : ZVector3();
    // The difference keeps its sign: a channel going from 0.8 to 0.2 gives -0.6. The emitter must
    // not be null, which UpdatePass checks before calling.
    const ZVector4 colorDiff = emitter->colorSecondary - emitter->color;
    update.SetVec3("gPosition", position.x, position.y, position.z);
    update.SetVec3("gScale", scale.x, scale.y, scale.z);
    update.SetFloat("gLauncherLifetime", emitter->EmitRate);
    update.SetFloat("gShellLifetime", emitter->LifeTime);
    update.SetFloat("gSpeed", emitter->Speed);
    update.SetVec3("gVelocity", emitter->Direction.x, emitter->Direction.y, emitter->Direction.z);
    update.SetFloat("gTime", time);
    // A fixed step: ages count passes, not seconds.
    update.SetFloat("gDeltaTimeMillis", 10.0f);
    update.SetFloat("gRadius", emitter->Radius);
    update.SetFloat("gVariation", emitter->variation);
    update.SetInt("gScaleUp", emitter->ScaleUp ? 1 : 0);
    update.SetVec3("gScaleDecaySpeed", emitter->ScaleDecaySpeed.x, emitter->ScaleDecaySpeed.y,
                   emitter->ScaleDecaySpeed.z);
    update.SetVec4("gColor", emitter->color.x, emitter->color.y, emitter->color.z, emitter->color.w);
    update.SetVec4("gColorDiff", colorDiff.x, colorDiff.y, colorDiff.z, colorDiff.w);
    update.SetFloat("gColorLifeTime", emitter->colorLifeTime);
}

void ParticleSystem::StepSpawnTimer()
{
    if (emitter->timeForSpawn > 0.0f)
    {
        // Counts passes, not seconds. With timeForSpawn at 60 the flag is set in pass 61, the
        // first to exceed it, and stays set until timeForSpawn is 0 or less.
        emitter->spawnCounter += 1.0f;
        if (emitter->spawnCounter > emitter->timeForSpawn)
        {
            emitter->timeUp = true;
        }
        return;
    }
    // Zero or less means no time limit: the counter starts over and the flag is cleared, so a
    // limit given later counts from the beginning.
    emitter->timeForSpawn = 0.0f;
    emitter->spawnCounter = 0.0f;
    emitter->timeUp = false;
}

void ParticleSystem::DrawPass(const ZMatrix4& viewProjection, const ZVector3& cameraPosition, uint32_t frameBuffer)
{
    if (Refresh() == nullptr)
    {
        return;
    }
    const bool gl = HasGL();
    graphics& renderer = graphics::GetInstance();
    const Shader& draw = Program("billboard");
    // Quads not facing the camera are seen from behind: no culling for them.
    const bool culling = gl && glIsEnabled(GL_CULL_FACE) == GL_TRUE;
    if (gl)
    {
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Particles still test against the depth already there, but write none, so a transparent
        // one can't hide those behind it.
        glDepthMask(GL_FALSE);
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        const GLenum attachments[2] = { GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1 };
        // The list of draw buffers belongs to the bound framebuffer, so the binding has to come
        // first.
        glDrawBuffers(2, attachments);
        // Without an emitter the uniforms last set stay.
        draw.Use();
    }
    if (emitter != nullptr)
    {
        // Size, texture and color are worked out before the uniforms are sent, so the picture
        // shows this pass's values.
        StepBillboardSize(frameDelta);
        PickTexture();
        StepColor(frameDelta);
        if (gl)
        {
            SetDrawUniforms(viewProjection, cameraPosition);
            const std::map<int, uint32_t>::const_iterator texture = renderer.textureIds.find(emitter->textureId);
            // An id without a loaded texture binds texture 0.
            draw.SetTexture("gColorMap", texture != renderer.textureIds.end() ? texture->second : 0);
        }
    }
    if (!gl)
    {
        return;
    }
    glDisable(GL_RASTERIZER_DISCARD);
    glBindVertexArray(vertexArray);
    // The target is drawn because UpdatePass has just filled it, so new particles show in the same
    // frame.
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffers[currentTarget]);
    // Locations mean something else here than in the update pass: position moves from 1 to 0,
    // scale from 2 to 1 and color from 5 to 2.
    Attribute(0, 3, offsetof(ParticleRecord, position));
    Attribute(1, 3, offsetof(ParticleRecord, scale));
    Attribute(2, 4, offsetof(ParticleRecord, color));
    glDrawTransformFeedback(GL_POINTS, transformFeedbacks[currentTarget]);
    for (GLuint location = 0; location < 3; ++location)
    {
        glDisableVertexAttribArray(location);
    }
    Shader::ResetTextureUnits();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Culling comes back only if it was on before this pass.
    if (culling)
    {
        glEnable(GL_CULL_FACE);
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ParticleSystem::SetDrawUniforms(const ZMatrix4& viewProjection, const ZVector3& cameraPosition) const
{
    const Shader& draw = Program("billboard");
    // Without a Transform the quads keep the unrotated axes.
    const ZMatrix4 rotation = transform != nullptr ? transform->m_rotationMatrix : ZMatrix4::cIdentity;
    const ZVector3 rows[3] = { rotation.Basis3X(), rotation.Basis3Y(), rotation.Basis3Z() };
    draw.SetVec3("gCameraPos", cameraPosition.x, cameraPosition.y, cameraPosition.z);
    draw.SetMat4("gVP", viewProjection);
    draw.SetVec3("gRotationX", rows[0].x, rows[0].y, rows[0].z);
    draw.SetVec3("gRotationY", rows[1].x, rows[1].y, rows[1].z);
    draw.SetVec3("gRotationZ", rows[2].x, rows[2].y, rows[2].z);
    draw.SetInt("gBillboarded", emitter->isBillBoarded ? 1 : 0);
    draw.SetFloat("gBillboardSize", billboardSize);
    draw.SetInt("gUniformScale", emitter->ScaleUniform ? 1 : 0);
    draw.SetFloat("gAngle", emitter->Rotation);
    draw.SetInt("gColorUniform", emitter->colorUniform ? 1 : 0);
    draw.SetVec4("gColor", drawColor.x, drawColor.y, drawColor.z, drawColor.w);
}

void ParticleSystem::StepBillboardSize(float dt)
{
    ParticleEmitterComponent& e = *emitter;
    // A life of zero or less would break the division below, and equal sizes need no timer, so
    // both cases show the first size.
    if (e.ScaleLifeTime <= 0.0f || e.ScaleBegin == e.ScaleEnd)
    {
        billboardSize = e.ScaleBegin;
        return;
    }
    e.scaleTimer += dt;
    // Taken before the timer is held, so it passes the end by one step.
    billboardSize = (e.ScaleEnd - e.ScaleBegin) * e.scaleTimer / e.ScaleLifeTime + e.ScaleBegin;
    if (e.scaleTimer > e.ScaleLifeTime)
    {
        // Either starts again from the first size or holds the timer at the end. While held, each
        // call adds dt again before computing: from size 1 to 3 over 2 seconds with steps of 0.1,
        // the size settles at 3.1.
        e.scaleTimer = e.ScaleLifeTimeReset ? 0.0f : e.ScaleLifeTime;
    }
}

void ParticleSystem::StepColor(float dt)
{
    ParticleEmitterComponent& e = *emitter;
    // Guards the division below; without a lifetime the first color stays and the timer doesn't
    // run.
    if (e.colorLifeTime <= 0.0f)
    {
        drawColor = e.color;
        return;
    }
    e.colorTimer += dt;
    // A mix by elapsed share: with alpha going from 1 to 0 over 4 seconds, a timer at 1 gives
    // 0.75.
    drawColor = e.color + (e.colorSecondary - e.color) * (e.colorTimer / e.colorLifeTime);
    if (e.colorTimer > e.colorLifeTime)
    {
        e.colorTimer = e.colorLifeTimeReset ? 0.0f : e.colorLifeTime;
    }
}

void ParticleSystem::PickTexture()
{
    const graphics& renderer = graphics::GetInstance();
    ParticleEmitterComponent& e = *emitter;
    if (e.TextureName.empty())
    {
        // No texture at all binds texture 0.
        e.textureId = renderer.textureNames.empty() ? 0 : renderer.textureNames.begin()->first;
        // A name given again later is looked up again.
        cachedTextureName.clear();
    }
    else if (e.TextureName != cachedTextureName)
    {
        // The name is remembered whatever the search finds, so a name isn't searched again until
        // it changes.
        FindTexture(e.TextureName, e.textureId);
        cachedTextureName = e.TextureName;
    }
    // Ids are expected to run from 0 to one less than the number of names. With five names, both
    // -1 and 5 fall back to 0. The cast keeps the comparison signed.
    if (e.textureId < 0 || e.textureId >= static_cast<int>(renderer.textureNames.size()))
    {
        e.textureId = 0;
    }
}

#pragma once

#include "math/Matrix4.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ParticleEmitterComponent;
class Transform;
class GameObject;

// One particle as the update program reads and writes it, and as the host
// keeps it (60 bytes, tightly packed).
class ParticleRecord
{
public:
    // 0 marks the launcher.
    float               type = 0.0f;
    float               position[3] = { 0.0f, 0.0f, 0.0f };
    float               scale[3] = { 0.0f, 0.0f, 0.0f };
    float               velocity[3] = { 0.0f, 0.0f, 0.0f };
    float               age = 0.0f;
    float               color[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
};

static_assert(sizeof(ParticleRecord) == 60);
static_assert(offsetof(ParticleRecord, type) == 0);
static_assert(offsetof(ParticleRecord, position) == 4);
static_assert(offsetof(ParticleRecord, scale) == 16);
static_assert(offsetof(ParticleRecord, velocity) == 28);
static_assert(offsetof(ParticleRecord, age) == 40);
static_assert(offsetof(ParticleRecord, color) == 44);

// The GPU particles of one emitter: two buffers of records that take turns as
// the update's input and output through two transform feedback objects, then
// the records just written drawn as billboards. Without a current context
// the timers, the spawn counter and the texture pick still run.
class ParticleSystem
{
public:
    // Bytes of each buffer: 1,333 whole records.
    static constexpr int cBufferBytes = 80000;
    static constexpr int cBufferRecords = cBufferBytes / static_cast<int>(sizeof(ParticleRecord));
    static constexpr int cRandomTexels = 1000;

    explicit            ParticleSystem(int id);
                        ~ParticleSystem();
                        ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem&     operator=(const ParticleSystem&) = delete;

    void                Setup(Transform* transform, ParticleEmitterComponent* emitter, int objectId);
    // One frame: nothing while the object is gone or inactive or the game
    // paused; else the update, the draw and the swap of the buffers.
    void                Advance(float dt, const MathLib::ZMatrix4& viewProjection,
                                const MathLib::ZVector3& cameraPosition, uint32_t frameBuffer);
    void                UpdatePass();
    void                DrawPass(const MathLib::ZMatrix4& viewProjection, const MathLib::ZVector3& cameraPosition,
                                 uint32_t frameBuffer);
    // The update's six inputs, attributes 0 to 5, from the bound array
    // buffer of records.
    static void         EnableRecordAttributes();

    int                 id = 0;
    bool                firstFrame = true;
    int                 currentSource = 0;
    int                 currentTarget = 1;
    uint32_t            particleBuffers[2] = { 0, 0 };
    uint32_t            transformFeedbacks[2] = { 0, 0 };
    uint32_t            randomTexture = 0;
    // Seconds advanced ("gTime").
    float               time = 0.0f;
    uint32_t            vertexArray = 0;
    // Record 0 is the launcher; together they fill one buffer.
    std::vector<ParticleRecord> records;
    // Both looked up again through objectId every pass.
    Transform*          transform = nullptr;
    ParticleEmitterComponent* emitter = nullptr;
    int                 objectId = 0;
    // The object's world position at the last update ("gPosition").
    MathLib::ZVector3   position;
    std::string         cachedTextureName;
    float               billboardSize = 0.1f;
    // "gColor" of the last draw.
    MathLib::ZVector4   drawColor;

private:
    // The live object of objectId with its emitter and Transform taken again;
    // null when it is gone.
    GameObject*         Refresh();
    bool                HasGL() const;
    void                CreateBuffers();
    void                CreateRandomTexture();
    void                SetUpdateUniforms() const;
    void                StepSpawnTimer();
    void                StepBillboardSize(float dt);
    void                StepColor(float dt);
    void                PickTexture();
    void                SetDrawUniforms(const MathLib::ZMatrix4& viewProjection,
                                        const MathLib::ZVector3& cameraPosition) const;

    // The frame time handed to the draw's timers.
    float               frameDelta = 0.0f;
    std::vector<float>  randomValues;
};

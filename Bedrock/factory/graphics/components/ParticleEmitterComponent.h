#pragma once

#include "runtime/Component.h"

#include "math/Vector3.h"
#include "math/Vector4.h"

#include <string>

// The settings of one particle emitter; the renderer gives each emitter its
// own particle system.
class ParticleEmitterComponent : public Component
{
public:
    ParticleEmitterComponent();
    // Copies the system's id and state too.
    ParticleEmitterComponent(const ParticleEmitterComponent& other) = default;

    Component*        GetClass() override;
    Component*        Clone() override;
    void              AddToImGUIPlusPlus() override;
                      ~ParticleEmitterComponent() override;

    MathLib::ZVector4 color;
    MathLib::ZVector4 colorSecondary;
    // Seconds of the colour blend; 0 or less turns it off.
    float             colorLifeTime = 0.0f;
    float             colorTimer = 0.0f;
    bool              colorLifeTimeReset = false;
    bool              colorUniform = true;
    std::string       TextureName;
    MathLib::ZVector3 Direction = MathLib::ZVector3(0.0f, 0.0001f, 0.0f);
    float             EmitRate = 0.0f;
    float             ScaleBegin = 0.1f;
    float             ScaleEnd = 0.1f;
    float             ScaleLifeTime = 0.0f;
    float             scaleTimer = 0.0f;
    bool              ScaleLifeTimeReset = false;
    bool              ScaleUniform = true;
    bool              ScaleUp = true;
    MathLib::ZVector3 ScaleDecaySpeed = MathLib::ZVector3(1.0f, 1.0f, 1.0f);
    float             LifeTime = 25.0f;
    float             Speed = 1.0f;
    float             Rotation = 0.0f;
    float             Radius = 0.5f;
    float             variation = 0.0f;
    int               textureId = 0;
    bool              systemCreated = false;
    int               systemId = 0;
    // Update passes after which the time-up flag is raised; 0 or less never.
    float             timeForSpawn = 0.0f;
    float             spawnCounter = 0.0f;
    bool              timeUp = false;
    bool              isBillBoarded = true;
};

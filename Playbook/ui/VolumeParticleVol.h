#pragma once

#include "infrastructure/Missing.h"
#include "infrastructure/ZEnum.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <string>

class ParticleEmitterComponent;
class Transform;

// A dust cloud in a box: the object's emitter jumps to a random point of the
// box (around its start, or around the object tagged "parentTag"), runs
// for "spawnDuration", falls silent for "interval", and jumps again, for
// ever. With a parent it goes when the parent has gone.
class VolumeParticleVol : public Monobehaviour
{
public:
    VolumeParticleVol();
    VolumeParticleVol(const VolumeParticleVol& other);

    Component*                GetClass() override;
    Component*                Clone() override;
                              ~VolumeParticleVol() override;

    void                      Start() override;

    // One pass per burst; the box is read once, at its start.
    ZEnum<void>               EmitRoutine();

    // Looked up again at every pass.
    ParticleEmitterComponent* emitter = nullptr;
    Transform*                transform = nullptr;
    float                     interval = 0.0f;
    float                     spawnDuration = 0.0f;
    float                     emitRate = 0.0f;
    float                     speed = 0.0f;
    float                     lifetime = 0.0f;
    GameObjectHolder          parentHolder;
    Transform*                parentTransform = nullptr;
    bool                      parent = false;
    std::string               parentTag;
    MathLib::ZVector3         startPosition;
    MathLib::ZVector3         maxPoint;
    MathLib::ZVector3         minPoint;
    MathLib::ZVector3         offset;

private:
    void                      Reflect();
    bool                      ParentGone() const;
    void                      FindParts();

    MissingReports            missing;
};

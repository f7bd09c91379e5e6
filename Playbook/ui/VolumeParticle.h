#pragma once

#include "infrastructure/Missing.h"
#include "infrastructure/ZEnum.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

class Transform;

// A wake of glowing sprites behind a moving object: each time it has moved
// farther than "triggerTreshold", ceil("rateOverDistance") "volumeParticleLight"
// prefabs appear near it, each fading in over about a second, holding for
// "particleLifetime" and fading out at "decay" times the frame step.
class VolumeParticle : public Monobehaviour
{
public:
    VolumeParticle();
    VolumeParticle(const VolumeParticle& other);

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~VolumeParticle() override;

    void              Start() override;
    void              Update() override;

    // Ends, without writing, as soon as the light or its sprite is gone.
    ZEnum<void>       LightRoutine(GameObjectHolder light);

    float             spread = 0.0f;
    // Read by nothing.
    float             amount = 0.0f;
    float             rateOverDistance = 0.0f;
    float             particleLifetime = 0.0f;
    float             decay = 0.0f;
    float             triggerTreshold = 0.1f;
    MathLib::ZVector3 maxPoint;
    MathLib::ZVector3 minPoint;
    Transform*        transform = nullptr;
    MathLib::ZVector3 lastSpawnPosition;
    MathLib::ZVector3 currentPosition;

private:
    void              Reflect();
    bool              FindTransform();

    MissingReports    missing;
};

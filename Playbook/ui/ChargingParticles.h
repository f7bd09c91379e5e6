#pragma once

#include "infrastructure/Missing.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <vector>

// Streaks converging on the object: a pool of "ChargingPoint_child0" trails
// (15 per "particleTimes"), each launched again and again from a random
// point of a box around the object towards it (or, with "origin", from the
// object outwards), hidden for "delayTime" after each launch. The streaks
// stay in the scene when the behaviour goes.
class ChargingParticles : public Monobehaviour
{
public:
    ChargingParticles();
    ChargingParticles(const ChargingParticles& other);

    Component*                    GetClass() override;
    Component*                    Clone() override;
                                  ~ChargingParticles() override;

    void                          Start() override;
    void                          Update() override;

    // Held by handle: a streak destroyed by something else is skipped.
    std::vector<GameObjectHolder> particles;
    std::vector<float>            particleTimers;
    float                         particleSpeed = 5.0f;
    MathLib::ZVector2             randX = MathLib::ZVector2(-5.0f, -1.0f);
    MathLib::ZVector2             randY = MathLib::ZVector2(-5.0f, 5.0f);
    MathLib::ZVector2             randZ = MathLib::ZVector2(-5.0f, 5.0f);
    float                         particleLifeTime = 0.5f;
    // The last launch point.
    MathLib::ZVector3             target;
    bool                          origin = false;
    float                         particleWidth = 0.01f;
    int                           particleTimes = 1;
    float                         endTime = 100.0f;
    float                         delayTime = 0.5f;

private:
    void                          Reflect();
    void                          Launch(GameObject& particle, const MathLib::ZVector3& centre);
    void                          ShowTrail(GameObject& particle, bool shown);

    MissingReports                missing;
};

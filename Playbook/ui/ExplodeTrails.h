#pragma once

#include "infrastructure/Missing.h"
#include "math/Vector3.h"
#include "runtime/Monobehaviour.h"

#include <string>

class Rigidbody;

// A burst of "spawnAmt" trail prefabs thrown out from the object after
// "initDelay" seconds: around its velocity when it moves, else over the
// whole sphere, each with a random extra speed, size and lifetime in tenths
// below the variances. A variance of 0 or less adds nothing.
class ExplodeTrails : public Monobehaviour
{
public:
    ExplodeTrails();
    // The copy's variables are its own; it uses the same Rigidbody.
    ExplodeTrails(const ExplodeTrails& other);

    Component*     GetClass() override;
    Component*     Clone() override;
                   ~ExplodeTrails() override;

    void           Start() override;
    void           Update() override;

    // One burst from position, at once: a fresh generator per trail, two
    // turns, then the trail's speed, place, size and lifetime written.
    void           Burst(const MathLib::ZVector3& position);

    std::string    prefabName;
    int            spawnAmt = 0;
    float          force = 0.0f;
    // 0 keeps the prefab's own lifetime.
    float          lifetime = 0.0f;
    int            lifetimeVariance = 0;
    int            scaleVariance = 0;
    int            forceVariance = 0;
    int            initDelayVariance = 0;
    float          initDelay = 0.0f;
    float          timer = 0.0f;
    bool           spawned = false;
    bool           destroyOnComplete = false;
    Rigidbody*     rigidbody = nullptr;

private:
    void           Reflect();
    void           LaunchTrail(GameObject& trail, const MathLib::ZVector3& direction, const MathLib::ZVector3& position);
    std::string    OnTrail() const;

    MissingReports missing;
};

#pragma once

#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <vector>

class Collision;
class MaterialComponent;

// A laser stretched between the first two of its anchors, which the boss
// that makes it fills: it fades in over "delayDur", warns for "warningDur",
// fires (and hurts the player on contact) for "laserDur", and starts over.
// It leaves when an anchor goes ("despawnPolicy" 0) or after "maxDuration"
// (1).
class BH_Tether : public Monobehaviour
{
public:
    struct TetherAnchor
    {
        GameObjectHolder anchor;
        // The world position rather than the local one.
        bool             useWorldPosition = false;
    };

    BH_Tether();
    // The copy's variables are its own; it names the same anchors.
    BH_Tether(const BH_Tether& other);

    Component*                GetClass() override;
    Component*                Clone() override;
                              ~BH_Tether() override;

    void                      Start() override;
    void                      Update() override;
    void                      OnCollisionEnter(Collision collision) override;

    std::vector<TetherAnchor> anchors;
    GameObjectHolder          mgr;
    bool                      active = false;
    bool                      usePooling = false;
    bool                      hitOnce = false;
    bool                      laserOn = false;
    float                     cycleTime = 0.0f;
    float                     delayDur = 2.0f;
    float                     warningDur = 1.0f;
    float                     laserDur = 3.0f;
    int                       despawnPolicy = 0;
    float                     maxDuration = 10.0f;
    float                     damage = 10.0f;
    float                     lifeTime = 0.0f;
    MathLib::ZVector3         up;

private:
    void                      Reflect();
    void                      StepPhase();
    bool                      DespawnDue() const;
    void                      Stretch();
    static MathLib::ZVector3  AnchorPoint(const TetherAnchor& anchor);
};

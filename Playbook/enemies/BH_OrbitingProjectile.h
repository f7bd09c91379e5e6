#pragma once

#include "infrastructure/Missing.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <string>
#include <vector>

// The centre of a ring of bullets: after "delay" it makes "orbiterCount"
// orbiters spread over the arc of "spawnArcRange", opens them out to
// "initRad" over "initTime", then swings each about its place while the
// radius breathes. The orbiters die with the centre.
class BH_OrbitingProjectile : public Monobehaviour
{
public:
    struct OrbiterEntry
    {
        GameObjectHolder  orbiter;
        // The last offset from the centre during the opening.
        MathLib::ZVector3 offset;
    };

    BH_OrbitingProjectile();
    // The copy's variables are its own; it names the same orbiters.
    BH_OrbitingProjectile(const BH_OrbitingProjectile& other);

    Component*                GetClass() override;
    Component*                Clone() override;
                              ~BH_OrbitingProjectile() override;

    void                      Start() override;
    void                      Update() override;

    std::vector<OrbiterEntry> orbiters;
    GameObjectHolder          mainCamera;
    float                     delay = 0.0f;
    std::string               prefabName;
    float                     initTime = 0.5f;
    int                       orbiterCount = 3;
    MathLib::ZVector2         spawnArcRange;
    float                     initRad = 5.0f;
    int                       orbitAxis = 0;
    float                     angularVelMag = 1.0f;
    float                     angularVelPeriod = 1.0f;
    float                     radialWaveMag = 1.0f;
    float                     radialWavePeriod = 1.0f;
    float                     elapsed = 0.0f;

private:
    void                      Reflect();
    void                      MakeOrbiters();
    bool                      Billboards() const;
    // The step in degrees between neighbours on the arc; 0 for a lone orbiter.
    float                     ArcStep() const;

    MissingReports            missing;
};

#pragma once

#include "infrastructure/Missing.h"
#include "infrastructure/ZEnum.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <string>

class CamTransit;
class LightComponent;

// A tower turret: while the camera rig flies its arc the orb glows brighter
// and, every "interval" seconds, fires a volley of "burstFireCount" shots
// "burstInterval" apart, each registered with the hit-point indicator.
class TowerFire : public Monobehaviour
{
public:
    TowerFire();
    TowerFire(const TowerFire& other);

    Component*       GetClass() override;
    Component*       Clone() override;
                     ~TowerFire() override;

    void             Start() override;

    // The tower's endless firing loop, owned by its object.
    ZEnum<void>      FireLoop();
    // A shot's sound, a second after the shot.
    ZEnum<void>      PlayLaserSoundDelayed();

    float            interval = 1.0f;
    float            burstInterval = 0.2f;
    int              burstFireCount = 6;
    std::string      projectileName;
    std::string      orbTag;
    // By handle, their components looked up on use: the orb, the manager and
    // the camera may go while the tower stands.
    GameObjectHolder orb;
    GameObjectHolder mgr;
    GameObjectHolder mainCamera;
    float            decayRate = 2.0f;
    float            maxIntensity = 20.0f;
    float            minIntensity = 2.9f;

private:
    void             Reflect();
    bool             InArcMode();
    LightComponent*  OrbLight();
    void             Fire();

    MissingReports   missing;
};

#pragma once

#include "infrastructure/Missing.h"
#include "player/WeaponSupport.h"
#include "runtime/Monobehaviour.h"

// The laser of one gun body: the controller starts a burst, and the barrel
// fires "maxBurstCount" bolts "burstInterval" apart, each damaging its
// target at once, then rests "fireInterval" before the next burst.
class LaserBarrel : public Monobehaviour
{
public:
    LaserBarrel();
    // The copy's variables are its own; it uses the same flash.
    LaserBarrel(const LaserBarrel& other);

    Component*     GetClass() override;
    Component*     Clone() override;
                   ~LaserBarrel() override;

    void           Start() override;
    void           Update() override;

    void           FireBurstShot();

    float          fireInterval = 0.0f;
    float          burstInterval = 0.0f;
    int            maxBurstCount = 0;
    float          damage = 0.0f;
    float          offset = 0.0f;
    float          maxRange = 0.0f;
    float          projectileLifetime = 0.0f;
    float          projectileSpeed = 0.0f;
    bool           audio = false;
    int            targetID = -1;
    bool           bursting = false;
    float          fireTimer = 0.0f;
    float          burstTimer = 0.0f;
    int            shotsFired = 0;
    float          impactDelay = 0.0f;
    MuzzleFlash    muzzle;

private:
    void           Reflect();
    void           EndBurst();
    void           Shoot(WeaponsController& weapons);

    MissingReports missing;
};

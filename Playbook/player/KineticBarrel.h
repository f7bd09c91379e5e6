#pragma once

#include "infrastructure/Missing.h"
#include "player/WeaponSupport.h"
#include "runtime/Monobehaviour.h"

// The kinetic gun of one gun body: a bullet every "fireInterval" while the
// controller calls Fire, aimed at the target when there is one, taken from
// the player's kinetic ammunition.
class KineticBarrel : public Monobehaviour
{
public:
    KineticBarrel();
    // The copy's variables are its own; it uses the same flash.
    KineticBarrel(const KineticBarrel& other);

    Component*    GetClass() override;
    Component*    Clone() override;
                  ~KineticBarrel() override;

    void          Start() override;
    void          Update() override;

    // At most one bullet a call.
    void          Fire();

    float         fireInterval = 0.0f;
    float         offset = 0.0f;
    float         projectileSpeed = 0.0f;
    float         projectileLifetime = 0.0f;
    float         projectileDamage = 0.0f;
    bool          audio = false;
    float         fireTimer = 0.0f;
    int           targetID = -1;
    MuzzleFlash   muzzle;

private:
    void          Reflect();

    MissingReports missing;
};

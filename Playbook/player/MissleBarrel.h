#pragma once

#include "infrastructure/Missing.h"
#include "runtime/Monobehaviour.h"

// The missile launcher of one gun body: a homing missile every
// "fireInterval" while the controller calls Fire, taken from the player's
// missile ammunition.
class MissleBarrel : public Monobehaviour
{
public:
    MissleBarrel();
    // The copy's variables are its own.
    MissleBarrel(const MissleBarrel& other);

    Component*     GetClass() override;
    Component*     Clone() override;
                   ~MissleBarrel() override;

    void           Update() override;

    // At most one missile a call.
    void           Fire();

    float          fireInterval = 0.0f;
    float          offset = 0.0f;
    float          speed = 0.0f;
    float          trackingStr = 0.0f;
    float          lifetime = 0.0f;
    bool           audio = false;
    float          damage = 0.0f;
    float          fireTimer = 0.0f;
    int            targetID = -1;

private:
    void           Reflect();

    MissingReports missing;
};

#pragma once

#include "runtime/Monobehaviour.h"

// The base of the dragon boss's two stages: a typed way for the health
// component of a boss part to tell a stage that it was hit. A stage writes
// itself into that CommonShipSys's hitListener in its Start; nothing clears
// it. The calls come from the damage, not from the frame, so a stage whose
// object is inactive hears them too.
class DragonBossBase : public Monobehaviour
{
public:
    DragonBossBase() = default;
    DragonBossBase(const DragonBossBase& other) = default;

    Component*   GetClass() override;
    Component*   Clone() override;
                 ~DragonBossBase() override;

    // A hit arrived that the shield did not take, also while invincible or
    // with the hull already at 0; the hull is updated before the call.
    virtual void OnHit();
    // A hit met the shield: after the shield was reduced, or when the shield
    // was used up and its object goes.
    virtual void OnShieldHit();
};

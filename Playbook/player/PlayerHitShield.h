#pragma once

#include "infrastructure/ZEnum.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

class Transform;

// The bubble that shows around the player ship for a moment when an enemy
// projectile hits it, turned towards the hit. It may sit on the ship or on
// another object: it finds the ship tagged "Player" itself.
class PlayerHitShield : public Monobehaviour
{
public:
    PlayerHitShield() = default;
    PlayerHitShield(const PlayerHitShield& other) = default;

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~PlayerHitShield() override;

    void              Start() override;

    // The bubble fades in, follows the ship and fades out; the caller starts
    // the handle on the ship. Several may run at once.
    ZEnum<void>       ShieldHitEffect(MathLib::ZVector3 hitPosition);

    // By handle: the ship may be destroyed while an effect runs.
    GameObjectHolder  player;
    Transform*        playerTransform = nullptr;

private:
    GameObjectHolder  FindPlayer();
};

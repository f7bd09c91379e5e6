#pragma once

#include "infrastructure/Missing.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

// A swarm minion the arc-stage minion drives: told to move it glides from
// moveFrom to moveTo in 1/"MoveSpeed" seconds, then keeps facing the player.
// Any touch of a "bob" marks it hit.
class SCRUB_enemy : public Monobehaviour
{
public:
    SCRUB_enemy();
    SCRUB_enemy(const SCRUB_enemy& other);

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~SCRUB_enemy() override;

    void              Start() override;
    void              Update() override;
    void              OnCollisionEnter(Collision collision) override;

    // By handle: the player may be destroyed and respawned.
    GameObjectHolder  playerTransform;
    bool              moving = false;
    bool              hit = false;
    MathLib::ZVector3 moveFrom;
    MathLib::ZVector3 moveTo;
    float             progress = 0.0f;
    float             MoveSpeed = 20.0f;

private:
    void              Reflect();

    MissingReports    missing;
};

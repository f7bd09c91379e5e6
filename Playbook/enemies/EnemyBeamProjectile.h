#pragma once

#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

// A beam that lengthens along z with one end in place, drifting along x
// when slanted, hurting the player it touches until its lifetime ends.
class EnemyBeamProjectile : public Monobehaviour
{
public:
    EnemyBeamProjectile();
    EnemyBeamProjectile(const EnemyBeamProjectile& other);

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~EnemyBeamProjectile() override;

    void              Start() override;
    // Grows by "speed" a second; per frame, not eased.
    void              Update() override;
    // The player first in the record keeps being hurt; second, the beam goes.
    void              OnCollisionEnter(Collision collision) override;

    // Stored and copied only.
    MathLib::ZVector3 direction = MathLib::ZVector3(1.0f, 0.0f, 0.0f);
    float             damage = 0.0f;
    float             lifetime = 3.0f;
    float             speed = 3000.0f;
    int               slanted = 0;
    float             lifeTime = 0.0f;
    // The sound and the shield bubble come once per beam.
    bool              hitPlayed = false;
    GameObjectHolder  mgr;

private:
    void              Reflect();
    bool              PlayerOnly() const;
};

#pragma once

#include "infrastructure/ZEnum.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <string>

// The bullet of the bullet-hell sections, pooled by the BH_MinionController
// on "Mgr". So far it holds what the pool, the spawners and the power-up roll
// write and its set-up (at Start, and again after every take from the pool);
// its flight comes later.
class BulletHell_BaseBullet : public Monobehaviour
{
public:
    BulletHell_BaseBullet();
    // The copy's variables are its own; its handles name the same objects.
    BulletHell_BaseBullet(const BulletHell_BaseBullet& other);

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~BulletHell_BaseBullet() override;

    void              Start() override;
    // The set-up again, one frame after a take from the pool, so that it sees
    // where the taker placed the bullet.
    ZEnum<void>       Reinitialise();

    GameObjectHolder  mgr;
    GameObjectHolder  mainCamera;
    GameObjectHolder  player;
    // Set with moveDir and upDir by the spawning code: the set-up keeps them.
    bool              presetDir = false;
    std::string       stopSound;
    bool              active = false;
    bool              usePooling = false;
    bool              laserImmunity = false;
    bool              waveMotion = false;
    float             waveMag = 1.0f;
    float             wavePeriod = 1.0f;
    bool              destroyUponCollision = true;
    bool              destroyWhenTransit = true;
    bool              customDir = false;
    bool              disableLookAt = false;
    bool              lookAtPlayer = false;
    bool              seekPlayer = false;
    float             seekDuration = 0.0f;
    int               despawnPolicy = 0;
    bool              stopAtMaxRange = false;
    float             maxRange = 10.0f;
    bool              stopAtMaxDur = false;
    float             maxDuration = 10.0f;
    float             initSpeed = 0.0f;
    int               accelPolicy = 0;
    float             accel = 0.0f;
    float             angularVel = 0.0f;
    float             maxSpeed = 0.0f;
    float             damage = 10.0f;
    // Unreflected run-time state.
    float             speed = 0.0f;
    float             elapsed = 0.0f;
    float             offScreenTime = 0.0f;
    bool              hitPlayed = false;
    bool              stopSoundPlayed = false;
    MathLib::ZVector3 startPos;
    MathLib::ZVector3 lookDir = MathLib::ZVector3(-1.0f, 0.0f, 0.0f);
    MathLib::ZVector3 moveDir = MathLib::ZVector3(-1.0f, 0.0f, 0.0f);
    MathLib::ZVector3 upDir = MathLib::ZVector3(0.0f, 1.0f, 0.0f);

private:
    void              Reflect();
    // Speed, start point, clock and handles; the direction unless preset,
    // with up from upReset.
    void              SetUp(const MathLib::ZVector3& upReset);
};

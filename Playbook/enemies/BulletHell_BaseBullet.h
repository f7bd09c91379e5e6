#pragma once

#include "infrastructure/ZEnum.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <string>

class BoxCollider;
class Collision;
class SphereCollider;
class Transform;

// The bullet of the bullet-hell sections, pooled by the BH_MinionController
// on "Mgr". Each frame it speeds up, turns about the camera's view axis (or
// homes on the player for a while), faces its way, moves, and leaves by
// range, by age, off screen in the top-down view or when the camera starts a
// transit. It hurts the player it touches.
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
    void              Update() override;
    // Hurts a player named by either side of the contact, unless a
    // player-only collider of its own leaves that to Update.
    void              OnCollisionEnter(Collision collision) override;
    // The set-up again after a take from the pool, with what the taker wrote
    // meanwhile: at the bullet's next Update, or when this resumes a frame
    // later, whichever comes first; once per take.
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

protected:
    // The own Transform and colliders, looked up again only after the
    // store's layout changed.
    Transform*        OwnTransform();

private:
    void              Reflect();
    // Speed, start point, clock and handles; the direction unless preset,
    // with up from upReset.
    void              SetUp(const MathLib::ZVector3& upReset);
    ZEnum<void>       ResumeSetUp();
    void              SetUpAfterTake();
    void              RefreshOwnLookUps();
    void              HitThroughPlayerOnlyCollider();
    void              HitPlayer(GameObject& target);
    void              Leave();
    bool              DueToLeave(const Transform& transform) const;
    void              ApplyCameraRules(const Transform& transform, float dt);
    void              Accelerate(float dt);
    void              Turn(const Transform& transform, const MathLib::ZVector3& viewAxis, float dt);
    void              Move(Transform& transform, float dt);
    void              Halt();
    void              Wave(Transform& transform, const MathLib::ZVector3& viewAxis);

    bool               setUpPending = false;
    unsigned long long lookedUpLayout = 0;
    const GameObject*  lookedUpFor = nullptr;
    Transform*         ownTransform = nullptr;
    SphereCollider*    ownSphere = nullptr;
    BoxCollider*       ownBox = nullptr;
};

/*
 * Flies one bullet from its set-up to its removal. Start, or Reinitialise after a take from the
 * pool, leads to SetUp, which resets speed, clock and start point; Update then tests the exit
 * rules, accelerates, turns, faces and moves, in that order. moveDir is the direction of travel
 * and lookDir the direction faced, and the two may differ. Player hits arrive either from
 * OnCollisionEnter or from a poll inside Update, depending on the collider, and both end in
 * HitPlayer. Each way out goes through Leave.
 */
#include "enemies/BulletHell_BaseBullet.h"

#include "ai/LeafNode.h"
#include "cutscenes/CamTransit.h"
#include "enemies/BulletHellRules.h"
#include "factory/graphics/Graphics.h"
#include "math/MathFunctions.h"
#include "math/Vector2.h"
#include "math/Vector4.h"
#include "physics/BoxCollider.h"
#include "physics/Collision.h"
#include "physics/SphereCollider.h"
#include "platform/SoundManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/Factory.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <cmath>

using MathLib::ZVector3;

namespace
{

// Registration runs while this file's statics are initialised; the comma expression lets the call
// serve as the initialiser of a bool.
[[maybe_unused]] const bool cRegistered = (RegisterComponentType<BulletHell_BaseBullet>(), true);

const int   cRangeDespawn = 1;
const int   cLifetimeDespawn = 2;
const int   cRangeOrLifetimeDespawn = 3;
const int   cLinearAccel = 1;
const int   cSquaredAccel = 2;
const int   cTopDownMode = 3;
const float cScreenMargin = 1.1f;
const float cOffScreenLimit = 0.1f;
const float cStopVolume = 0.7f;
const float cWavePhase = 3.14159f;

bool OffScreen(const MathLib::ZVector2& screen)
{
    // The margin lets a bullet go a little past an edge at 1: x = 1.05 still counts as on screen,
    // x = 1.2 does not.
    return screen.x < -cScreenMargin || screen.x > cScreenMargin || screen.y < -cScreenMargin ||
           screen.y > cScreenMargin;
}

// The camera's view axis: the Z row of its orientation; +z without one.
ZVector3 ViewAxis(const GameObjectHolder& camera)
{
    const Transform* const transform = CameraTransformOf(camera);
    return transform != nullptr ? transform->m_forward : ZVector3(0.0f, 0.0f, 1.0f);
}

ZVector3 WorldPosition(const GameObjectHolder& object)
{
    const Transform* const transform = ComponentOf<Transform>(object);
    return transform != nullptr ? transform->m_world_pos : ZVector3();
}

} // namespace

BulletHell_BaseBullet::BulletHell_BaseBullet()
{
    Reflect();
}

// The cached look-ups are left out of the list on purpose: they point at the original's
// components, and a copy that starts with empty ones finds its own at the first RefreshOwnLookUps.
BulletHell_BaseBullet::BulletHell_BaseBullet(const BulletHell_BaseBullet& other)
    : Monobehaviour(other)
    , mgr(other.mgr)
    , mainCamera(other.mainCamera)
    , player(other.player)
    , presetDir(other.presetDir)
    , stopSound(other.stopSound)
    , active(other.active)
    , usePooling(other.usePooling)
    , laserImmunity(other.laserImmunity)
    , waveMotion(other.waveMotion)
    , waveMag(other.waveMag)
    , wavePeriod(other.wavePeriod)
    , destroyUponCollision(other.destroyUponCollision)
    , destroyWhenTransit(other.destroyWhenTransit)
    , customDir(other.customDir)
    , disableLookAt(other.disableLookAt)
    , lookAtPlayer(other.lookAtPlayer)
    , seekPlayer(other.seekPlayer)
    , seekDuration(other.seekDuration)
    , despawnPolicy(other.despawnPolicy)
    , stopAtMaxRange(other.stopAtMaxRange)
    , maxRange(other.maxRange)
    , stopAtMaxDur(other.stopAtMaxDur)
    , maxDuration(other.maxDuration)
    , initSpeed(other.initSpeed)
    , accelPolicy(other.accelPolicy)
    , accel(other.accel)
    , angularVel(other.angularVel)
    , maxSpeed(other.maxSpeed)
    , damage(other.damage)
    , speed(other.speed)
    , elapsed(other.elapsed)
    , offScreenTime(other.offScreenTime)
    , hitPlayed(other.hitPlayed)
    , stopSoundPlayed(other.stopSoundPlayed)
    , startPos(other.startPos)
    , lookDir(other.lookDir)
    , moveDir(other.moveDir)
    , upDir(other.upDir)
    , setUpPending(other.setUpPending)
{
    Reflect();
}

void BulletHell_BaseBullet::Reflect()
{
    // The registered addresses point into this very object, which is why both constructors have to
    // call this.
    AddVariable("stopSound", &stopSound);
    AddVariable("active", &active);
    AddVariable("usePooling", &usePooling);
    AddVariable("laserImmunity", &laserImmunity);
    AddVariable("waveMotion", &waveMotion);
    AddVariable("waveMag", &waveMag);
    AddVariable("wavePeriod", &wavePeriod);
    AddVariable("destroyUponCollision", &destroyUponCollision);
    AddVariable("destroyWhenTransit", &destroyWhenTransit);
    AddVariable("customDir", &customDir);
    AddVariable("disableLookAt", &disableLookAt);
    AddVariable("lookAtPlayer", &lookAtPlayer);
    AddVariable("seekPlayer", &seekPlayer);
    AddVariable("seekDuration", &seekDuration);
    AddVariable("despawnPolicy", &despawnPolicy);
    AddVariable("stopAtMaxRange", &stopAtMaxRange);
    AddVariable("maxRange", &maxRange);
    AddVariable("stopAtMaxDur", &stopAtMaxDur);
    AddVariable("maxDuration", &maxDuration);
    AddVariable("initSpeed", &initSpeed);
    AddVariable("accelPolicy", &accelPolicy);
    AddVariable("accel", &accel);
    AddVariable("angularVel", &angularVel);
    AddVariable("maxSpeed", &maxSpeed);
    AddVariable("damage", &damage);
}

Component* BulletHell_BaseBullet::GetClass()
{
    return new BulletHell_BaseBullet();
}

Component* BulletHell_BaseBullet::Clone()
{
    return new BulletHell_BaseBullet(*this);
}

BulletHell_BaseBullet::~BulletHell_BaseBullet() = default;

void BulletHell_BaseBullet::Start()
{
    SetUp(ZVector3(0.0f, 1.0f, 0.0f));
}

ZEnum<void> BulletHell_BaseBullet::Reinitialise()
{
    // This method is not a coroutine itself, so the flag is up as soon as it is called, before the
    // returned coroutine has finished its wait. An Update in between can therefore do the set-up.
    setUpPending = true;
    return ResumeSetUp();
}

// A zero wait ends in a later frame's coroutine pass, after the bullet's
// next Update, which has done the set-up by then unless it was skipped.
ZEnum<void> BulletHell_BaseBullet::ResumeSetUp()
{
    co_yield WaitSeconds(0.0f);
    SetUpAfterTake();
}

void BulletHell_BaseBullet::SetUpAfterTake()
{
    // Update and the coroutine both come here after a take. The first clears the flag and the
    // second finds nothing to do, so a flight already begun is not reset.
    if (!setUpPending)
    {
        return;
    }
    setUpPending = false;
    Transform* const transform = OwnTransform();
    if (transform == nullptr)
    {
        SetUp(ZVector3(0.0f, 1.0f, 0.0f));
        return;
    }
    // Taken and placed since the last frame's matrices: the range rules
    // measure from the world position, which must be where the taker put it.
    transform->m_matrixValid = false;
    SetUp(transform->ApplyTRS().Basis3Y());
}

void BulletHell_BaseBullet::SetUp(const ZVector3& upReset)
{
    Transform* const transform = OwnTransform();
    speed = initSpeed;
    startPos = transform != nullptr ? transform->m_position : ZVector3();
    elapsed = 0.0f;
    // A spawner has already written moveDir and upDir when presetDir is set; without this test
    // each spawned bullet would fly towards -x.
    if (!presetDir)
    {
        moveDir = ZVector3(-1.0f, 0.0f, 0.0f);
        upDir = upReset;
    }
    // With customDir the facing is taken from the transform once, here, and Update does not
    // overwrite it with moveDir, so the bullet can fly one way and face another.
    lookDir = customDir && transform != nullptr ? transform->m_forward : moveDir;
    player = ScenePlayer();
    mgr = SceneMgr();
    mainCamera = SceneCamera();
}

void BulletHell_BaseBullet::Update()
{
    mainCamera = SceneCamera();
    if (!active)
    {
        return;
    }
    // This has to come before the exit rules: a bullet just taken from the pool still holds the
    // clock and start point of its last flight, and could be removed at once.
    SetUpAfterTake();
    Transform* const transform = OwnTransform();
    if (transform == nullptr)
    {
        return;
    }
    HitThroughPlayerOnlyCollider();
    const float dt = ZTime::GetInstance().deltaTime;
    elapsed += dt;
    if (!customDir)
    {
        // Copied before Turn changes moveDir, so the facing used below is the heading from before
        // this frame's turn.
        lookDir = moveDir;
    }
    // A despawn leaves the rest of the step to run on the parked object.
    if (DueToLeave(*transform))
    {
        Leave();
    }
    ApplyCameraRules(*transform, dt);
    Accelerate(dt);
    // Turn and Wave share this one axis, so the curve and the sideways swing lie in the same plane
    // across the view.
    const ZVector3 viewAxis = ViewAxis(mainCamera);
    Turn(*transform, viewAxis, dt);
    if (lookAtPlayer && player != nullptr)
    {
        lookDir = WorldPosition(player) - transform->m_world_pos;
    }
    if (!disableLookAt)
    {
        transform->LookAt(lookDir, false, upDir);
    }
    Move(*transform, dt);
    Wave(*transform, viewAxis);
}

void BulletHell_BaseBullet::OnCollisionEnter(Collision collision)
{
    if (!active)
    {
        return;
    }
    RefreshOwnLookUps();
    // A player-only collider is polled by HitThroughPlayerOnlyCollider; going on here as well
    // would hurt the player twice for one touch.
    if ((ownSphere != nullptr && ownSphere->OnlyPlayer) || (ownBox != nullptr && ownBox->OnlyPlayer))
    {
        return;
    }
    GameObject* const first = collision.transformA != nullptr ? collision.transformA->owner : nullptr;
    GameObject* const second = collision.transformB != nullptr ? collision.transformB->owner : nullptr;
    // The else branch keeps it to one hit per contact, with the first side tried before the
    // second.
    if (first != nullptr && first->tag == "Player")
    {
        HitPlayer(*first);
    }
    else if (second != nullptr && second->tag == "Player")
    {
        HitPlayer(*second);
    }
}

Transform* BulletHell_BaseBullet::OwnTransform()
{
    RefreshOwnLookUps();
    return ownTransform;
}

void BulletHell_BaseBullet::RefreshOwnLookUps()
{
    const unsigned long long layout = Interface::StoreLayoutGeneration();
    // The owner is compared along with the layout, so look-ups made before the component had its
    // present owner are not kept.
    if (lookedUpLayout == layout && lookedUpFor == owner)
    {
        return;
    }
    lookedUpLayout = layout;
    lookedUpFor = owner;
    ownTransform = ComponentOf<Transform>(owner);
    ownSphere = ComponentOf<SphereCollider>(owner);
    ownBox = ComponentOf<BoxCollider>(owner);
}

void BulletHell_BaseBullet::HitThroughPlayerOnlyCollider()
{
    // Uses the cached colliders without refreshing them, and so relies on the OwnTransform call
    // that Update makes just before. The sphere is taken before the box.
    const Collider* const collider =
        ownSphere != nullptr ? static_cast<const Collider*>(ownSphere) : static_cast<const Collider*>(ownBox);
    if (collider == nullptr || !collider->OnlyPlayer || !collider->colliding)
    {
        return;
    }
    // The flag says that something is touching but not what, so the scene's player is taken as the
    // target. The poll hits on each active frame the flag is up: a bullet that outlives its hits,
    // with damage 10, deals 30 over three such frames.
    const GameObjectHolder target = ScenePlayer();
    if (target != nullptr)
    {
        HitPlayer(**target);
    }
}

// The bubble belongs to the ship it flashes on.
void BulletHell_BaseBullet::HitPlayer(GameObject& target)
{
    const Transform* const transform = OwnTransform();
    ::HurtPlayer(target, damage, hitPlayed, mgr, transform != nullptr ? transform->m_position : ZVector3(), &target);
    // Without a Mgr object the bullet stays after a hit, whatever destroyUponCollision says.
    if (destroyUponCollision && mgr != nullptr)
    {
        Leave();
    }
}

void BulletHell_BaseBullet::Leave()
{
    Despawn(owner, usePooling, mgr);
}

// Only what the policy asks is measured.
bool BulletHell_BaseBullet::DueToLeave(const Transform& transform) const
{
    // Policy 1 tests range, 2 tests age and 3 leaves at whichever comes first. Any other value,
    // the default 0 included, disables both tests, leaving removal to the camera rules and to
    // hits.
    const bool byRange = despawnPolicy == cRangeDespawn || despawnPolicy == cRangeOrLifetimeDespawn;
    const bool byTime = despawnPolicy == cLifetimeDespawn || despawnPolicy == cRangeOrLifetimeDespawn;
    if (byTime && elapsed >= maxDuration)
    {
        return true;
    }
    // Squares are compared to save the root: with maxRange 10, an offset of (6, 8, 0) gives 36 +
    // 64 = 100 and the bullet leaves.
    return byRange && (transform.m_world_pos - startPos).LengthSq() >= maxRange * maxRange;
}

// Off screen counts in the top-down view, the transit everywhere else.
void BulletHell_BaseBullet::ApplyCameraRules(const Transform& transform, const float dt)
{
    if (mainCamera == nullptr)
    {
        return;
    }
    const CamTransit* const rig = RigOf(mainCamera);
    if (rig != nullptr && rig->mode == cTopDownMode)
    {
        const MathLib::ZVector4 point(transform.m_position, 1.0f);
        if (OffScreen(graphics::GetInstance().World2Screen(point)))
        {
            offScreenTime += dt;
            // Starting from zero, with steps of 0.016 the sixth off-screen frame reaches 0.096 and
            // the seventh 0.112, which is when the bullet leaves.
            if (offScreenTime >= cOffScreenLimit)
            {
                Leave();
            }
        }
        return;
    }
    if (destroyWhenTransit && rig != nullptr && rig->inTransit)
    {
        Leave();
    }
}

// The squared policy loses the sign of "accel".
void BulletHell_BaseBullet::Accelerate(const float dt)
{
    if (accelPolicy == cLinearAccel)
    {
        speed += accel * dt;
    }
    else if (accelPolicy == cSquaredAccel)
    {
        speed += accel * accel * dt;
    }
    // The limit holds in both directions: with maxSpeed 5, a speed of -7 becomes -5. With the
    // default maxSpeed of 0 any speed is cut to zero, so a moving bullet needs both values set.
    if (std::fabs(speed) > maxSpeed)
    {
        speed = speed >= 0.0f ? maxSpeed : -maxSpeed;
    }
}

void BulletHell_BaseBullet::Turn(const Transform& transform, const ZVector3& viewAxis, const float dt)
{
    if (!seekPlayer)
    {
        // Without a camera ViewAxis only supplies a stand-by +z, and the heading is left as it is.
        if (mainCamera != nullptr)
        {
            moveDir = RotatedAbout(moveDir, viewAxis, angularVel * dt);
        }
        return;
    }
    // Once the time is up the bullet keeps its last heading; it does not go over to the steady
    // turn above.
    if (elapsed >= seekDuration || player == nullptr)
    {
        return;
    }
    const ZVector3 toPlayer = (WorldPosition(player) - transform.m_world_pos).Normalized();
    // Nudges the heading towards the player by a fixed step instead of snapping to it. With
    // angularVel 90 and dt 0.02 the step is 1.5708 * 0.02, about 0.031. The length of moveDir may
    // drift from 1 this way, so Move and Wave normalise it before use.
    moveDir += (toPlayer - moveDir.Normalized()).Normalized() * (MathLib::DegToRad(angularVel) * dt);
}

void BulletHell_BaseBullet::Move(Transform& transform, const float dt)
{
    bool free = true;
    // The time limit has precedence: with both switches on, the range is not tested. The bullet
    // moves while elapsed is below maxDuration and stands still from then on, without being
    // removed by this rule.
    if (stopAtMaxDur)
    {
        free = maxDuration > elapsed;
    }
    else if (stopAtMaxRange)
    {
        free = maxRange * maxRange > (transform.m_world_pos - startPos).LengthSq();
    }
    if (!free)
    {
        Halt();
        return;
    }
    transform.m_position += moveDir.Normalized() * (speed * dt);
    if (!stopAtMaxDur && !stopAtMaxRange)
    {
        stopSoundPlayed = false;
    }
}

void BulletHell_BaseBullet::Halt()
{
    // Move calls this on every frame after the limit, and the flag keeps the sound to the first of
    // them.
    if (!stopSoundPlayed && !stopSound.empty())
    {
        SoundManager::GetInstance().PlayAudio(stopSound, false, cStopVolume);
        stopSoundPlayed = true;
    }
}

// Once per frame, not scaled by the step.
void BulletHell_BaseBullet::Wave(Transform& transform, const ZVector3& viewAxis)
{
    if (!waveMotion || mainCamera == nullptr)
    {
        return;
    }
    // The cross product is at right angles to both travel and view, so the swing goes sideways as
    // the camera sees it. A bullet flying straight along the view axis gets a zero vector and does
    // not swing.
    const ZVector3 side = moveDir.Normalized().Cross(viewAxis);
    // With wavePeriod 1 and waveMag 1 the sine is about 0 at elapsed 0 and about -1 at elapsed
    // 1.57. The result is added to the position, so the offsets of successive frames add up.
    transform.m_position += side * (std::sin((elapsed + cWavePhase) * wavePeriod) * waveMag);
}

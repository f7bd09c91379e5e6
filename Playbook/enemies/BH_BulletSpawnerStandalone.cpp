/*
 * Fires volleys of shots, each shot made of several bullets. Update works as a small state machine
 * that takes one step a frame: wait out the volley cooldown, close a finished volley, wait out the
 * shot timer, or fire. FireShot sets the direction of the whole shot from the volley spread, then
 * fans the single bullets around it with the shot spread. Start must run first, since it sets the
 * aim and finds the "Mgr" object that bullets are taken through. OnCollisionEnter lets the emitter
 * itself hurt the player.
 */
#include "enemies/BH_BulletSpawnerStandalone.h"

#include "ai/LeafNode.h"
#include "enemies/BulletHell_BaseBullet.h"
#include "enemies/BulletHellRules.h"
#include "math/Random.h"
#include "physics/Collision.h"
#include "reflection/ClassRegistry.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <cmath>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<BH_BulletSpawnerStandalone>(), true);

const int cEvenSpread = 1;
const int cRandomSpread = 2;

} // namespace

BH_BulletSpawnerStandalone::BH_BulletSpawnerStandalone()
{
    Reflect();
}

BH_BulletSpawnerStandalone::BH_BulletSpawnerStandalone(const BH_BulletSpawnerStandalone& other)
    : Monobehaviour(other)
    , mgr(other.mgr)
    , bulletPrefabName(other.bulletPrefabName)
    , active(other.active)
    , damages(other.damages)
    , hitOnce(other.hitOnce)
    , forward(other.forward)
    , volleyDir(other.volleyDir)
    , spawnOffset(other.spawnOffset)
    , shotNum(other.shotNum)
    , shotCounter(other.shotCounter)
    , spawnsPerShot(other.spawnsPerShot)
    , shotSpreadPolicy(other.shotSpreadPolicy)
    , shotSpreadAxis(other.shotSpreadAxis)
    , volleySpreadPolicy(other.volleySpreadPolicy)
    , volleySpreadAxis(other.volleySpreadAxis)
    , volleySpreadAngleMin(other.volleySpreadAngleMin)
    , volleySpreadAngleMax(other.volleySpreadAngleMax)
    , volleyInterval(other.volleyInterval)
    , currVolleyCooldown(other.currVolleyCooldown)
    , shotinterval(other.shotinterval)
    , shotTimer(other.shotTimer)
    , damage(other.damage)
    , shotSpreadAngleMin(other.shotSpreadAngleMin)
    , shotSpreadAngleMax(other.shotSpreadAngleMax)
    , missing(other.missing)
{
    Reflect();
}

void BH_BulletSpawnerStandalone::Reflect()
{
    AddVariable("active", &active);
    AddVariable("damages", &damages);
    AddVariable("damage", &damage);
    AddVariable("bulletPrefabName", &bulletPrefabName);
    AddVariable("currVolleyCooldown", &currVolleyCooldown);
    AddVariable("volleyInterval", &volleyInterval);
    AddVariable("volleySpreadPolicy", &volleySpreadPolicy);
    AddVariable("volleySpreadAxis", &volleySpreadAxis);
    AddVariable("volleySpreadAngleMin", &volleySpreadAngleMin);
    AddVariable("volleySpreadAngleMax", &volleySpreadAngleMax);
    AddVariable("shotinterval", &shotinterval);
    AddVariable("shotNum", &shotNum);
    AddVariable("spawnsPerShot", &spawnsPerShot);
    AddVariable("shotSpreadPolicy", &shotSpreadPolicy);
    AddVariable("shotSpreadAxis", &shotSpreadAxis);
    AddVariable("shotSpreadAngleMin", &shotSpreadAngleMin);
    AddVariable("shotSpreadAngleMax", &shotSpreadAngleMax);
    AddVariable("spawnOffset", &spawnOffset);
}

Component* BH_BulletSpawnerStandalone::GetClass()
{
    return new BH_BulletSpawnerStandalone();
}

Component* BH_BulletSpawnerStandalone::Clone()
{
    return new BH_BulletSpawnerStandalone(*this);
}

BH_BulletSpawnerStandalone::~BH_BulletSpawnerStandalone() = default;

// Tells whether a direction is to be rotated at all. An even spread needs at least two items,
// while a random one applies even to a single item.
bool BH_BulletSpawnerStandalone::Spreads(const int policy, const int n)
{
    return (policy == cEvenSpread && n > 1) || policy == cRandomSpread;
}

float BH_BulletSpawnerStandalone::SpreadAngle(const int policy, const int n, const int j, const float minDegrees,
                                              const float maxDegrees)
{
    if (policy == cEvenSpread && n > 1)
    {
        // Dividing by n - 1 puts the first and last item exactly on the limits: four items from
        // -30 to 30 are 20 degrees apart, at -30, -10, 10 and 30.
        return minDegrees + (maxDegrees - minDegrees) / static_cast<float>(n - 1) * static_cast<float>(j);
    }
    if (policy != cRandomSpread)
    {
        return 0.0f;
    }
    // A span under one whole degree leaves nothing to draw from.
    const int span = static_cast<int>(maxDegrees - minDegrees);
    // The remainder below needs a divisor other than 0.
    if (span == 0)
    {
        return minDegrees;
    }
    // Draws whole steps above the minimum. From -30 to 30 the span is 60, so a remainder of 0
    // gives -29 and one of 59 gives 30; the maximum can come up, the minimum cannot.
    return static_cast<float>(MathLib::Rand() % span + 1) + minDegrees;
}

// Minus the Z row of the model matrix: the way the emitter faces.
void BH_BulletSpawnerStandalone::Aim()
{
    Transform* const transform = owner->GetComponent<Transform>();
    if (transform != nullptr)
    {
        // Without a Transform the last forward is kept.
        forward = -transform->ApplyTRS().Basis3Z();
    }
}

void BH_BulletSpawnerStandalone::Start()
{
    shotTimer = 0.0f;
    Aim();
    volleyDir = forward;
    mgr = GetFactory()->FindGameObjectHandleWithTag("Mgr");
}

void BH_BulletSpawnerStandalone::Update()
{
    if (!active)
    {
        return;
    }
    const float dt = ZTime::GetInstance().deltaTime;
    // The aim follows the emitter only during the cooldown. Once shots begin, forward stays fixed,
    // so all angles of a volley are measured from the same direction.
    if (currVolleyCooldown > 0.0f)
    {
        currVolleyCooldown -= dt;
        Aim();
        return;
    }
    // Tested before the shot timer, so the time left by the last shot is not used up here but
    // waited out after the cooldown, ahead of the next volley's first shot. A shotNum of 0 or less
    // always ends in this branch and never fires.
    if (shotCounter >= shotNum)
    {
        volleyDir = forward;
        currVolleyCooldown = volleyInterval;
        shotCounter = 0;
        return;
    }
    if (shotTimer > 0.0f)
    {
        shotTimer -= dt;
        return;
    }
    FireShot();
}

ZVector3 BH_BulletSpawnerStandalone::SpreadAxis(const int axis)
{
    Transform* const transform = owner->GetComponent<Transform>();
    if (transform == nullptr)
    {
        return ZVector3();
    }
    // Brings the matrix up to date before the axis is read from the Transform.
    transform->ApplyTRS();
    // The leading :: is needed: the member of the same name hides the free function.
    return ::SpreadAxis(*transform, axis);
}

void BH_BulletSpawnerStandalone::FireShot()
{
    if (Spreads(volleySpreadPolicy, shotNum))
    {
        // shotCounter is the index of this shot within the volley, running from 0 to shotNum - 1,
        // which is why it is raised only at the end.
        const float angle =
            SpreadAngle(volleySpreadPolicy, shotNum, shotCounter, volleySpreadAngleMin, volleySpreadAngleMax);
        volleyDir = RotatedAbout(forward, SpreadAxis(volleySpreadAxis), angle);
    }
    const Transform* const own = owner->GetComponent<Transform>();
    // The offset is added as it stands, along the world axes; it does not turn with the emitter.
    const ZVector3 origin = (own != nullptr ? own->m_world_pos : ZVector3()) + spawnOffset;
    for (int i = 0; i < spawnsPerShot; ++i)
    {
        const GameObjectHolder taken = TakeBullet(bulletPrefabName, mgr, missing, "BH_BulletSpawnerStandalone");
        // A bullet that cannot be had is skipped, yet the timer and counter below still advance,
        // so the volley runs to its end.
        if (taken == nullptr)
        {
            continue;
        }
        Transform* const placed = (*taken)->GetComponent<Transform>();
        if (placed != nullptr)
        {
            placed->m_position = origin;
        }
        // Done before the bullet component is looked up, so an object without one is still placed
        // and watched but gets no direction.
        WatchBullet(mgr, taken);
        BulletHell_BaseBullet* const bullet = BulletOf(taken);
        if (bullet == nullptr)
        {
            continue;
        }
        bullet->presetDir = true;
        bullet->moveDir = volleyDir;
        if (Spreads(shotSpreadPolicy, spawnsPerShot))
        {
            const float angle = SpreadAngle(shotSpreadPolicy, spawnsPerShot, i, shotSpreadAngleMin, shotSpreadAngleMax);
            // Turns the bullet away from the shot's direction, not from forward. If the volley
            // angle is -10 and three bullets spread from -10 to 10 about the same axis, they end
            // up at -20, -10 and 0 degrees from forward.
            bullet->moveDir = RotatedAbout(bullet->moveDir, SpreadAxis(shotSpreadAxis), angle);
        }
    }
    shotTimer = shotinterval;
    shotCounter += 1;
}

void BH_BulletSpawnerStandalone::OnCollisionEnter(Collision collision)
{
    // Contact hurts only while the emitter is active and "damages" is set; the bullets' own damage
    // is not decided here.
    if (!active || !damages)
    {
        return;
    }
    const Transform* const own = owner->GetComponent<Transform>();
    HurtPlayerOnContact(collision, damage, hitOnce, mgr, own != nullptr ? own->m_position : ZVector3());
}

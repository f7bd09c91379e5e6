/*
 * Turns a bullet into a moving emitter that fires volleys of shots, each shot made of one or more
 * bullets. Every active frame first runs the base bullet's Update and the death check, then does
 * one thing: count down the cooldown, end the volley, wait for the next shot, or fire. FireShot
 * picks the direction of the shot, and AimSpawn passes it to each bullet with a further spread of
 * its own. lookDir and upDir carry the current aim, while volleyBaseDir and volleyBaseUp keep the
 * aim that spreads start from.
 */
#include "enemies/BulletHell_BulletSpawner.h"

#include "ai/LeafNode.h"
#include "cutscenes/CamTransit.h"
#include "enemies/BH_BulletSpawnerStandalone.h"
#include "enemies/BH_MinionController.h"
#include "enemies/BulletHellRules.h"
#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "math/Vector2.h"
#include "math/Vector4.h"
#include "physics/Collision.h"
#include "platform/SoundManager.h"
#include "player/CommonShipSys.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <utility>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<BulletHell_BulletSpawner>(), true);

const char* const cName = "BulletHell_BulletSpawner";
const int         cArcMode = 1;
const int         cEvenSpread = 1;
const int         cRandomSpread = 2;
const int         cZAxis = 2;
const float       cShotVolume = 0.07f;

bool InArcMode(const GameObjectHolder& camera)
{
    // A missing camera or rig counts as not being in this mode.
    const CamTransit* const rig = RigOf(camera);
    return rig != nullptr && rig->mode == cArcMode;
}

} // namespace

BulletHell_BulletSpawner::BulletHell_BulletSpawner()
{
    Reflect();
}

// shipSys is copied although it belongs to the original's object; Start has to run before it is
// used, as it looks the component up again.
BulletHell_BulletSpawner::BulletHell_BulletSpawner(const BulletHell_BulletSpawner& other)
    : BulletHell_BaseBullet(other)
    , active(other.active)
    , damages(other.damages)
    , shootWithinScreen(other.shootWithinScreen)
    , handleDestruction(other.handleDestruction)
    , bulletPrefabName(other.bulletPrefabName)
    , volleyInterval(other.volleyInterval)
    , currVolleyCooldown(other.currVolleyCooldown)
    , volleySpreadPolicy(other.volleySpreadPolicy)
    , volleySpreadAxis(other.volleySpreadAxis)
    , volleySpreadAngleMin(other.volleySpreadAngleMin)
    , volleySpreadAngleMax(other.volleySpreadAngleMax)
    , volleySpreadPingPong(other.volleySpreadPingPong)
    , volleyBulletRotPP(other.volleyBulletRotPP)
    , shotinterval(other.shotinterval)
    , shotNum(other.shotNum)
    , spawnsPerShot(other.spawnsPerShot)
    , shotSpreadPolicy(other.shotSpreadPolicy)
    , shotSpreadAxis(other.shotSpreadAxis)
    , shotSpreadAngleMin(other.shotSpreadAngleMin)
    , shotSpreadAngleMax(other.shotSpreadAngleMax)
    , shotSpreadPingPong(other.shotSpreadPingPong)
    , shotBulletRotPP(other.shotBulletRotPP)
    , spawnOffset(other.spawnOffset)
    , shotSound(other.shotSound)
    , volleySound(other.volleySound)
    , spawnOwner(other.spawnOwner)
    , shipSys(other.shipSys)
    , volleyBaseDir(other.volleyBaseDir)
    , volleyBaseUp(other.volleyBaseUp)
    , rotSign(other.rotSign)
    , shotTimer(other.shotTimer)
    , shotCount(other.shotCount)
    , missing(other.missing)
{
    Reflect();
}

// The emitter's "active" replaces the bullet's entry of that name.
void BulletHell_BulletSpawner::Reflect()
{
    AddVariable("active", &active);
    AddVariable("damages", &damages);
    AddVariable("shootWithinScreen", &shootWithinScreen);
    AddVariable("handleDestruction", &handleDestruction);
    AddVariable("bulletPrefabName", &bulletPrefabName);
    AddVariable("volleyInterval", &volleyInterval);
    AddVariable("currVolleyCooldown", &currVolleyCooldown);
    AddVariable("volleySpreadPolicy", &volleySpreadPolicy);
    AddVariable("volleySpreadAxis", &volleySpreadAxis);
    AddVariable("volleySpreadAngleMin", &volleySpreadAngleMin);
    AddVariable("volleySpreadAngleMax", &volleySpreadAngleMax);
    AddVariable("volleySpreadPingPong", &volleySpreadPingPong);
    AddVariable("volleyBulletRotPP", &volleyBulletRotPP);
    AddVariable("shotinterval", &shotinterval);
    AddVariable("shotNum", &shotNum);
    AddVariable("spawnsPerShot", &spawnsPerShot);
    AddVariable("shotSpreadPolicy", &shotSpreadPolicy);
    AddVariable("shotSpreadAxis", &shotSpreadAxis);
    AddVariable("shotSpreadAngleMin", &shotSpreadAngleMin);
    AddVariable("shotSpreadAngleMax", &shotSpreadAngleMax);
    AddVariable("shotSpreadPingPong", &shotSpreadPingPong);
    AddVariable("shotBulletRotPP", &shotBulletRotPP);
    AddVariable("spawnOffset", &spawnOffset);
    AddVariable("shotSound", &shotSound);
    AddVariable("volleySound", &volleySound);
}

Component* BulletHell_BulletSpawner::GetClass()
{
    return new BulletHell_BulletSpawner();
}

Component* BulletHell_BulletSpawner::Clone()
{
    return new BulletHell_BulletSpawner(*this);
}

BulletHell_BulletSpawner::~BulletHell_BulletSpawner() = default;

void BulletHell_BulletSpawner::Start()
{
    // The base goes first because its SetUp writes the moveDir and upDir that the volley's base is
    // taken from below.
    BulletHell_BaseBullet::Start();
    volleyBaseDir = moveDir;
    shotTimer = 0.0f;
    Transform* const transform = OwnTransform();
    // Unless the direction was preset, SetUp has just put upDir to +y; the volley's base takes the
    // object's own Y row instead.
    volleyBaseUp = presetDir || transform == nullptr ? upDir : transform->m_modelMatrix.Basis3Y();
    mgr = SceneMgr();
    // Clears the stamp so that a pointer carried over from a cloned emitter is not taken for a
    // current one.
    shipSysLayout = 0;
    RefreshShipSys();
    BulletHell_BaseBullet::active = active;
}

void BulletHell_BulletSpawner::Update()
{
    // There are two fields named "active", and the base methods read their own. Copying before the
    // early return makes switching the emitter off reach the base as well.
    BulletHell_BaseBullet::active = active;
    if (!active)
    {
        return;
    }
    BulletHell_BaseBullet::Update();
    CheckDeath();
    Transform* const transform = OwnTransform();
    // Off screen the return comes before the timers, so cooldown and shot interval stand still
    // until the emitter is back in view. The emitter itself has already moved.
    if (transform == nullptr || OutsideScreen())
    {
        return;
    }
    const float dt = ZTime::GetInstance().deltaTime;
    // The frame that takes the cooldown to zero or below still fires nothing: from 0.03 with steps
    // of 0.02 it goes to 0.01, then -0.01, and the third frame goes on to the shots. Meanwhile the
    // base follows the current aim, so a volley starts from where the emitter last faced.
    if (currVolleyCooldown > 0.0f)
    {
        currVolleyCooldown -= dt;
        volleyBaseDir = lookDir;
        volleyBaseUp = upDir;
        return;
    }
    // With shotNum 3 the shots go out at counts 0, 1 and 2, and the frame after the last one ends
    // the volley without waiting for shotTimer.
    if (shotCount >= shotNum)
    {
        EndVolley();
        return;
    }
    transform->LookAt(lookDir, false, upDir);
    if (shotTimer > 0.0f)
    {
        shotTimer -= dt;
        return;
    }
    FireShot(*transform);
    // The timer is set, not added to, so any overshoot is dropped. With shotinterval 0.1 and steps
    // of 0.04 it runs 0.06, 0.02, -0.02 and the next shot comes on the fourth frame, after 0.16.
    shotTimer = shotinterval;
    shotCount += 1;
}

void BulletHell_BulletSpawner::OnCollisionEnter(Collision collision)
{
    if (active && damages)
    {
        BulletHell_BaseBullet::OnCollisionEnter(collision);
    }
}

// Found at Start; found again should the store's layout change, so that a
// removed health component is never read.
void BulletHell_BulletSpawner::RefreshShipSys()
{
    const unsigned long long layout = Interface::StoreLayoutGeneration();
    if (shipSysLayout != layout)
    {
        shipSys = ComponentOf<CommonShipSys>(owner);
        shipSysLayout = layout;
    }
}

// Every frame while the health is used up, until the object is gone.
void BulletHell_BulletSpawner::CheckDeath()
{
    RefreshShipSys();
    // An emitter without a CommonShipSys has no health to lose and is not removed here.
    if (shipSys == nullptr || shipSys->currHullHealth > 0.0f)
    {
        return;
    }
    // The power-up is asked of the controller on spawnOwner, not on mgr. Without one there is no
    // drop, but the destruction below still goes ahead.
    BH_MinionController* const spawner = ComponentOf<BH_MinionController>(spawnOwner);
    const Transform* const transform = OwnTransform();
    if (spawner != nullptr && transform != nullptr)
    {
        spawner->TrySpawnPowerUp(transform->m_world_pos, InArcMode(mainCamera));
    }
    if (handleDestruction)
    {
        owner->Destroy();
    }
}

// Exactly on the edge still counts as on screen.
bool BulletHell_BulletSpawner::OutsideScreen()
{
    if (!shootWithinScreen)
    {
        return false;
    }
    // OwnTransform is dereferenced untested, so callers must make sure it exists; Update does so
    // in the same condition, before this call.
    const MathLib::ZVector2 screen =
        graphics::GetInstance().World2Screen(MathLib::ZVector4(OwnTransform()->m_world_pos, 1.0f));
    return screen.x < -1.0f || screen.x > 1.0f || screen.y < -1.0f || screen.y > 1.0f;
}

void BulletHell_BulletSpawner::FireShot(Transform& transform)
{
    if (BH_BulletSpawnerStandalone::Spreads(volleySpreadPolicy, shotNum))
    {
        const float angle = BH_BulletSpawnerStandalone::SpreadAngle(volleySpreadPolicy, shotNum, shotCount,
                                                                    volleySpreadAngleMin, volleySpreadAngleMax);
        // A direction that lies along the axis is unchanged by a turn about it. That is why a
        // spread about the Z axis also has to turn the up vector below.
        const ZVector3 axis = ::SpreadAxis(transform, volleySpreadAxis);
        // Turned from the volley's base and not from the last lookDir, so that the angles of
        // successive shots do not add up.
        lookDir = RotatedAbout(volleyBaseDir, axis, angle);
        // Random turns of the up vector add up over a volley; its end puts
        // the base back.
        if (volleySpreadAxis == cZAxis && volleySpreadPolicy == cEvenSpread)
        {
            upDir = RotatedAbout(volleyBaseUp, axis, angle);
        }
        else if (volleySpreadAxis == cZAxis && volleySpreadPolicy == cRandomSpread)
        {
            upDir = RotatedAbout(upDir, axis, angle);
        }
    }
    // AimSpawn reads the shot's spread axis from this transform, so it is turned to the new aim
    // before the loop.
    transform.LookAt(lookDir, false, upDir);
    for (int i = 0; i < spawnsPerShot; ++i)
    {
        // An empty handle makes TakeBullet skip the pool and create a new instance.
        const GameObjectHolder pool = usePooling ? mgr : GameObjectHolder();
        const GameObjectHolder spawn = TakeBullet(bulletPrefabName, pool, missing, cName);
        if (spawn != nullptr)
        {
            AimSpawn(spawn, transform, i);
        }
    }
    // Swapped after the loop, so the bullets of one shot share the same limits. A range of -30 to
    // 30 becomes 30 to -30 for the next shot, and returns after the one that follows.
    if (shotSpreadPingPong)
    {
        std::swap(shotSpreadAngleMin, shotSpreadAngleMax);
    }
    if (shotBulletRotPP)
    {
        rotSign = -rotSign;
    }
    if (!shotSound.empty())
    {
        SoundManager::GetInstance().PlayAudio(shotSound, false, cShotVolume);
    }
}

void BulletHell_BulletSpawner::AimSpawn(const GameObjectHolder spawn, const Transform& transform, const int index)
{
    Transform* const placed = spawn->GetComponent<Transform>();
    if (placed != nullptr)
    {
        // The offset is added along the world's axes; it does not turn with the emitter.
        placed->m_position = transform.m_world_pos + spawnOffset;
    }
    SpriteComponent* const sprite = InArcMode(mainCamera) ? spawn->GetComponent<SpriteComponent>() : nullptr;
    if (sprite != nullptr)
    {
        sprite->billboarded = true;
    }
    WatchBullet(mgr, spawn);
    // GetComponent finds no bullet through an emitter's class name.
    BulletHell_BaseBullet* const bullet = BulletOf(spawn);
    if (bullet == nullptr)
    {
        return;
    }
    // Tells the bullet's own set-up to keep the moveDir and upDir written here.
    bullet->presetDir = true;
    bullet->moveDir = lookDir;
    bullet->angularVel *= static_cast<float>(rotSign);
    bullet->upDir = upDir;
    if (BH_BulletSpawnerStandalone::Spreads(shotSpreadPolicy, spawnsPerShot))
    {
        const float angle = BH_BulletSpawnerStandalone::SpreadAngle(shotSpreadPolicy, spawnsPerShot, index,
                                                                    shotSpreadAngleMin, shotSpreadAngleMax);
        // The shot's angle goes on top of the volley's, since moveDir already holds the turned
        // lookDir: 20 from the volley and 10 from the shot about the same axis make 30. The up
        // vector does not take part in this second turn.
        bullet->moveDir = RotatedAbout(bullet->moveDir, ::SpreadAxis(transform, shotSpreadAxis), angle);
    }
}

void BulletHell_BulletSpawner::EndVolley()
{
    if (volleySpreadPingPong)
    {
        std::swap(volleySpreadAngleMin, volleySpreadAngleMax);
    }
    if (volleyBulletRotPP)
    {
        rotSign = -rotSign;
    }
    if (!volleySound.empty())
    {
        SoundManager::GetInstance().PlayAudio(volleySound, false, cShotVolume);
    }
    // The last shot left the aim turned. The cooldown frames copy lookDir and upDir into the base,
    // so without this step a leftover turn could become the next volley's starting aim.
    lookDir = volleyBaseDir;
    upDir = volleyBaseUp;
    // shotTimer still holds the interval of the last shot and counts down only after the cooldown,
    // so volleyInterval 2 with shotinterval 0.5 gives a pause of about 2.5. With volleyInterval 0
    // the cooldown branch is skipped and the old base is used again.
    currVolleyCooldown = volleyInterval;
    shotCount = 0;
}

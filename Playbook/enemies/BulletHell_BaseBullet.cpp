#include "enemies/BulletHell_BaseBullet.h"

#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<BulletHell_BaseBullet>(), true);

} // namespace

BulletHell_BaseBullet::BulletHell_BaseBullet()
{
    Reflect();
}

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
{
    Reflect();
}

void BulletHell_BaseBullet::Reflect()
{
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
    co_yield WaitSeconds(0.0f);
    Transform* const transform = ComponentOf<Transform>(owner);
    SetUp(transform != nullptr ? transform->m_modelMatrix.Basis3Y() : ZVector3(0.0f, 1.0f, 0.0f));
}

void BulletHell_BaseBullet::SetUp(const ZVector3& upReset)
{
    Transform* const transform = ComponentOf<Transform>(owner);
    speed = initSpeed;
    startPos = transform != nullptr ? transform->m_position : ZVector3();
    elapsed = 0.0f;
    if (!presetDir)
    {
        moveDir = ZVector3(-1.0f, 0.0f, 0.0f);
        upDir = upReset;
    }
    lookDir = customDir && transform != nullptr ? transform->m_forward : moveDir;
    player = GetFactory()->FindGameObjectHandleWithTag("Player");
    mgr = GetFactory()->FindGameObjectHandleWithTag("Mgr");
    mainCamera = GetFactory()->FindGameObjectHandle("MainCamera");
}

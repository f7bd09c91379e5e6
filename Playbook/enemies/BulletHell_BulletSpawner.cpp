#include "enemies/BulletHell_BulletSpawner.h"

#include "reflection/ClassRegistry.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<BulletHell_BulletSpawner>(), true);

} // namespace

BulletHell_BulletSpawner::BulletHell_BulletSpawner()
{
    Reflect();
}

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
    BulletHell_BaseBullet::Start();
    BulletHell_BaseBullet::active = active;
}

void BulletHell_BulletSpawner::Update()
{
    BulletHell_BaseBullet::active = active;
}

#include "player/tests/WeaponsFixture.h"

#include "factory/graphics/components/LightComponent.h"
#include "math/Vector4.h"
#include "physics/Collision.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "platform/InputSeam.h"
#include "player/CommonShipSys.h"
#include "player/KineticBarrel.h"
#include "player/KineticProjectile.h"
#include "player/LaserBarrel.h"
#include "player/LazerProjectile.h"
#include "player/MissleSwarm.h"
#include "player/Targetter.h"
#include "player/WeaponsController.h"
#include "runtime/Transform.h"
#include "ui/DelayedLazerImpact.h"

#include <cmath>
#include <set>
#include <string>
#include <vector>

using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

const ZVector4 cDark(0.0f, 0.0f, 0.0f, 1.0f);
const ZVector4 cFlashColour(1.0f, 0.5f, 0.25f, 1.0f);

void ExpectNear(const ZVector3& actual, const ZVector3& expected, const float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class WeaponFireTest : public WeaponsTest
{
protected:
    // The objects of that name not seen before, now recorded as seen.
    std::vector<GameObject*> Fresh(const std::string& name)
    {
        std::vector<GameObject*> fresh;
        for (GameObject* const object : Named(name))
        {
            if (seen.insert(object->id).second)
            {
                fresh.push_back(object);
            }
        }
        return fresh;
    }

    // The spawn point of a barrel "offset" 2 in front of it.
    static ZVector3 SpawnPoint(GameObject* barrel)
    {
        return WorldOf(barrel) + TransformOf(barrel).m_modelMatrix.Basis3Z().Normalized() * 2.0f;
    }

    Collision Contact(GameObject* first, GameObject* second)
    {
        Collision contact;
        contact.colliderA = ColliderOf(first);
        contact.colliderB = ColliderOf(second);
        contact.transformA = &TransformOf(first);
        contact.transformB = &TransformOf(second);
        return contact;
    }

    static Collider* ColliderOf(GameObject* object)
    {
        Collider* const found = object->GetComponent<SphereCollider>();
        return found != nullptr
                   ? found
                   : dynamic_cast<Collider*>(GetFactory()->AddComponent(object, "SphereCollider", false));
    }

    int SoundsStartingWith(const std::string& prefix, const std::string& suffix = "") const
    {
        int count = 0;
        for (const SoundCall& call : SoundLog())
        {
            const bool starts = call.name.rfind(prefix, 0) == 0;
            const bool ends = call.name.size() >= suffix.size() &&
                              call.name.compare(call.name.size() - suffix.size(), suffix.size(), suffix) == 0;
            count += call.kind == SoundCall::Play && starts && ends ? 1 : 0;
        }
        return count;
    }

    std::set<int> seen;
};

// Held for 64 frames the gun fires every 0.125 s from both barrels, each
// bullet from its barrel's spawn point towards the target, at the rig's
// speed plus its own.
TEST_F(WeaponFireTest, TheGunFiresEveryIntervalTowardsTheTarget)
{
    Build();
    GameObject* const enemy = Enemy(ZVector3(3.0f, 4.0f, 40.0f));
    BodyOf(rig).velocity = ZVector3(0.0f, 0.0f, 2.0f);
    BeginPlay();
    weapons->nearestTargetID = enemy->id;
    HoldFire();
    int leftShots = 0;
    int rightShots = 0;
    for (int frame = 0; frame < 64; ++frame)
    {
        const ZVector3 leftSpawn = SpawnPoint(left);
        const ZVector3 rightSpawn = SpawnPoint(right);
        const ZVector3 target = TransformOf(enemy).m_position;
        RunFrames(1);
        for (GameObject* const bullet : Fresh("KineticProjectile"))
        {
            const ZVector3 from = TransformOf(bullet).m_position;
            const bool fromLeft = (from - leftSpawn).Length() < 1e-4f;
            EXPECT_TRUE(fromLeft || (from - rightSpawn).Length() < 1e-4f);
            (fromLeft ? leftShots : rightShots) += 1;
            const KineticProjectile& shot = *bullet->GetComponent<KineticProjectile>();
            ExpectNear(shot.direction, (target - from).Normalized(), 1e-5f);
            EXPECT_FLOAT_EQ(shot.speed, 52.0f);
            EXPECT_FLOAT_EQ(shot.damage, 5.0f);
            EXPECT_FLOAT_EQ(shot.lifetime, 10.0f);
        }
    }
    InputSeam::ReleaseMouseButton("left");
    EXPECT_EQ(leftShots, 8);
    EXPECT_EQ(rightShots, 8);
    EXPECT_FLOAT_EQ(weapons->kineticCurrentAmmo, 34.0f);
    EXPECT_EQ(SoundCalls("KF_ALT").size(), 16u);
    EXPECT_EQ(SoundCalls("KF_BASS").size(), 16u);

    // Started, a bullet flies along its direction.
    RunFrames(1);
    GameObject* const bullet = Named("KineticProjectile").front();
    const KineticProjectile& shot = *bullet->GetComponent<KineticProjectile>();
    ExpectNear(BodyOf(bullet).velocity, shot.direction * shot.speed, 1e-4f);
}

// Without a target a bullet flies along its barrel; the barrel's shot
// lights its flash, and the flash goes dark on its own timer.
TEST_F(WeaponFireTest, WithoutATargetBulletsFlyAlongTheBarrelAndTheFlashLights)
{
    Build();
    BeginPlay();
    RunFrames(1);
    const std::list<GameObject*> children = left->GetChildren();
    std::vector<LightComponent*> lights;
    for (GameObject* const child : children)
    {
        if (child->name == "BarrelFlash")
        {
            lights.push_back(child->GetComponent<LightComponent>());
            EXPECT_EQ(TransformOf(child).m_position, ZVector3(0.0f, 1.0f, 10.0f));
        }
    }
    ASSERT_EQ(lights.size(), 2u) << "one for the gun, one for the laser";
    EXPECT_EQ(lights[0]->m_diffuseIntensity, cDark);
    EXPECT_EQ(lights[1]->m_diffuseIntensity, cDark);

    left->GetComponent<KineticBarrel>()->fireTimer = 1.0f;
    left->GetComponent<KineticBarrel>()->Fire();
    ASSERT_EQ(Named("KineticProjectile").size(), 1u);
    ExpectNear(Named("KineticProjectile")[0]->GetComponent<KineticProjectile>()->direction, ZVector3(0.0f, 0.0f, 1.0f),
               1e-6f);
    const bool lit = lights[0]->m_diffuseIntensity == cFlashColour || lights[1]->m_diffuseIntensity == cFlashColour;
    EXPECT_TRUE(lit);
    RunFrames(4);
    EXPECT_EQ(lights[0]->m_diffuseIntensity, cDark);
    EXPECT_EQ(lights[1]->m_diffuseIntensity, cDark);
}

// A barrel of no width keeps its flash on itself.
TEST_F(WeaponFireTest, ABarrelOfNoWidthKeepsItsFlashAtItsOrigin)
{
    Build();
    TransformOf(left).m_scale = ZVector3(0.0f, 1.0f, 1.0f);
    TransformOf(right).m_scale = ZVector3(2.0f, 2.0f, 2.0f);
    BeginPlay();
    RunFrames(1);
    for (GameObject* const child : left->GetChildren())
    {
        EXPECT_EQ(TransformOf(child).m_position, ZVector3());
    }
    for (GameObject* const child : right->GetChildren())
    {
        EXPECT_EQ(TransformOf(child).m_position, ZVector3(0.0f, 0.5f, 5.0f));
    }
}

// With one round left the left barrel fires and the right one clicks; a
// click with at most one round plays the empty sounds; ammunition never
// ends a frame below zero.
TEST_F(WeaponFireTest, TheLastRoundAndTheEmptyClick)
{
    Build();
    BeginPlay();
    RunFrames(8);
    weapons->kineticCurrentAmmo = 1.0f;
    DuringNextFrame([]() { InputSeam::PressMouseButton("left"); });
    RunFrames(1);
    InputSeam::ReleaseMouseButton("left");
    const std::vector<GameObject*> bullets = Named("KineticProjectile");
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_GT(TransformOf(bullets[0]).m_position.x, 0.0f) << "from the left barrel";
    const std::vector<SoundCall> empty = SoundCalls("E_2");
    ASSERT_EQ(empty.size(), 2u);
    EXPECT_FLOAT_EQ(empty[0].value, 0.2f) << "the right barrel";
    EXPECT_FLOAT_EQ(empty[1].value, 0.1f) << "the click";
    ASSERT_EQ(SoundCalls("E_3").size(), 1u);
    EXPECT_FLOAT_EQ(SoundCalls("E_3")[0].value, 0.2f);
    EXPECT_EQ(weapons->kineticCurrentAmmo, 0.0f);

    // Half a round is a shot, and the frame ends at zero.
    RunFrames(8);
    weapons->kineticCurrentAmmo = 0.5f;
    HoldFire();
    RunFrames(1);
    InputSeam::ReleaseMouseButton("left");
    EXPECT_EQ(Named("KineticProjectile").size(), 2u);
    EXPECT_EQ(weapons->kineticCurrentAmmo, 0.0f);
}

// A bullet counts an enemy only as the contact's first collider: it marks
// the hit, plays its three impact sounds, damages, leaves sparks and goes.
TEST_F(WeaponFireTest, ABulletStrikesOnlyAnEnemyAsTheFirstCollider)
{
    for (const bool enemyFirst : { true, false })
    {
        SCOPED_TRACE(enemyFirst ? "enemy first" : "bullet first");
        TearDown();
        SetUp();
        Build();
        Targetter* const targetter = Add<Targetter>(ship);
        GameObject* const enemy = Enemy(ZVector3(0.0f, 0.0f, 10.0f));
        BeginPlay();
        GameObject* const bullet = GetFactory()->InstantiatePrefab("KineticProjectile");
        KineticProjectile* const shot = bullet->GetComponent<KineticProjectile>();
        shot->damage = 5.0f;
        shot->direction = ZVector3(0.0f, 0.0f, 1.0f);
        shot->speed = 10.0f;
        shot->lifetime = 5.0f;
        TransformOf(bullet).m_position = ZVector3(0.0f, 0.0f, 9.0f);
        RunFrames(2);
        targetter->hitFlag = false;
        shot->OnCollisionEnter(enemyFirst ? Contact(enemy, bullet) : Contact(bullet, enemy));
        EXPECT_EQ(targetter->hitFlag, enemyFirst);
        EXPECT_FLOAT_EQ(Hull(enemy), enemyFirst ? 95.0f : 100.0f);
        EXPECT_EQ(SoundsStartingWith("KH", "_L1"), enemyFirst ? 1 : 0);
        EXPECT_EQ(SoundsStartingWith("KH", "_L2"), enemyFirst ? 1 : 0);
        EXPECT_EQ(SoundsStartingWith("r"), enemyFirst ? 1 : 0);
        EXPECT_EQ(bullet->toBeDestroyed, enemyFirst ? 1 : 0);
        ASSERT_EQ(Named("SmallSparks").size(), enemyFirst ? 1u : 0u);
        if (enemyFirst)
        {
            // Three behind the bullet along its flight.
            ExpectNear(TransformOf(Named("SmallSparks")[0]).m_position,
                       TransformOf(bullet).m_position - ZVector3(0.0f, 0.0f, 3.0f), 1e-4f);
        }
    }
}

// A burst: the first bolt "burstInterval" after the start, "maxBurstCount"
// bolts a barrel, each damaging the target as it is fired, with an impact
// sound that waits for the bolt's flight.
TEST_F(WeaponFireTest, ALaserBurstDamagesAsItFires)
{
    Build();
    GameObject* const enemy = Enemy(ZVector3(0.0f, 0.0f, 40.0f));
    BeginPlay();
    weapons->equippedWeapon = Laser;
    weapons->nearestTargetID = enemy->id;
    RunFrames(32);
    HoldFire();
    std::vector<int> shotFrames;
    std::vector<float> delays;
    const int start = Frame() + 1;
    for (int frame = 0; frame < 16; ++frame)
    {
        RunFrames(1);
        const std::vector<GameObject*> bolts = Fresh("LazerProjectile");
        if (!bolts.empty())
        {
            EXPECT_EQ(bolts.size(), 2u);
            shotFrames.push_back(Frame() - start);
            EXPECT_FLOAT_EQ(Hull(enemy), 100.0f - 14.0f * static_cast<float>(shotFrames.size()));
            for (GameObject* const bolt : bolts)
            {
                const LazerProjectile& shot = *bolt->GetComponent<LazerProjectile>();
                EXPECT_NEAR(shot.maxRange, std::sqrt(1.0f + 38.0f * 38.0f), 1e-4f);
                EXPECT_FLOAT_EQ(shot.speed, 100.0f);
                ExpectNear(shot.direction, (ZVector3(0.0f, 0.0f, 40.0f) - shot.origin).Normalized(), 1e-5f);
            }
            for (GameObject* const impact : Fresh("LDelaySound"))
            {
                delays.push_back(impact->GetComponent<DelayedLazerImpact>()->delay);
            }
        }
    }
    InputSeam::ReleaseMouseButton("left");
    EXPECT_EQ(shotFrames, (std::vector<int>{ 4, 8, 12 }));
    EXPECT_FLOAT_EQ(Hull(enemy), 58.0f);
    EXPECT_FLOAT_EQ(weapons->lazerCurrentAmmo, 34.0f);
    EXPECT_EQ(SoundCalls("L_FIRE").size(), 6u);
    ASSERT_EQ(delays.size(), 6u);
    for (const float delay : delays)
    {
        EXPECT_NEAR(delay, std::sqrt(1.0f + 38.0f * 38.0f) / 100.0f, 1e-5f);
    }
    // The impact goes once its delay has passed, the bolts at their range.
    RunFrames(26);
    EXPECT_TRUE(Named("LDelaySound").empty());
    RunFrames(40);
    EXPECT_TRUE(Named("LazerProjectile").empty());
}

// No target: bolts fly 999 at most and damage nobody; a bolt that cannot
// move arrives at once, so its impact does not wait for ever.
TEST_F(WeaponFireTest, LaserBoltsWithoutATargetOrWithoutSpeed)
{
    for (const bool targeted : { false, true })
    {
        SCOPED_TRACE(targeted ? "a standing bolt" : "no target");
        TearDown();
        SetUp();
        Build();
        GameObject* const enemy = Enemy(ZVector3(0.0f, 0.0f, 40.0f));
        BeginPlay();
        weapons->equippedWeapon = Laser;
        weapons->nearestTargetID = targeted ? enemy->id : -1;
        for (GameObject* const barrel : { left, right })
        {
            barrel->GetComponent<LaserBarrel>()->fireTimer = 1.0f;
            barrel->GetComponent<LaserBarrel>()->projectileSpeed = targeted ? 0.0f : 100.0f;
        }
        HoldFire();
        RunUntil([&]() { return !Named("LazerProjectile").empty(); }, 10);
        InputSeam::ReleaseMouseButton("left");
        const std::vector<GameObject*> bolts = Named("LazerProjectile");
        ASSERT_EQ(bolts.size(), 2u);
        EXPECT_FLOAT_EQ(Hull(enemy), targeted ? 86.0f : 100.0f);
        if (!targeted)
        {
            EXPECT_FLOAT_EQ(bolts[0]->GetComponent<LazerProjectile>()->maxRange, 999.0f);
            EXPECT_TRUE(Named("LDelaySound").empty());
            continue;
        }
        const std::vector<GameObject*> impacts = Named("LDelaySound");
        ASSERT_EQ(impacts.size(), 2u);
        EXPECT_EQ(impacts[0]->GetComponent<DelayedLazerImpact>()->delay, 0.0f);
        RunFrames(2);
        EXPECT_TRUE(Named("LDelaySound").empty());
    }
}

// A bolt meeting an enemy on either side of a contact marks the hit and
// goes; the enemy it met takes nothing.
TEST_F(WeaponFireTest, ABoltStrikingAnotherEnemyMarksAHitButDamagesNobody)
{
    for (const bool enemyFirst : { true, false })
    {
        SCOPED_TRACE(enemyFirst ? "enemy first" : "bolt first");
        TearDown();
        SetUp();
        Build();
        Targetter* const targetter = Add<Targetter>(ship);
        GameObject* const other = Enemy(ZVector3(0.0f, 0.0f, 10.0f), "Other");
        BeginPlay();
        GameObject* const bolt = GetFactory()->InstantiatePrefab("LazerProjectile");
        LazerProjectile* const shot = bolt->GetComponent<LazerProjectile>();
        shot->direction = ZVector3(0.0f, 0.0f, 1.0f);
        shot->speed = 64.0f;
        shot->lifetime = 5.0f;
        shot->maxRange = 999.0f;
        TransformOf(bolt).m_position = ZVector3(0.0f, 0.0f, 8.0f);
        RunFrames(2);
        targetter->hitFlag = false;
        shot->OnCollisionEnter(enemyFirst ? Contact(other, bolt) : Contact(bolt, other));
        EXPECT_TRUE(targetter->hitFlag);
        EXPECT_FLOAT_EQ(Hull(other), 100.0f);
        EXPECT_EQ(bolt->toBeDestroyed, 1);
        ASSERT_EQ(Named("LightTestMgr_L").size(), 1u);
        ExpectNear(TransformOf(Named("LightTestMgr_L")[0]).m_position,
                   TransformOf(bolt).m_position - ZVector3(0.0f, 0.0f, 5.0f), 1e-4f);
    }
}

// Both barrels launch a missile at the nearest target; each homes, explodes
// within 1.5 of it and damages it once.
TEST_F(WeaponFireTest, MissilesHomeAndExplodeOnTheirTarget)
{
    Build();
    GameObject* const enemy = Enemy(ZVector3(4.0f, 3.0f, 20.0f));
    BeginPlay();
    weapons->equippedWeapon = Missile;
    RunFrames(40);
    weapons->nearestTargetID = enemy->id;
    DuringNextFrame([]() { InputSeam::PressMouseButton("left"); });
    RunFrames(1);
    InputSeam::ReleaseMouseButton("left");
    ASSERT_EQ(Named("MissleProjectile").size(), 2u);
    EXPECT_EQ(SoundCalls("M_FIRE").size(), 2u);
    EXPECT_FLOAT_EQ(weapons->missleCurrentAmmo, 18.0f);
    const int flight = RunUntil([&]() { return Named("MissleProjectile").empty(); }, 120);
    EXPECT_LT(flight, 60) << "about one unit a frame";
    EXPECT_FLOAT_EQ(Hull(enemy), 60.0f);
    EXPECT_EQ(SoundsStartingWith("M_EXP"), 2);
    EXPECT_EQ(Named("SmallSparks").size(), 2u);
    int stops = 0;
    for (const SoundCall& call : SoundCalls("M_TRACK"))
    {
        stops += call.kind == SoundCall::Stop ? 1 : 0;
        EXPECT_TRUE(call.kind == SoundCall::Stop || call.loop);
    }
    EXPECT_EQ(stops, 2);
}

// Reaching its lifetime and its target in the same frame, a missile
// explodes twice and damages once.
TEST_F(WeaponFireTest, LifetimeAndHitInOneFrame)
{
    Build();
    GameObject* const enemy = Enemy(ZVector3(0.0f, 0.0f, 10.0f));
    BeginPlay();
    GameObject* const placed = GetFactory()->InstantiatePrefab("MissleProjectile");
    MissleSwarm* const missile = placed->GetComponent<MissleSwarm>();
    missile->targetID = enemy->id;
    missile->damage = 20.0f;
    missile->speed = 64.0f;
    missile->lifetime = cStep;
    TransformOf(placed).m_position = ZVector3(0.0f, 0.0f, 9.0f);
    RunFrames(4);
    EXPECT_TRUE(Named("MissleProjectile").empty()) << "gone";
    EXPECT_EQ(SoundsStartingWith("M_EXP"), 2);
    EXPECT_EQ(Named("SmallSparks").size(), 2u);
    EXPECT_FLOAT_EQ(Hull(enemy), 80.0f);
}

// Fired with no target, a missile flies straight on along the rig's heading
// until its lifetime; object 0, off to the side, draws it nowhere.
TEST_F(WeaponFireTest, AMissileWithoutATargetKeepsItsHeading)
{
    // A loaded scene numbers its objects from 0; the harness from 1.
    GetFactory()->GetObjectCounter() = 0;
    GameObject* const decoy = Enemy(ZVector3(12.0f, 3.0f, 16.0f), "Decoy");
    Build();
    ASSERT_EQ(decoy->id, 0);
    BeginPlay();
    weapons->equippedWeapon = Missile;
    RunFrames(40);
    weapons->nearestTargetID = -1;
    DuringNextFrame([]() { InputSeam::PressMouseButton("left"); });
    RunFrames(1);
    InputSeam::ReleaseMouseButton("left");
    const std::vector<GameObject*> missiles = Named("MissleProjectile");
    ASSERT_EQ(missiles.size(), 2u);
    RunFrames(1);
    std::vector<ZVector3> starts;
    for (GameObject* const missile : missiles)
    {
        starts.push_back(TransformOf(missile).m_position);
    }
    const int frames = 150;
    RunFrames(frames);
    EXPECT_FLOAT_EQ(Hull(decoy), 100.0f);
    ASSERT_EQ(Named("MissleProjectile"), missiles) << "flying until their lifetime";
    for (std::size_t k = 0; k < missiles.size(); ++k)
    {
        SCOPED_TRACE(k);
        const ZVector3 velocity = BodyOf(missiles[k]).velocity;
        ExpectNear(velocity.Normalized(), ZVector3(0.0f, 0.0f, 1.0f), 1e-5f);
        EXPECT_NEAR(velocity.Length(), 64.0f, 1e-2f);
        ExpectNear(TransformOf(missiles[k]).m_position - starts[k], velocity * (frames * cStep), 1e-2f);
    }
    RunUntil([&]() { return Named("MissleProjectile").empty(); }, 64);
    EXPECT_TRUE(Named("MissleProjectile").empty());
    EXPECT_EQ(SoundsStartingWith("M_EXP"), 2);
}

// A target being destroyed sends the missile towards the point ahead of the
// rig for that frame; then it keeps its velocity and explodes at its
// lifetime, damaging nobody.
TEST_F(WeaponFireTest, AMissileWhoseTargetIsDestroyedCoastsToItsLifetime)
{
    Build();
    GameObject* const enemy = Enemy(ZVector3(0.0f, 0.0f, 60.0f));
    GameObject* const bystander = Enemy(ZVector3(0.0f, 0.0f, -20.0f), "Bystander");
    BeginPlay();
    GameObject* const placed = GetFactory()->InstantiatePrefab("MissleProjectile");
    MissleSwarm* const missile = placed->GetComponent<MissleSwarm>();
    missile->targetID = enemy->id;
    missile->damage = 20.0f;
    missile->speed = 4096.0f;
    missile->lifetime = 1.0f;
    TransformOf(placed).m_position = ZVector3(0.0f, 0.0f, 2.0f);
    RunFrames(20);
    ASSERT_NE(Named("MissleProjectile").size(), 0u);
    EXPECT_GT(TransformOf(placed).m_position.z, 15.0f) << "homing";

    enemy->Destroy();
    RunFrames(1);
    EXPECT_EQ(missile->aimPoint, ZVector3(0.0f, 0.0f, -200.0f));
    const ZVector3 turned = BodyOf(placed).velocity;
    ExpectNear(turned.Normalized(), (missile->aimPoint - TransformOf(placed).m_position).Normalized(), 0.05f);
    EXPECT_NEAR(turned.Length(), 64.0f, 1e-3f);
    RunFrames(10);
    EXPECT_EQ(BodyOf(placed).velocity, turned) << "coasting";
    RunUntil([&]() { return Named("MissleProjectile").empty(); }, 64);
    EXPECT_TRUE(Named("MissleProjectile").empty());
    EXPECT_EQ(SoundsStartingWith("M_EXP"), 1);
    EXPECT_FLOAT_EQ(Hull(bystander), 100.0f);
}

} // namespace

namespace
{

// A projectile prefab without its behaviour is placed as it stands, told
// once however often the gun fires; a player without weapons leaves the
// barrels idle, also told once.
TEST_F(WeaponFireTest, BarrelsWithoutTheirPartsTellItOnce)
{
    Parts parts;
    parts.projectileBehaviours = false;
    Build(parts);
    BeginPlay();
    HoldFire();
    RunFrames(40);
    EXPECT_EQ(Named("KineticProjectile").size(), 10u) << "placed unconfigured";
    EXPECT_EQ(LinesWith("KineticBarrel: no KineticProjectile on the prefab \"KineticProjectile\""), 2)
        << "once a barrel\n" << Output();

    GameObject* const bare = Spawn("Bare", "NONE", ZVector3(5.0f, 0.0f, 0.0f));
    KineticBarrel* const gun = Add<KineticBarrel>(bare);
    weapons->owner->tag = "NONE";
    gun->fireInterval = 0.0f;
    for (int shot = 0; shot < 3; ++shot)
    {
        gun->Fire();
    }
    EXPECT_EQ(LinesWith("KineticBarrel: no WeaponsController on the object tagged \"Player\""), 1);
    EXPECT_EQ(Named("KineticProjectile").size(), 10u) << "no shot";
    InputSeam::ReleaseMouseButton("left");
}

} // namespace

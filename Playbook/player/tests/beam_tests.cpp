#include "tests/GameplayTest.h"
#include "tests/ContactSphere.h"

#include "cutscenes/CamTransit.h"
#include "enemies/BH_MinionController.h"
#include "enemies/BulletHell_BaseBullet.h"
#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "infrastructure/DestroyTime.h"
#include "platform/InputSeam.h"
#include "player/Beam.h"
#include "player/BeamCol.h"
#include "player/CommonShipSys.h"
#include "player/FlatController.h"
#include "runtime/Transform.h"
#include "ui/HitPointIndicator.h"
#include "ui/PlayerUI.h"

#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

const float cStep = 1.0f / 64.0f;

using BeamColTest = GameplayTest;

// The beam body remembers the boss it touched, from either side of the
// contact, and only a boss; the memory reads empty once the boss is gone.
TEST_F(BeamColTest, TheBodyRemembersTheBossItTouched)
{
    struct ContactCase
    {
        const char* name;
        const char* tag;
        bool        bodyFirst;
        bool        remembered;
    };
    const ContactCase cases[] = {
        { "boss on the second side", "Boss", true, true },
        { "boss on the first side", "Boss", false, true },
        { "an enemy", "Enemy", true, false },
    };
    for (const ContactCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        SetStep(cStep);
        GameObject* body = nullptr;
        GameObject* other = nullptr;
        if (c.bodyFirst)
        {
            body = Spawn("Body", "NONE", ZVector3(0.0f, 0.0f, -5.0f));
        }
        other = Spawn("Other", c.tag, ZVector3(0.5f, 0.0f, -5.0f));
        if (!c.bodyFirst)
        {
            body = Spawn("Body", "NONE", ZVector3(0.0f, 0.0f, -5.0f));
        }
        AddContactSphere(body, 1.0f);
        AddContactSphere(other, 1.0f);
        BeamCol* const collider = Add<BeamCol>(body);
        ASSERT_NE(collider, nullptr);
        BeginPlay();
        RunFrames(1);
        ASSERT_EQ(collider->hitBoss != nullptr, c.remembered);
        if (!c.remembered)
        {
            continue;
        }
        EXPECT_EQ(*collider->hitBoss, other);
        EXPECT_EQ(collider->bossTransform, other->GetComponent<Transform>());
        other->Destroy();
        RunFrames(1);
        EXPECT_EQ(collider->hitBoss, nullptr);
    }
}

// The top-down scene of a shot: the HUD with charges, the camera rig in
// mode 3, the ship with its flat controller, the Mgr with the watched list,
// a spawner whose list the test fills, and the beam on a weapon object.
class BeamTest : public GameplayTest
{
protected:
    void Build(int charges = 1, const std::string& scene = "")
    {
        SetStep(cStep);
        if (!scene.empty())
        {
            WriteScene(scene, "Scene:\n==============================\n");
            ASSERT_TRUE(LoadScene(scene)) << Output();
        }
        for (const char* const effect : { "BeamPart", "Laserbeam" })
        {
            WritePrefab(effect, Block(effect, ""));
        }
        WritePrefab("LazerBeam", Block("LazerBeam", "---\nBeamCol:\n"));
        WritePrefab("enemHitPart2", Block("enemHitPart2", "---\nParticleEmitterComponent:\n---\nDestroyTime:\n"));
        hud = Add<PlayerUI>(Spawn("UI"));
        hud->chargeCount = charges;
        rig = Add<CamTransit>(Spawn("MainCamera", "MainCamera"));
        rig->mode = 3;
        ship = Spawn("Ship", "Player", ZVector3(-5.0f, 0.0f, -10.0f));
        flat = Add<FlatController>(ship);
        indicator = Add<HitPointIndicator>(Spawn("Mgr", "Mgr"));
        spawner = Add<BH_MinionController>(Spawn("Spawner", "MinionSpawner"));
        beam = Add<Beam>(Spawn("Weapon"));
        beam->fireDuration = 0.5f;
    }

    static std::string Block(const char* name, const char* components)
    {
        return std::string("Prefab:\nGameObject:\nstring gameObjName:") + name + "\nstring prefabName:" + name +
               "\n---\nTransform:\n" + components;
    }

    // After Start: the ship's point on the screen, which the band is taken
    // about.
    void Begin(const ZVector3& point = ZVector3(-0.5f, 0.0f, 0.0f))
    {
        BeginPlay();
        flat->currentPoint = point;
    }

    // A ship of the spawner's list at a point straight ahead of the camera
    // (the screen's centre), with plenty of hull.
    CommonShipSys* AddEnemy(const std::string& name, const ZVector3& at = ZVector3(0.0f, 0.0f, -10.0f))
    {
        GameObject* const enemy = Spawn(name, "Enemy", at);
        CommonShipSys* const ship = Add<CommonShipSys>(enemy);
        ship->maxHullHealth = 1000.0f;
        spawner->spawnList.emplace_back(GetFactory()->GetGameObjectHandleByID(enemy->id));
        return ship;
    }

    GameObject* AddBullet(const std::string& name, bool immune)
    {
        GameObject* const bullet = Spawn(name, "NONE", ZVector3(0.0f, 0.0f, -10.0f));
        Add<BulletHell_BaseBullet>(bullet)->laserImmunity = immune;
        indicator->AddTarget(GetFactory()->GetGameObjectHandleByID(bullet->id));
        return bullet;
    }

    void HoldFire()
    {
        InputSeam::PressMouseButton("right");
    }

    int Plays(const std::string& prefix) const
    {
        int count = 0;
        for (const SoundCall& call : SoundLog())
        {
            count += call.kind == SoundCall::Play && call.name.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return count;
    }

    int Live(const std::string& name) const
    {
        int count = 0;
        for (const GameObjectMap::value_type& group : GetFactory()->GetGameObjectMap())
        {
            for (const GameObjectGroup::value_type& entry : group.second)
            {
                count += entry.second != nullptr && entry.second->name == name && entry.second->toBeDestroyed == 0;
            }
        }
        return count;
    }

    PlayerUI*            hud = nullptr;
    CamTransit*          rig = nullptr;
    GameObject*          ship = nullptr;
    FlatController*      flat = nullptr;
    HitPointIndicator*   indicator = nullptr;
    BH_MinionController* spawner = nullptr;
    Beam*                beam = nullptr;
};

// Frames: the charge takes 0.3 s (19.2 steps of 1/64: the beam comes on the
// 21st frame, its set-up in the step after the glow's last). With "dmgTick"
// 0 every firing frame is a tick: two "LH" sounds, kind-1 damage and a hit
// effect that lives "dmgTick" + 0.5 s.
TEST_F(BeamTest, ATickEveryFiringFrameHurtsWhatLiesInTheBand)
{
    Build();
    CommonShipSys* const enemy = AddEnemy("Target");
    Begin();
    HoldFire();
    const int charged = RunUntil([this] { return Find("LazerBeam") != nullptr; }, 60);
    ASSERT_LT(charged, 60);
    EXPECT_EQ(hud->chargeCount, 0);
    EXPECT_EQ(Plays("LH"), 2) << "the set-up step ticks";
    EXPECT_EQ(enemy->currHullHealth, 980.0f);
    ASSERT_EQ(SoundCalls("BEAM_FIRE").size(), 1u);
    EXPECT_TRUE(SoundCalls("BEAM_FIRE")[0].loop);
    RunFrames(9);
    EXPECT_EQ(Plays("LH"), 20);
    EXPECT_EQ(enemy->currHullHealth, 800.0f);
    EXPECT_EQ(Live("enemHitPart2"), 10) << "effects of 0.5 s all still there";
    const DestroyTime* const timer = Find("enemHitPart2")->GetComponent<DestroyTime>();
    EXPECT_EQ(timer->TimeToDestroy, 0.5f);
    const ParticleEmitterComponent* const particles = Find("enemHitPart2")->GetComponent<ParticleEmitterComponent>();
    EXPECT_FLOAT_EQ(particles->ScaleLifeTime, 0.3f);
    EXPECT_EQ(particles->ScaleEnd, 0.0f);
    // The shot ends after fireDuration: body, glow and overlay go and the
    // loop stops.
    RunUntil([this] { return Find("LazerBeam") == nullptr; }, 60);
    EXPECT_EQ(Find("BeamPart"), nullptr);
    EXPECT_EQ(Find("Laserbeam"), nullptr);
    EXPECT_EQ(SoundCalls("BEAM_FIRE").back().kind, SoundCall::Stop);
    EXPECT_EQ(enemy->currHullHealth, 1000.0f - 20.0f * 32.0f) << "32 firing frames of 1/64 in 0.5 s";
}

// The band is strict: a target exactly 0.2 off the ship's row, or exactly
// 0.05 ahead of it, is missed; just inside it is hit. The target sits at
// the screen's centre, the ship's point moves.
TEST_F(BeamTest, TheBandIsStrict)
{
    struct BandCase
    {
        const char* name;
        ZVector3    point;
        bool        up;
        bool        hit;
    };
    const BandCase cases[] = {
        { "0.2 below the row", ZVector3(-0.5f, 0.2f, 0.0f), false, false },
        { "0.2 above the row", ZVector3(-0.5f, -0.2f, 0.0f), false, false },
        { "just inside the row", ZVector3(-0.5f, 0.19f, 0.0f), false, true },
        { "0.05 ahead", ZVector3(-0.05f, 0.0f, 0.0f), false, false },
        { "just beyond 0.05 ahead", ZVector3(-0.06f, 0.0f, 0.0f), false, true },
        { "behind the ship", ZVector3(0.5f, 0.0f, 0.0f), false, false },
        { "in the column", ZVector3(0.1f, -0.5f, 0.0f), true, true },
        { "0.2 off the column", ZVector3(0.2f, -0.5f, 0.0f), true, false },
        { "0.05 below, in the column", ZVector3(0.0f, -0.05f, 0.0f), true, false },
    };
    for (const BandCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Build();
        beam->Up = c.up;
        CommonShipSys* const enemy = AddEnemy("Target");
        Begin(c.point);
        HoldFire();
        ASSERT_LT(RunUntil([this] { return Find("LazerBeam") != nullptr; }, 60), 60);
        EXPECT_EQ(enemy->currHullHealth, c.hit ? 980.0f : 1000.0f);
        EXPECT_EQ(Find("enemHitPart2") != nullptr, c.hit);
    }
}

// Bullets in the band go at their first tick, with an effect; those immune
// to the laser stay.
TEST_F(BeamTest, BulletsWithoutLaserImmunityAreDestroyed)
{
    Build();
    AddBullet("Plain", false);
    AddBullet("Immune", true);
    Begin();
    HoldFire();
    ASSERT_LT(RunUntil([this] { return Find("LazerBeam") != nullptr; }, 60), 60);
    RunFrames(1);
    EXPECT_EQ(Find("Plain"), nullptr);
    EXPECT_NE(Find("Immune"), nullptr);
    RunFrames(5);
    EXPECT_NE(Find("Immune"), nullptr);
}

// A boss the body touched once takes damage at every tick of the shot,
// wherever it goes; a body without BeamCol has no boss step.
TEST_F(BeamTest, ABossTouchedOnceIsHurtEveryTick)
{
    for (const bool withCollider : { true, false })
    {
        SCOPED_TRACE(withCollider ? "BeamCol" : "no BeamCol");
        TearDown();
        SetUp();
        Build();
        // Where the body follows the ship: 21 ahead along its Z row.
        GameObject* const boss = Spawn("Boss", "Boss", ZVector3(-5.0f, 0.0f, 11.0f));
        CommonShipSys* const health = Add<CommonShipSys>(boss);
        health->maxHullHealth = 1000.0f;
        AddContactSphere(boss, 1.0f);
        Begin();
        HoldFire();
        ASSERT_LT(RunUntil([this] { return Find("LazerBeam") != nullptr; }, 60), 60);
        GameObject* const body = Find("LazerBeam");
        AddContactSphere(body, 1.0f);
        if (!withCollider)
        {
            GetFactory()->RemoveComponent(body, "BeamCol", false);
        }
        RunFrames(1);
        boss->GetComponent<Transform>()->m_position = ZVector3(0.0f, 400.0f, 0.0f);
        const float touched = health->currHullHealth;
        RunFrames(5);
        EXPECT_EQ(health->currHullHealth, withCollider ? touched - 100.0f : 1000.0f);
    }
}

// With no cooldown a held button spends a charge every second frame: the
// shots overlap, and the first to end stops the fire sound for all.
TEST_F(BeamTest, WithoutCooldownShotsOverlap)
{
    Build(3);
    Begin();
    HoldFire();
    const int expected[] = { 2, 2, 1, 1, 0, 0 };
    for (const int charges : expected)
    {
        RunFrames(1);
        EXPECT_EQ(hud->chargeCount, charges) << "frame " << Frame();
    }
    EXPECT_EQ(Live("BeamPart"), 3);
    ASSERT_LT(RunUntil([this] { return Live("LazerBeam") == 3; }, 60), 60);
    EXPECT_EQ(SoundCalls("BEAM_FIRE").size(), 3u);
    ASSERT_LT(RunUntil([this] { return Live("LazerBeam") < 3; }, 60), 60);
    const std::vector<SoundCall> fire = SoundCalls("BEAM_FIRE");
    ASSERT_EQ(fire.size(), 4u);
    EXPECT_EQ(fire.back().kind, SoundCall::Stop);
    EXPECT_EQ(Live("LazerBeam"), 2) << "the later shots go on";
}

// Only top-down and settled: a shot begun keeps going through a mode
// change, none starts in mode 1 or during a transit, nor without charges.
TEST_F(BeamTest, OnlyTopDownStartsAShot)
{
    Build(2);
    rig->mode = 1;
    Begin();
    HoldFire();
    RunFrames(5);
    EXPECT_EQ(hud->chargeCount, 2);
    EXPECT_EQ(Find("BeamPart"), nullptr);
    rig->mode = 3;
    rig->inTransit = true;
    RunFrames(5);
    EXPECT_EQ(Find("BeamPart"), nullptr);
    rig->inTransit = false;
    RunFrames(1);
    EXPECT_EQ(hud->chargeCount, 1);
    rig->mode = 1;
    ASSERT_LT(RunUntil([this] { return Find("LazerBeam") != nullptr; }, 60), 60);
    EXPECT_EQ(hud->chargeCount, 1);
}

// The claws are targets only in "Level1S5".
TEST_F(BeamTest, ClawsAreTargetsOnlyInTheirScene)
{
    for (const char* const scene : { "Level1S5", "Level1S4" })
    {
        SCOPED_TRACE(scene);
        TearDown();
        SetUp();
        Build(1, scene);
        GameObject* const claw = Spawn("Claw", "ClawHP", ZVector3(0.0f, 0.0f, -10.0f));
        CommonShipSys* const health = Add<CommonShipSys>(claw);
        health->maxHullHealth = 1000.0f;
        Begin();
        HoldFire();
        ASSERT_LT(RunUntil([this] { return Find("LazerBeam") != nullptr; }, 60), 60);
        EXPECT_EQ(health->currHullHealth, std::string(scene) == "Level1S5" ? 980.0f : 1000.0f);
    }
}

// Partners that go mid-shot: a spawned enemy, then the spawner itself (a
// boss controller dies with its boss). The shot goes on.
TEST_F(BeamTest, PartnersThatGoMidShotAreSkipped)
{
    Build();
    CommonShipSys* const first = AddEnemy("First");
    AddEnemy("Second");
    Begin();
    HoldFire();
    ASSERT_LT(RunUntil([this] { return Find("LazerBeam") != nullptr; }, 60), 60);
    EXPECT_EQ(first->currHullHealth, 980.0f);
    Find("Second")->Destroy();
    RunFrames(1);
    Find("Spawner")->Destroy();
    RunFrames(5);
    EXPECT_NE(Find("LazerBeam"), nullptr);
    EXPECT_EQ(Plays("LH"), 2 * 7);
}

// A ship without a flat controller: the shot shows and sounds but hurts
// nothing, and says so once.
TEST_F(BeamTest, WithoutAFlatControllerTheShotDealsNoDamage)
{
    Build();
    GetFactory()->RemoveComponent(ship, "FlatController", false);
    flat = nullptr;
    CommonShipSys* const enemy = AddEnemy("Target");
    BeginPlay();
    HoldFire();
    ASSERT_LT(RunUntil([this] { return Find("LazerBeam") != nullptr; }, 60), 60);
    RunFrames(5);
    EXPECT_EQ(enemy->currHullHealth, 1000.0f);
    EXPECT_EQ(Plays("LH"), 0);
    EXPECT_EQ(SoundCalls("BEAM_FIRE").size(), 1u);
    const std::string output = Output();
    const std::string line = "Beam: no FlatController";
    ASSERT_NE(output.find(line), std::string::npos) << output;
    EXPECT_EQ(output.find(line), output.rfind(line));
}

} // namespace

#include "player/tests/WeaponsFixture.h"

#include "physics/Rigidbody.h"
#include "platform/InputSeam.h"
#include "player/KineticBarrel.h"
#include "player/LaserBarrel.h"
#include "player/MissleBarrel.h"
#include "player/WeaponsController.h"
#include "runtime/Transform.h"
#include "ui/PlayerUI.h"

#include <algorithm>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

void ExpectNear(const ZVector3& actual, const ZVector3& expected, const float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void Press(const char* key)
{
    InputSeam::PressKey(key);
}

// "2" throws both gun bodies off, slows them, brings new ones from behind
// and attaches them: laser selected, refilled and shown, the old bodies
// left floating. Meanwhile nothing fires and no key is read, but the
// barrels still get the target.
TEST_F(WeaponsTest, TheSwitchThrowsTheBodiesOffAndBringsNewOnesFromBehind)
{
    Build();
    GameObject* const enemy = Enemy(ZVector3(0.0f, 0.0f, 40.0f));
    BeginPlay();
    RunFrames(2);
    weapons->lazerCurrentAmmo = 3.0f;

    DuringNextFrame([]() { Press("2"); });
    RunFrames(1);
    InputSeam::ReleaseKey("2");
    ASSERT_EQ(SoundCalls("WS_JET").size(), 1u);
    EXPECT_FLOAT_EQ(SoundCalls("WS_JET")[0].value, 0.2f);
    EXPECT_TRUE(weapons->switching);
    EXPECT_EQ(left->GetParent(), nullptr) << "thrown off the ship";
    EXPECT_EQ(TransformOf(left).m_scale, ZVector3(0.1f, 0.1f, 0.1f));
    // Thrown outwards and forwards, the first slowing step already taken.
    ExpectNear(BodyOf(left).velocity, ZVector3(5.0f, -0.5f, 5.0f), 0.01f);
    ExpectNear(BodyOf(right).velocity, ZVector3(-5.0f, 0.5f, 5.0f), 0.01f);
    ExpectNear(BodyOf(left).angularVelocity, ZVector3(-99.0f, 0.0f, -99.0f), 0.01f);
    ExpectNear(BodyOf(right).angularVelocity, ZVector3(-99.0f, 0.0f, 99.0f), 0.01f);
    EXPECT_EQ(ui->selectedWeapon, Laser);

    // Fire held, another key, a target: none of it reaches the weapons
    // but the target.
    HoldFire();
    weapons->nearestTargetID = enemy->id;
    DuringNextFrame([]() { Press("3"); });
    float slowest = 100.0f;
    const int detached = RunUntil(
        [&]() {
            slowest = std::min(BodyOf(left).velocity.Length(), slowest);
            return Find("GunbodyL") != nullptr;
        },
        400);
    InputSeam::ReleaseKey("3");
    ASSERT_NE(Find("GunbodyL"), nullptr) << "the bodies slowed to a stop within " << detached << " frames";
    EXPECT_EQ(BodyOf(left).velocity, ZVector3());
    EXPECT_EQ(BodyOf(left).angularVelocity, ZVector3());
    EXPECT_LT(slowest, 1.0f);
    // New bodies 30 behind the ship, at a tenth of their size.
    ExpectNear(TransformOf(Find("GunbodyL")).m_position, ZVector3(1.0f, 0.0f, -30.0f), 1e-4f);
    ExpectNear(TransformOf(Find("GunbodyR")).m_position, ZVector3(-1.0f, 0.0f, -30.0f), 1e-4f);
    EXPECT_EQ(TransformOf(Find("GunbodyL")).m_scale, ZVector3(0.1f, 0.1f, 0.1f));

    RunUntil([&]() { return !weapons->switching; }, 100);
    ASSERT_FALSE(weapons->switching);
    EXPECT_TRUE(Named("KineticProjectile").empty());
    EXPECT_TRUE(Named("LazerProjectile").empty());
    EXPECT_TRUE(Named("MissleProjectile").empty());
    EXPECT_EQ(weapons->equippedWeapon, Laser) << "\"3\" was not read";
    EXPECT_LE(SoundCalls("WS_FLY").size(), 1u);
    for (const SoundCall& fly : SoundCalls("WS_FLY"))
    {
        EXPECT_FLOAT_EQ(fly.value, 0.1f);
    }
    ASSERT_EQ(SoundCalls("WS_ATTACH").size(), 1u);
    ASSERT_EQ(SoundCalls("WS_INIT").size(), 1u);
    EXPECT_FLOAT_EQ(SoundCalls("WS_ATTACH")[0].value, 0.3f);
    EXPECT_FLOAT_EQ(SoundCalls("WS_INIT")[0].value, 0.2f);
    EXPECT_EQ(SoundCalls("WS_JET").size(), 1u);

    GameObject* const newLeft = Find("GunbodyL");
    GameObject* const newRight = Find("GunbodyR");
    EXPECT_EQ(newLeft->GetParent(), ship);
    EXPECT_EQ(newRight->GetParent(), ship);
    EXPECT_EQ(TransformOf(newLeft).m_position, ZVector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(TransformOf(newRight).m_position, ZVector3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(TransformOf(newLeft).m_scale, ZVector3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(BodyOf(newLeft).velocity, ZVector3());
    EXPECT_EQ(newLeft->GetComponent<LaserBarrel>()->targetID, enemy->id);
    EXPECT_EQ(newRight->GetComponent<LaserBarrel>()->targetID, enemy->id);
    EXPECT_FLOAT_EQ(weapons->lazerCurrentAmmo, 40.0f) << "refilled";
    EXPECT_FLOAT_EQ(ui->ammo[Laser], 40.0f);
    EXPECT_EQ(ui->selectedWeapon, Laser);
    EXPECT_EQ(TransformOf(Find("SelectWeapon")).m_position, TransformOf(Find("LaserIcon")).m_position);
    // The two old bodies float where they stopped.
    EXPECT_EQ(Named("LeftBody").size(), 1u);
    EXPECT_EQ(Named("RightBody").size(), 1u);
    EXPECT_EQ(left->GetParent(), nullptr);

    // Armed again, the held fire starts a burst once the laser has rested.
    RunUntil([&]() { return !Named("LazerProjectile").empty(); }, 64);
    EXPECT_FALSE(Named("LazerProjectile").empty());
    InputSeam::ReleaseMouseButton("left");
}

// Gun bodies mounted turned on the ship: the ones a switch attaches are
// turned the same way, so they point where the old ones did.
TEST_F(WeaponsTest, TheAttachedBodiesTakeTheTurnTheOldOnesHadOnTheShip)
{
    Build();
    const ZVector3 turned(0.0f, 180.0f, 0.0f);
    TransformOf(left).m_rotationAxis = turned;
    TransformOf(right).m_rotationAxis = turned;
    BeginPlay();
    DuringNextFrame([]() { Press("2"); });
    RunFrames(1);
    InputSeam::ReleaseKey("2");
    RunUntil([&]() { return !weapons->switching; }, 600);
    ASSERT_FALSE(weapons->switching);
    ASSERT_NE(Find("GunbodyL"), nullptr);
    EXPECT_EQ(Find("GunbodyL")->GetParent(), ship);
    EXPECT_EQ(TransformOf(Find("GunbodyL")).m_rotationAxis, turned);
    EXPECT_EQ(TransformOf(Find("GunbodyR")).m_rotationAxis, turned);
}

// Selecting the weapon already held plays the whole switch and refills it;
// after n switches 2n spare bodies float in the scene.
TEST_F(WeaponsTest, ReselectingRefillsAndEverySwitchLeavesTwoBodies)
{
    Build();
    BeginPlay();
    RunFrames(2);
    for (int n = 1; n <= 2; ++n)
    {
        SCOPED_TRACE(n);
        weapons->kineticCurrentAmmo = 1.0f;
        DuringNextFrame([]() { Press("1"); });
        RunFrames(1);
        InputSeam::ReleaseKey("1");
        EXPECT_TRUE(weapons->switching);
        RunUntil([&]() { return !weapons->switching; }, 500);
        EXPECT_FALSE(weapons->switching);
        EXPECT_FLOAT_EQ(weapons->kineticCurrentAmmo, 50.0f);
        EXPECT_EQ(Named("LeftBody").size() + Named("RightBody").size() + Named("GunbodyL").size() +
                      Named("GunbodyR").size(),
                  2u * n + 2u);
    }
    EXPECT_EQ(SoundCalls("WS_ATTACH").size(), 2u);
}

// With a pad, a held "y" steps the cycle after every finished switch; the
// digit keys do nothing.
TEST_F(WeaponsTest, AHeldYCyclesThroughTheWeaponsWithAPad)
{
    Build();
    BeginPlay();
    InputSeam::SetPadSticks(1, 0, 0, 0, 0);
    RunFrames(2);
    DuringNextFrame([]() { Press("2"); });
    RunFrames(2);
    InputSeam::ReleaseKey("2");
    EXPECT_TRUE(SoundCalls("WS_JET").empty()) << "keys are not read with a pad";
    EXPECT_FALSE(weapons->switching);

    InputSeam::PressPadButton(1, "y");
    std::vector<int> selected;
    bool wasSwitching = false;
    for (int frame = 0; frame < 1500 && selected.size() < 4; ++frame)
    {
        RunFrames(1);
        if (weapons->switching && !wasSwitching)
        {
            selected.push_back(weapons->equippedWeapon);
        }
        wasSwitching = weapons->switching;
    }
    InputSeam::ReleasePadButton(1, "y");
    EXPECT_EQ(selected, (std::vector<int>{ Laser, Missile, Kinetic, Laser }));
}

// The target handed to both barrels: the locked one when set, else the
// nearest; the missile launcher always gets the nearest.
TEST_F(WeaponsTest, TheTargetGoesToTheSelectedWeaponsBarrels)
{
    struct HandOverCase
    {
        int  weapon;
        bool locked;
        bool nearest;
        // 0 none, 1 the locked target, 2 the nearest.
        int  expected;
    };
    const HandOverCase cases[] = {
        { Kinetic, true, true, 1 },  { Kinetic, false, true, 2 }, { Kinetic, false, false, 0 },
        { Laser, true, true, 1 },    { Laser, true, false, 1 },   { Laser, false, true, 2 },
        { Missile, true, true, 2 },  { Missile, true, false, 0 }, { Missile, false, true, 2 },
    };
    for (const HandOverCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.weapon) + (c.locked ? " locked" : "") + (c.nearest ? " nearest" : ""));
        TearDown();
        SetUp();
        Build();
        const int lockedID = Enemy(ZVector3(0.0f, 0.0f, 30.0f), "Locked")->id;
        const int nearestID = Enemy(ZVector3(0.0f, 0.0f, 20.0f), "Nearest")->id;
        BeginPlay();
        weapons->equippedWeapon = c.weapon;
        weapons->lockedTargetID = c.locked ? lockedID : -1;
        weapons->nearestTargetID = c.nearest ? nearestID : -1;
        RunFrames(1);
        const int expected = c.expected == 1 ? lockedID : c.expected == 2 ? nearestID : -1;
        for (GameObject* const barrel : { left, right })
        {
            const int handed = c.weapon == Kinetic ? barrel->GetComponent<KineticBarrel>()->targetID
                               : c.weapon == Laser ? barrel->GetComponent<LaserBarrel>()->targetID
                                                   : barrel->GetComponent<MissleBarrel>()->targetID;
            EXPECT_EQ(handed, expected);
        }
    }
}

// Without its partners the controller keeps working: each missing partner
// is told once, selections still set and refill the weapon, and no switch
// is left running.
TEST_F(WeaponsTest, MissingPartnersNeverLockTheWeapons)
{
    struct PartnerCase
    {
        const char* name;
        Parts       parts;
        const char* message;
    };
    const PartnerCase cases[] = {
        { "no barrels", { true, false, true, true }, "\"LeftBarrel\" and \"RightBarrel\"" },
        { "no HUD", { true, true, false, true }, "PlayerUI on an object \"UI\"" },
        { "no rig", { false, true, true, true }, "ship rig" },
        { "no gun-body prefabs", { true, true, true, false }, "prefab \"GunbodyL\"" },
    };
    for (const PartnerCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Build(c.parts);
        BeginPlay();
        HoldFire();
        const char* const keys[] = { "3", "1", "2" };
        int longest = 0;
        int running = 0;
        for (int frame = 0; frame < 300; ++frame)
        {
            const char* const key = keys[frame / 100];
            if (frame % 100 == 0)
            {
                DuringNextFrame([key]() { Press(key); });
            }
            if (frame == 200)
            {
                // The last selection's refill stays to be seen.
                InputSeam::ReleaseMouseButton("left");
            }
            RunFrames(1);
            InputSeam::ReleaseKey(key);
            running = weapons->switching ? running + 1 : 0;
            longest = std::max(longest, running);
        }
        InputSeam::ReleaseMouseButton("left");
        EXPECT_LT(longest, 100) << "every switch ends";
        EXPECT_FALSE(weapons->switching);
        EXPECT_EQ(LinesWith(c.message), 1) << Output();
        EXPECT_EQ(weapons->equippedWeapon, Laser) << "the last selection holds";
        EXPECT_FLOAT_EQ(weapons->lazerCurrentAmmo, 40.0f);
    }
}

} // namespace

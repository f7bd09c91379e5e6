#include "tests/GameplayTest.h"
#include "player/tests/WeaponTestSupport.h"

#include "cutscenes/CamAxis.h"
#include "cutscenes/CamTransit.h"
#include "enemies/BH_MinionController.h"
#include "factory/graphics/Graphics.h"
#include "math/Vector2.h"
#include "math/Vector4.h"
#include "physics/Rigidbody.h"
#include "platform/InputSeam.h"
#include "player/MicroTrack.h"
#include "player/RangeCol.h"
#include "player/Shoot.h"
#include "player/SwarmTrack.h"
#include "runtime/Transform.h"
#include "ui/PlayerUI.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using MathLib::ZVector2;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

const float cStep = 1.0f / 64.0f;

// An arc section: the rig "MainCamera" in mode 1, the axes "camAxis"
// looking along the ship's Z, the HUD "UI" with three charges, the spawn
// manager "Mgr" and the ship tagged "Player" with its swarm, 20 ahead of the
// camera; targets are spawned at offsets from the manager, on the ship's
// horizontal line.
class SwarmTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        SetStep(cStep);
    }

    void Build(const std::vector<std::string>& without = {})
    {
        const auto wanted = [&](const std::string& part) {
            return std::find(without.begin(), without.end(), part) == without.end();
        };
        rig = nullptr;
        axis = nullptr;
        ui = nullptr;
        WritePrefab("bob", WeaponPrefab("bob", "bob", "list|int childrenID:bob_child0, \n",
                                 "---\nRigidbody:\n---\nMicroTrack:\nfloat lifetime:10\n"));
        WritePrefab("bob_child0", WeaponPrefab("bob_child0", "NONE", "", "---\nRangeCol:\n"));
        WritePrefab("Target", WeaponPrefab("Target", "Enemy", "", "---\nBulletHell_BulletSpawner:\n"));
        for (const char* const effect : { "bobTrail", "MinionPortal", "SpecExp", "PowerUpPart" })
        {
            if (wanted(effect))
            {
                WritePrefab(effect, WeaponPrefab(effect, "NONE", "", ""));
            }
        }
        if (wanted("MainCamera"))
        {
            rig = Add<CamTransit>(Spawn("Rig", "MainCamera"));
            rig->mode = 1;
        }
        if (wanted("camAxis"))
        {
            axis = Add<CamAxis>(Spawn("Axes", "camAxis"));
            CamAxis::SetLookAt(*axis, ZVector3(0.0f, 0.0f, 1.0f));
        }
        if (wanted("UI"))
        {
            ui = Add<PlayerUI>(Spawn("UI"));
            ui->chargeCount = 3;
        }
        manager = Spawn("Manager", wanted("Mgr") ? "Mgr" : "MinionSpawner", ZVector3(0.0f, 0.0f, -20.0f));
        controller = Add<BH_MinionController>(manager);
        ship = Spawn("Ship", "Player", ZVector3(0.0f, 0.0f, -20.0f));
        swarm = Add<SwarmTrack>(ship);
        swarm->swarmPerTgt = 2;
        swarm->maxRadius = 0.5f;
    }

    GameObjectHolder SpawnTarget(const float x)
    {
        return controller->SpawnAtOffset("Target", ZVector3(x, 0.0f, 0.0f), 0.0f);
    }

    static float ScreenX(const GameObjectHolder& target)
    {
        const ZVector3 at = target->GetComponent<Transform>()->m_position;
        return graphics::GetInstance().World2Screen(ZVector4(at, 1.0f)).x;
    }

    void Click()
    {
        DuringNextFrame([]() { InputSeam::PressMouseButton("right"); });
        RunFrames(1);
        InputSeam::ReleaseMouseButton("right");
    }

    std::vector<GameObject*> Missiles() const
    {
        return GetFactory()->FindGameObjects("bob");
    }

    static RangeCol* SensorOf(GameObject* missile)
    {
        return missile->GetChildren().front()->GetComponent<RangeCol>();
    }

    CamTransit*          rig = nullptr;
    CamAxis*             axis = nullptr;
    PlayerUI*            ui = nullptr;
    GameObject*          manager = nullptr;
    BH_MinionController* controller = nullptr;
    GameObject*          ship = nullptr;
    SwarmTrack*          swarm = nullptr;
};

// A click spends a charge and sends "swarmPerTgt" missiles at every target
// strictly inside the radius: backwards in a cone of 17 to 20 degrees at
// speed 25, each with its trail; 0.3 s later their sensors hold the target.
TEST_F(SwarmTest, AVolleyAttacksTheTargetsInsideTheRadius)
{
    Build();
    BeginPlay();
    RunFrames(1);
    const GameObjectHolder inside = SpawnTarget(1.0f);
    const GameObjectHolder onEdge = SpawnTarget(4.0f);
    const GameObjectHolder outside = SpawnTarget(8.0f);
    RunFrames(2);
    ASSERT_EQ(swarm->trackedTargets.size(), 3u);
    ASSERT_EQ(graphics::GetInstance().World2Screen(ZVector4(ship->GetComponent<Transform>()->m_position, 1.0f)).x,
              0.0f);
    swarm->maxRadius = ScreenX(onEdge);
    ASSERT_LT(ScreenX(inside), swarm->maxRadius);
    Click();
    EXPECT_EQ(ui->chargeCount, 2);
    ASSERT_EQ(SoundCalls("ST_FIRE").size(), 1u);
    EXPECT_FLOAT_EQ(SoundCalls("ST_FIRE")[0].value, 0.5f);
    RunFrames(1);
    const std::vector<GameObject*> missiles = Missiles();
    ASSERT_EQ(missiles.size(), 2u) << "two at the one target inside, none at the one on the edge";
    for (GameObject* const missile : missiles)
    {
        const ZVector3 velocity = missile->GetComponent<Rigidbody>()->velocity;
        EXPECT_NEAR(velocity.Length(), 25.0f, 1e-3f);
        const float off = Degrees(velocity, -axis->endVecLookAt);
        EXPECT_GE(off, 17.0f - 1e-3f);
        EXPECT_LT(off, 20.0f + 1e-3f);
        EXPECT_TRUE(SensorOf(missile)->latched);
        EXPECT_EQ(SensorOf(missile)->targetHandle, nullptr) << "arming";
    }
    RunFrames(21);
    EXPECT_EQ(GetFactory()->FindGameObjects("bobTrail").size(), 2u);
    for (GameObject* const missile : missiles)
    {
        ASSERT_NE(SensorOf(missile)->targetHandle, nullptr);
        EXPECT_EQ(*SensorOf(missile)->targetHandle, *inside);
    }
    EXPECT_EQ(Missiles().size(), 2u);
    EXPECT_NE(outside, nullptr);
}

// With targets tracked but none inside, a click still spends a charge and
// plays the volley; with no target at all it does nothing. Clicks during
// the second's pause are lost.
TEST_F(SwarmTest, ChargesGoPerVolleyAndClicksInThePauseAreLost)
{
    Build();
    BeginPlay();
    RunFrames(1);
    Click();
    RunFrames(2);
    EXPECT_EQ(ui->chargeCount, 3) << "nothing tracked";
    EXPECT_TRUE(SoundCalls("ST_FIRE").empty());

    SpawnTarget(8.0f);
    RunFrames(2);
    Click();
    EXPECT_EQ(ui->chargeCount, 2);
    EXPECT_EQ(SoundCalls("ST_FIRE").size(), 1u);
    for (int i = 0; i < 4; ++i)
    {
        RunFrames(10);
        Click();
    }
    EXPECT_EQ(ui->chargeCount, 2) << "lost in the pause";
    RunFrames(30);
    Click();
    EXPECT_EQ(ui->chargeCount, 1);
    EXPECT_EQ(SoundCalls("ST_FIRE").size(), 2u);
    RunFrames(2);
    EXPECT_TRUE(Missiles().empty());
}

// "y" held on a pad fires a volley a little more than once a second while
// charges last.
TEST_F(SwarmTest, HoldingYOnAPadFiresAboutOnceASecond)
{
    Build();
    ui->chargeCount = 5;
    BeginPlay();
    InputSeam::SetPadSticks(1, 0, 0, 0, 0);
    RunFrames(1);
    SpawnTarget(1.0f);
    RunFrames(2);
    InputSeam::PressPadButton(1, "y");
    RunFrames(64 * 3 - 10);
    const std::vector<SoundCall> volleys = SoundCalls("ST_FIRE");
    ASSERT_EQ(volleys.size(), 3u);
    for (size_t i = 1; i < volleys.size(); ++i)
    {
        const int gap = volleys[i].frame - volleys[i - 1].frame;
        EXPECT_GE(gap, 64);
        EXPECT_LE(gap, 68);
    }
    EXPECT_EQ(ui->chargeCount, 2);
}

// Outside the arc mode and during a transit nothing fires, but the targets
// are still followed: back in the arc mode the next click attacks them.
TEST_F(SwarmTest, OnlyTheArcModeFires)
{
    Build();
    BeginPlay();
    RunFrames(1);
    SpawnTarget(1.0f);
    for (const int mode : { 3, 2 })
    {
        rig->mode = mode;
        RunFrames(2);
        Click();
    }
    rig->mode = 1;
    rig->inTransit = true;
    RunFrames(2);
    Click();
    RunFrames(2);
    EXPECT_EQ(ui->chargeCount, 3);
    EXPECT_TRUE(SoundCalls("ST_FIRE").empty());
    EXPECT_EQ(swarm->trackedTargets.size(), 1u);
    rig->inTransit = false;
    RunFrames(1);
    Click();
    RunFrames(1);
    EXPECT_EQ(ui->chargeCount, 2);
    EXPECT_EQ(Missiles().size(), 2u);
}

// A missile or a target destroyed while the swarm arms: the others fly on,
// the surviving target's missiles get it.
TEST_F(SwarmTest, LossesWhileArmingLeaveTheRestFlying)
{
    Build();
    swarm->swarmPerTgt = 3;
    BeginPlay();
    RunFrames(1);
    const GameObjectHolder doomed = SpawnTarget(-1.0f);
    const GameObjectHolder kept = SpawnTarget(1.0f);
    RunFrames(2);
    Click();
    RunFrames(1);
    std::vector<GameObject*> missiles = Missiles();
    ASSERT_EQ(missiles.size(), 6u);
    missiles.front()->Destroy();
    missiles.back()->Destroy();
    doomed->Destroy();
    RunFrames(2);
    EXPECT_EQ(swarm->trackedTargets.size(), 1u);
    RunFrames(24);
    int onKept = 0;
    int untargeted = 0;
    for (GameObject* const missile : Missiles())
    {
        RangeCol* const sensor = SensorOf(missile);
        if (sensor->targetHandle != nullptr && *sensor->targetHandle == *kept)
        {
            ++onKept;
        }
        else if (sensor->targetHandle == nullptr && !sensor->TargetGiven())
        {
            ++untargeted;
            EXPECT_NEAR(missile->GetComponent<Rigidbody>()->velocity.Length(), 25.0f, 1e-3f) << "flying on";
        }
    }
    // Launched in order: the doomed target's first, the kept one's last.
    EXPECT_EQ(onKept, 2);
    EXPECT_EQ(untargeted, 2);
}

// Each missing partner or prefab costs one message over two seconds of
// firing everything, and nothing crashes.
TEST_F(SwarmTest, MissingPartnersAreReportedOnce)
{
    struct MissingCase
    {
        const char* part;
        const char* message;
    };
    const MissingCase cases[] = {
        { "MainCamera", "SwarmTrack: no CamTransit on the object tagged \"MainCamera\"" },
        { "MainCamera", "Shoot: no object tagged \"MainCamera\"" },
        { "camAxis", "SwarmTrack: no CamAxis on the object tagged \"camAxis\"" },
        { "UI", "SwarmTrack: no PlayerUI on an object named \"UI\"" },
        { "Mgr", "BH_MinionController: no object tagged \"Mgr\"" },
        { "bobTrail", "SwarmTrack: no prefab \"bobTrail\"" },
        { "PowerUpPart", "BH_MinionController: no prefab \"PowerUpPart\"" },
    };
    for (const MissingCase& c : cases)
    {
        SCOPED_TRACE(c.part);
        TearDown();
        SetUp();
        WritePrefab("bob_1",
                    WeaponPrefab("bob_1", "NONE", "", "---\nRigidbody:\n---\nMicroTrack:\nbool tracking:False\n"));
        Build({ c.part });
        Add<Shoot>(ship)->fireCD = 0.1f;
        if (ui != nullptr)
        {
            ui->chargeCount = 5;
        }
        BeginPlay();
        RunFrames(1);
        SpawnTarget(1.0f);
        SpawnTarget(-1.0f);
        InputSeam::PressMouseButton("left");
        for (int i = 0; i < 12; ++i)
        {
            Click();
            controller->powerupChance = 100;
            controller->TrySpawnPowerUp(ZVector3(), i % 2 == 0);
            RunFrames(9);
        }
        const std::string output = Output();
        const size_t first = output.find(c.message);
        EXPECT_NE(first, std::string::npos) << output;
        EXPECT_EQ(output.find(c.message, first + 1), std::string::npos) << output;
        const bool fires = std::string(c.part) == "bobTrail" || std::string(c.part) == "Mgr" ||
                           std::string(c.part) == "PowerUpPart";
        EXPECT_EQ(SoundCalls("ST_FIRE").empty(), !fires);
    }
}

} // namespace

/*
 * Checks two things that contacts set off: a power-up collected by the player, and the impact
 * sounds of the free-flying ship. Both fixtures place spheres that already overlap, so the first
 * physics steps bring the contact without any steering. A test builds its objects, sets counters
 * or held keys, begins play, runs a few frames and then reads the HUD, the sound log and the
 * objects that remain. Build has to come first because it also sets the time step.
 */
#include "tests/GameplayTest.h"

#include "factory/graphics/components/SpriteComponent.h"
#include "factory/graphics/components/TextComponent.h"
#include "physics/PhysicsSystem.h"
#include "physics/Rigidbody.h"
#include "platform/InputSeam.h"
#include "player/FighterFeedback.h"
#include "player/PlayerController.h"
#include "player/PowerUp.h"
#include "runtime/Transform.h"
#include "ui/PlayerUI.h"

#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

const float cStep = 1.0f / 64.0f;

// The HUD "UI" with its charge bar, five charge icons and the counter, and
// a power-up sphere at (0, 0, -5).
class PowerUpTest : public GameplayTest
{
protected:
    // Without the HUD, "ui" and "text" stay null, so a test that passes false must not use them or
    // Icon.
    void Build(bool withHud = true)
    {
        SetStep(cStep);
        WritePrefab("PowerUpCollect", "Prefab:\nGameObject:\nstring gameObjName:PowerUpCollect\n"
                                      "string prefabName:PowerUpCollect\n---\nTransform:\n");
        if (withHud)
        {
            ui = Add<PlayerUI>(Spawn("UI"));
            Spawn("ChargeBar");
            for (int i = 1; i <= 5; ++i)
            {
                SpriteComponent* const icon = dynamic_cast<SpriteComponent*>(GetFactory()->AddComponent(
                    Spawn("ChargeBullet" + std::to_string(i)), "SpriteComponent", false));
                // The icons start in the middle of a running animation. An icon sent to its end
                // frame, 6, or stopped can then be told from one that was left alone.
                icon->endFrame = 6;
                icon->currentFrame = 3;
                icon->isPlaying = true;
            }
            text = dynamic_cast<TextComponent*>(
                GetFactory()->AddComponent(Spawn("ChargeText"), "TextComponent", false));
        }
    }

    // The component is checked with EXPECT_NE because the fatal ASSERT macros return without a
    // value and cannot be used in a function that returns a pointer.
    GameObject* PlacePowerUp()
    {
        GameObject* const pickUp = Spawn("PowerUp", "NONE", ZVector3(0.0f, 0.0f, -5.0f));
        AddSphereBody(pickUp, 1.0f);
        EXPECT_NE(Add<PowerUp>(pickUp), nullptr);
        return pickUp;
    }

    // Half a unit above the power-up. With two radii of 1 they overlap by 1.5 units from the
    // start, yet the positions differ, so a test can tell whose place the effect took.
    GameObject* PlaceShip(const std::string& tag = "Player")
    {
        GameObject* const ship = Spawn("Ship", tag, ZVector3(0.0f, 0.5f, -5.0f));
        AddSphereBody(ship, 1.0f);
        return ship;
    }

    SpriteComponent& Icon(int number) const
    {
        return *Find("ChargeBullet" + std::to_string(number))->GetComponent<SpriteComponent>();
    }

    PlayerUI*      ui = nullptr;
    TextComponent* text = nullptr;
};

// Touched by the player from either side of the contact, a power-up adds a
// charge: the counter, its text, the new icon restarted and the last one
// held on its end.
TEST_F(PowerUpTest, ThePlayerCollectsACharge)
{
    for (const bool shipFirst : { false, true })
    {
        SCOPED_TRACE(shipFirst ? "the ship first" : "the power-up first");
        TearDown();
        SetUp();
        Build();
        // The order in which the two are made decides which comes first in the contact, and the
        // power-up has to recognise the player on either side.
        if (shipFirst)
        {
            PlaceShip();
        }
        PlacePowerUp();
        if (!shipFirst)
        {
            PlaceShip();
        }
        // With two charges held, icon 2 is the last one and icon 3 the one to be gained, which is
        // why those two are checked below.
        ui->chargeCount = 2;
        BeginPlay();
        RunFrames(2);
        EXPECT_EQ(ui->chargeCount, 3);
        EXPECT_EQ(text->m_data.text, "3");
        EXPECT_EQ(Find("PowerUp"), nullptr);
        ASSERT_NE(Find("PowerUpCollect"), nullptr);
        // The effect appears where the power-up was; the ship's place would have y = 0.5.
        EXPECT_EQ(Find("PowerUpCollect")->GetComponent<Transform>()->m_position, ZVector3(0.0f, 0.0f, -5.0f));
        EXPECT_EQ(SoundCalls("PickUp").size(), 1u);
        EXPECT_EQ(SoundCalls("Quibb_NEW_9").size(), 1u);
        EXPECT_EQ(Icon(2).currentFrame, 6) << "the last icon ends";
        EXPECT_FALSE(Icon(2).isPlaying);
        EXPECT_EQ(Icon(3).textureName, "ChargeBulletUp");
        EXPECT_TRUE(ui->chargeGainLock);
        EXPECT_TRUE(ui->gaugeAnimPending || Find("ChargeDia") == nullptr);
    }
}

// However many contacts reach it before it goes, a power-up counts once.
TEST_F(PowerUpTest, APowerUpCountsOnce)
{
    // "charges" is the count before the contact and "added" what should be gained. "extraSteps"
    // are physics steps run outside the normal frames.
    struct ContactCase
    {
        const char* name;
        int         ships;
        int         extraSteps;
        int         charges;
        int         added;
    };
    // Full charges is the case where touching and gaining part ways: the power-up is used up, but
    // the count stays at 5.
    const ContactCase cases[] = {
        { "two ships in one step", 2, 0, 0, 1 },
        { "one ship over two steps", 1, 1, 0, 1 },
        { "full charges", 1, 0, 5, 0 },
        { "another object", 0, 0, 0, 0 },
    };
    for (const ContactCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Build();
        PlacePowerUp();
        for (int i = 0; i < c.ships; ++i)
        {
            PlaceShip();
        }
        // With no player ship an "Enemy" takes the same place, so there is still a contact and
        // only the tag can make the power-up ignore it.
        if (c.ships == 0)
        {
            PlaceShip("Enemy");
        }
        ui->chargeCount = c.charges;
        BeginPlay();
        RunFrames(1);
        for (int i = 0; i < c.extraSteps; ++i)
        {
            // Steps the physics directly, without a whole frame, to give the same ship a further
            // chance to touch the power-up.
            PhysicsSystem::GetInstance().Update(cStep);
        }
        RunFrames(2);
        EXPECT_EQ(ui->chargeCount, c.charges + c.added);
        // The "PickUp" sound, the effect and the removal follow the touch. "Quibb_NEW_9" follows
        // the gain, so it stays silent when the charges are full.
        const bool touched = c.ships > 0;
        EXPECT_EQ(SoundCalls("PickUp").size(), touched ? 1u : 0u);
        EXPECT_EQ(SoundCalls("Quibb_NEW_9").size(), static_cast<size_t>(c.added));
        EXPECT_EQ(GetFactory()->FindGameObjects("PowerUpCollect").size(), touched ? 1u : 0u);
        EXPECT_EQ(Find("PowerUp") == nullptr, touched);
    }
}

// The touch still removes the power-up and leaves its effect and "PickUp" sound. Only the part
// that gives a charge is skipped, and the log says why.
TEST_F(PowerUpTest, WithoutTheHudAPowerUpOnlyGoes)
{
    Build(false);
    PlacePowerUp();
    PlaceShip();
    BeginPlay();
    RunFrames(3);
    EXPECT_EQ(Find("PowerUp"), nullptr);
    EXPECT_NE(Find("PowerUpCollect"), nullptr);
    EXPECT_EQ(SoundCalls("PickUp").size(), 1u);
    EXPECT_TRUE(SoundCalls("Quibb_NEW_9").empty());
    EXPECT_NE(Output().find("PowerUp: no PlayerUI"), std::string::npos) << Output();
}

// The free-flying ship is the rig "MainCamera"; its controller's thrust
// decides how loud a scrape is.
class FighterFeedbackTest : public GameplayTest
{
protected:
    // The controller is optional, so that a test can see what volume is used when there is no
    // thrust to read.
    void Build(bool withController = true)
    {
        SetStep(cStep);
        ship = Spawn("MainCamera", "MainCamera");
        AddSphereBody(ship, 1.0f);
        if (withController)
        {
            Spawn("Fighter");
            ASSERT_NE(Add<PlayerController>(ship), nullptr);
        }
        ASSERT_NE(Add<FighterFeedback>(ship), nullptr);
    }

    // The sphere is so large that the ship starts inside it, and the contact lasts through the
    // test.
    void PlaceScenery(const std::string& tag)
    {
        GameObject* const rock = Spawn("Scenery", tag, ZVector3());
        AddSphereBody(rock, 20.0f);
        rock->GetComponent<Rigidbody>()->mass = 0.0f;
    }

    // Every impact sound played so far.
    std::vector<SoundCall> Impacts() const
    {
        // The result is grouped by name in the order of this list, not by time, so the first entry
        // is the earliest sound only when a single name was played.
        std::vector<SoundCall> impacts;
        for (const char* const name : { "SFX_CS_EXPLOSION", "WS_ATTACH", "SFX_SMALL_THUD", "SFX_NEW_IMPACT_1" })
        {
            for (const SoundCall& call : SoundCalls(name))
            {
                impacts.push_back(call);
            }
        }
        return impacts;
    }

    GameObject* ship = nullptr;
};

TEST_F(FighterFeedbackTest, TheSurfaceAndTheThrustChooseTheSound)
{
    // The expected volume is a factor for the surface times a thrust ratio. "Farm" with "s" held
    // gives 0.5 * 0.1 / 0.45, about 0.111, and "Tower" with "w" gives 0.15 / 0.45, about 0.333.
    // With "w" and "shift" the ratio is 1, which leaves 0.7 for "Metal".
    struct ImpactCase
    {
        const char*              tag;
        std::vector<const char*> keys;
        const char*              sound;
        float                    volume;
    };
    const ImpactCase cases[] = {
        { "Metal", { "w", "shift" }, "SFX_CS_EXPLOSION", 0.7f },
        { "Rock", {}, "WS_ATTACH", 0.25f * 0.05f / 0.45f },
        { "Farm", { "s" }, "SFX_SMALL_THUD", 0.5f * 0.1f / 0.45f },
        { "Tower", { "w" }, "SFX_NEW_IMPACT_1", 0.15f / 0.45f },
        { "Grass", { "w", "shift" }, nullptr, 0.0f },
    };
    for (const ImpactCase& c : cases)
    {
        SCOPED_TRACE(c.tag);
        TearDown();
        SetUp();
        Build();
        PlaceScenery(c.tag);
        for (const char* const key : c.keys)
        {
            // Pressed before play begins, so the thrust already applies when the first contact
            // comes.
            InputSeam::PressKey(key);
        }
        BeginPlay();
        // Far fewer frames than the half second between repeats, so exactly one sound is expected.
        RunFrames(3);
        const std::vector<SoundCall> impacts = Impacts();
        // "Grass" is tried at full thrust, so its silence comes from the surface and not from a
        // low volume.
        if (c.sound == nullptr)
        {
            EXPECT_TRUE(impacts.empty());
            continue;
        }
        ASSERT_EQ(impacts.size(), 1u);
        EXPECT_EQ(impacts.front().name, c.sound);
        EXPECT_NEAR(impacts.front().value, c.volume, 1e-4f);
        EXPECT_GT(impacts.front().value, 0.0f) << "reverse thrust is not played at full volume";
        EXPECT_FALSE(impacts.front().loop);
    }
}

// While the ship scrapes along, the sound comes back every half second.
TEST_F(FighterFeedbackTest, AScrapeRepeatsAfterTheCoolDown)
{
    Build(false);
    PlaceScenery("Tower");
    BeginPlay();
    // 80 frames are 1.25 seconds, enough for a second sound 33 frames after the first.
    RunFrames(80);
    const std::vector<SoundCall> impacts = SoundCalls("SFX_NEW_IMPACT_1");
    ASSERT_GE(impacts.size(), 2u);
    // Half a second is 32 steps, and the sound returns on the step after that.
    EXPECT_EQ(impacts[1].frame - impacts[0].frame, 33);
    EXPECT_FLOAT_EQ(impacts[0].value, 1.0f) << "without a controller: the boost factor";
}

} // namespace

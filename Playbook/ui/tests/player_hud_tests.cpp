/*
 * Checks how PlayerUI shows hull, ammunition, lives and charges on the HUD sprites and the charge
 * counter. Build creates the HUD objects and the ship before it adds PlayerUI, and each test then
 * calls BeginPlay. Tests change the ship's hull or PlayerUI's own fields, or call its methods, and
 * read back frames, colours and texture names. Ammunition and hearts change within the call
 * itself, while the hull bar and the spent charge's animation need frames to run.
 */
#include "tests/GameplayTest.h"

#include "factory/graphics/components/SpriteComponent.h"
#include "factory/graphics/components/TextComponent.h"
#include "player/CommonShipSys.h"
#include "player/WeaponsController.h"
#include "ui/PlayerUI.h"

#include <string>
#include <vector>

namespace
{

// These are parented to the HUD object. Each one missing must be reported once, which the last
// test checks by walking this list.
const char* const cChildren[] = { "HpBar", "SelectWeapon", "KineticIcon", "LaserIcon", "MissileIcon", "Transition" };
// These stand in the world on their own, without a parent.
const char* const cNamed[] = { "GlitchPlayerHP", "ChargeDia", "ChargeBar", "Heart1", "Heart2", "Heart3",
                               "ChargeBullet1", "ChargeBullet2", "ChargeBullet3", "ChargeBullet4",
                               "ChargeBullet5" };

// The HUD object "UI" with its children and the named HUD objects, each
// with a sprite, the charge counter's text, and the ship tagged "Player"
// with a hull of 150.
class PlayerHudTest : public GameplayTest
{
protected:
    // Without charges only "ChargeBar" is left out, and the five "ChargeBullet" objects are still
    // made. The hull maximum has to be set here, before BeginPlay.
    void Build(bool withCharges = true, float maxHull = 150.0f)
    {
        hud = Spawn("UI");
        for (const char* const name : cChildren)
        {
            GameObject* const child = Spawn(name);
            EXPECT_TRUE(child->SetParent(hud->id));
            WithSprite(child);
        }
        for (const char* const name : cNamed)
        {
            if (withCharges || std::string(name) != "ChargeBar")
            {
                WithSprite(Spawn(name));
            }
        }
        // The component is made by its type name and cast, which gives null for another type,
        // hence the check at the end.
        text = dynamic_cast<TextComponent*>(GetFactory()->AddComponent(Spawn("ChargeText"), "TextComponent", false));
        ship = Spawn("Ship", "Player");
        health = Add<CommonShipSys>(ship);
        health->maxHullHealth = maxHull;
        // Added last, once everything it works with is there.
        ui = Add<PlayerUI>(hud);
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(text, nullptr);
    }

    // The sprite starts stopped, so a playing one later was started by PlayerUI. It gets a last
    // frame of 8 so that an animation has an end to reach.
    static SpriteComponent* WithSprite(GameObject* object)
    {
        SpriteComponent* const sprite =
            dynamic_cast<SpriteComponent*>(GetFactory()->AddComponent(object, "SpriteComponent", false));
        sprite->endFrame = 8;
        sprite->isPlaying = false;
        return sprite;
    }

    // A missing object is reported by name before the pointer is used. The reference is live, so
    // later reads through it show later frames.
    SpriteComponent& Sprite(const std::string& name) const
    {
        GameObject* const object = Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<SpriteComponent>();
    }

    // Plain pointers into the current world. After a TearDown they are stale until Build fills
    // them again.
    GameObject*    hud = nullptr;
    GameObject*    ship = nullptr;
    CommonShipSys* health = nullptr;
    PlayerUI*      ui = nullptr;
    TextComponent* text = nullptr;
};

// The hull bar steps at most one frame per 0.01 s and per frame up to its
// last frame; a repair starts it again from the top.
TEST_F(PlayerHudTest, TheHullBarClimbsToItsLastFrameAndARepairRestartsIt)
{
    // At 0.004 s a frame, two frames make 0.008 s, short of 0.01 s, so a step takes three. At 1/60
    // s every frame is long enough, yet it still moves the bar by one only.
    struct StepCase
    {
        float step;
        int   framesPerStep;
    };
    const StepCase cases[] = { { 1.0f / 60.0f, 1 }, { 0.004f, 3 } };
    for (const StepCase& c : cases)
    {
        SCOPED_TRACE(c.step);
        TearDown();
        SetUp();
        SetStep(c.step);
        Build();
        BeginPlay();
        RunFrames(1);
        SpriteComponent& bar = Sprite("HpBar");
        EXPECT_EQ(bar.currentFrame, 0) << "a full hull";
        health->currHullHealth = 0.0f;
        std::vector<int> frames;
        for (int i = 0; i < 3 * c.framesPerStep; ++i)
        {
            RunFrames(1);
            frames.push_back(bar.currentFrame);
        }
        for (int i = 0; i < 3 * c.framesPerStep; ++i)
        {
            // Integer division gives the expected staircase: with three frames a step, the
            // readings are 0, 0, 1, 1, 1, 2, 2, 2, 3.
            EXPECT_EQ(frames[i], (i + 1) / c.framesPerStep) << "frame " << i + 1;
        }
        // With the three steps already taken this is more than 99, so the bar must have stopped at
        // its last frame.
        RunFrames(120 * c.framesPerStep);
        EXPECT_EQ(bar.currentFrame, 99);
        // Half of the 150 hull, so the bar climbs again from 0 and settles at 50, well within the
        // 60 steps run below.
        health->currHullHealth = 75.0f;
        RunFrames(1);
        EXPECT_EQ(bar.currentFrame, 0) << "a repair restarts the bar";
        RunFrames(60 * c.framesPerStep);
        EXPECT_EQ(bar.currentFrame, 50);
    }
}

// Without a full hull to measure by the bar stays where it is.
TEST_F(PlayerHudTest, AShipWithoutAFullHullLeavesTheBarAlone)
{
    // A maximum of 0 offers nothing to divide the current hull by.
    Build(true, 0.0f);
    BeginPlay();
    health->currHullHealth = 0.0f;
    RunFrames(10);
    EXPECT_EQ(Sprite("HpBar").currentFrame, 0);
}

TEST_F(PlayerHudTest, LowAmmunitionWarnsAtAFifthAndBelow)
{
    struct AmmoCase
    {
        int         weapon;
        const char* icon;
        float       value;
        bool        warns;
    };
    const AmmoCase cases[] = {
        { Laser, "LaserIcon", 8.0f, true },      // 20 %
        { Laser, "LaserIcon", 8.4f, false },     // 21 %
        { Missile, "MissileIcon", 0.0f, true },
        { Missile, "MissileIcon", 20.0f, false },
        { Kinetic, "KineticIcon", 10.0f, true }, // 20 %
        { Kinetic, "KineticIcon", 10.5f, false },
    };
    Build();
    BeginPlay();
    // The maxima are 40 for the laser, 20 for the missile and 50 for the kinetic weapon, so the 20
    // % marks are 8, 4 and 10.
    ui->SetMaxAmmo(40.0f, 20.0f, 50.0f);
    for (const AmmoCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.icon) + " " + std::to_string(c.value));
        SpriteComponent& icon = Sprite(c.icon);
        // Any frame but 0 will do: a warning lets the icon play on from 5, while enough ammunition
        // rewinds it to 0.
        icon.currentFrame = 5;
        ui->SetAmmo(c.weapon, c.value);
        // The row that warns comes first for each weapon, so the next one also shows that a
        // running warning is stopped.
        EXPECT_EQ(icon.isPlaying, c.warns);
        EXPECT_EQ(icon.currentFrame, c.warns ? 5 : 0);
        EXPECT_FLOAT_EQ(ui->ammo[c.weapon], c.value);
    }
    // A weapon without a maximum reads empty.
    ui->maxAmmo.clear();
    // Stopped by hand so that only the next call can start it. 30 would be 75 % of the old
    // maximum, yet without one it warns.
    Sprite("LaserIcon").isPlaying = false;
    ui->SetAmmo(Laser, 30.0f);
    EXPECT_TRUE(Sprite("LaserIcon").isPlaying);
}

TEST_F(PlayerHudTest, TheHeartsShowTheLivesHeld)
{
    // The rows run in order on one HUD. Counts outside 0 to 3 are ignored, so the last two rows
    // still see what the row for 0 left behind.
    struct HeartCase
    {
        int   hearts;
        float alphas[3];
    };
    const HeartCase cases[] = {
        { 3, { 1.0f, 1.0f, 1.0f } },
        { 2, { 1.0f, 1.0f, 0.5f } },
        { 1, { 1.0f, 0.5f, 0.5f } },
        { 0, { 0.5f, 0.5f, 0.5f } },
        { 4, { 0.5f, 0.5f, 0.5f } }, // unchanged
        { -1, { 0.5f, 0.5f, 0.5f } },
    };
    Build();
    BeginPlay();
    for (const HeartCase& c : cases)
    {
        SCOPED_TRACE(c.hearts);
        ui->hearts = c.hearts;
        ui->UpdateHearts();
        EXPECT_EQ(Sprite("Heart1").color.w, c.alphas[0]);
        EXPECT_EQ(Sprite("Heart2").color.w, c.alphas[1]);
        EXPECT_EQ(Sprite("Heart3").color.w, c.alphas[2]);
    }
}

// A spent charge plays "ChargeBulletDown" on its icon with every icon
// opaque; at the animation's end only that icon is hidden.
TEST_F(PlayerHudTest, SpendingAChargeCountsDownAndHidesItsIcon)
{
    WriteSound("Quibb_NEW_8");
    Build();
    BeginPlay();
    // With no charge left the call only plays the sound, and the count stays at 0 instead of going
    // negative.
    ui->UseCharge();
    EXPECT_EQ(SoundCalls("Quibb_NEW_8").size(), 1u) << "no charge";
    EXPECT_EQ(ui->chargeCount, 0);

    ui->chargeCount = 3;
    ui->chargeGainLock = true;
    ui->UseCharge();
    EXPECT_EQ(ui->chargeCount, 3) << "locked while a gain is shown";

    ui->chargeGainLock = false;
    // Moved off 0 so that the rewind to the first frame can be seen.
    Sprite("ChargeBullet3").currentFrame = 4;
    // The icon used has the number of the count before the spend: with 3 held it is
    // "ChargeBullet3".
    ui->UseCharge();
    EXPECT_EQ(ui->chargeCount, 2);
    EXPECT_EQ(text->m_data.text, "2");
    EXPECT_EQ(Sprite("ChargeBullet3").currentFrame, 0);
    // The counter text changes at once, but the checks on the icon's texture and playback come
    // after a frame.
    RunFrames(1);
    SpriteComponent& spent = Sprite("ChargeBullet3");
    EXPECT_EQ(spent.textureName, "ChargeBulletDown");
    EXPECT_TRUE(spent.isPlaying);
    for (int i = 1; i <= 5; ++i)
    {
        EXPECT_EQ(Sprite("ChargeBullet" + std::to_string(i)).color.w, 1.0f) << i;
    }
    // Jumps to the animation's end instead of playing it through, and the next frame reacts to
    // that.
    spent.currentFrame = spent.endFrame;
    RunFrames(1);
    EXPECT_EQ(spent.color.w, 0.0f);
    EXPECT_FALSE(spent.isPlaying);
    EXPECT_EQ(Sprite("ChargeBullet2").color.w, 1.0f);
    // Still the one sound from the empty attempt: neither the locked call nor the successful one
    // added another.
    EXPECT_EQ(SoundCalls("Quibb_NEW_8").size(), 1u);
}

// Without "ChargeBar" there are no icons; the counter still counts.
TEST_F(PlayerHudTest, WithoutTheChargeBarOnlyTheCounterCounts)
{
    Build(false);
    BeginPlay();
    // Two spends in a row, with no frame between them, both count: 5 becomes 3.
    ui->chargeCount = 5;
    ui->UseCharge();
    ui->UseCharge();
    RunFrames(3);
    EXPECT_EQ(ui->chargeCount, 3);
    EXPECT_EQ(text->m_data.text, "3");
    EXPECT_TRUE(ui->chargeIcons.empty());
    EXPECT_EQ(Sprite("ChargeBullet4").textureName, "");
}

// A HUD without its objects, or whose ship goes, carries on and says once
// what it lacks.
TEST_F(PlayerHudTest, MissingPartsAreReportedOnceAndSkipped)
{
    // Build is skipped on purpose, so the HUD object has no children and there is no ship.
    hud = Spawn("UI");
    ui = Add<PlayerUI>(hud);
    BeginPlay();
    RunFrames(120);
    // These calls each reach for parts that are not there, and must return without adding a second
    // message.
    ui->SetWeapon(Laser);
    ui->SetAmmo(Kinetic, 3.0f);
    ui->UseCharge();
    ui->UpdateHearts();
    RunFrames(2);
    const std::string output = Output();
    for (const char* const name : cChildren)
    {
        const std::string line = std::string("PlayerUI: no child \"") + name + "\"";
        EXPECT_NE(output.find(line), std::string::npos) << line;
        // The first and the last place the line is found are the same only if it occurs once.
        EXPECT_EQ(output.find(line), output.rfind(line)) << line << " once";
    }
    EXPECT_NE(output.find("PlayerUI: no object tagged \"Player\""), std::string::npos) << output;

    TearDown();
    SetUp();
    Build();
    BeginPlay();
    RunFrames(2);
    ship->Destroy();
    RunFrames(5);
    // The ship's components went with it, so the fixture's pointer is dropped too.
    health = nullptr;
    EXPECT_EQ(Sprite("HpBar").currentFrame, 0);
}

} // namespace

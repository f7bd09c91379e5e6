/*
 * Checks what a player's death does to the ship, the HUD, the effects and the eye boss. Each test
 * builds its scene, calls BeginPlay, sets the hull to 0 by hand and runs an exact number of
 * frames, then reads the state that Player_DeathCheck and its partners are left in. The fixed step
 * turns the delays into frame counts, and several tests stop one frame short of a deadline and
 * then step over it. Tests with a table of cases tear the fixture down and build it again for each
 * one.
 */
#include "tests/GameplayTest.h"

#include "bosses/TBoss_BulletHell.h"
#include "cutscenes/CamAxis.h"
#include "cutscenes/CamTransit.h"
#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "infrastructure/Coroutines.h"
#include "math/Vector2.h"
#include "platform/InputSeam.h"
#include "player/CommonShipSys.h"
#include "player/FlatController.h"
#include "player/PlayerHitShield.h"
#include "player/Player_DeathCheck.h"
#include "runtime/PauseMenuSystem.h"
#include "runtime/Transform.h"
#include "ui/PlayerUI.h"

#include <algorithm>
#include <string>
#include <vector>

using MathLib::ZVector2;
using MathLib::ZVector3;

namespace
{

// 1/64 is exact in binary, so adding up steps brings no rounding error and a delay ends on a
// predictable frame.
const float cStep = 1.0f / 64.0f;
const float cDepth = 54.0f;
// The respawn delay of 2 s that Build sets, in steps: 2 * 64 = 128. It has to change along with
// that delay.
const int cRespawnFrame = 128;
// The respawn delay plus one second: 3 * 64 = 192.
const int cGameOverFrame = 192;
const ZVector2 cRespawnPoint(0.25f, -0.5f);

// The object name and the prefab name are the same, which is why Count and Find can look for an
// effect by its prefab's name.
std::string EffectPrefab(const std::string& name, const std::string& extra = "")
{
    return "Prefab:\nGameObject:\nstring gameObjName:" + name + "\nstring prefabName:" + name +
           "\n---\nTransform:\nVector3 m_position:1,2,3\n" + extra;
}

// A flat-section ship tagged "Player" with a hull of 90, its death check
// (respawn after 2 s, two effects) and, when asked, the HUD with its hearts.
class DeathTest : public GameplayTest
{
protected:
    // Without the HUD, ui is left as it was, so a test that rebuilds has to clear it itself.
    void Build(bool withHud)
    {
        SetStep(cStep);
        WritePrefab("Boom", EffectPrefab("Boom"));
        WritePrefab("GunExp", EffectPrefab("GunExp"));
        WritePrefab("DeathScreen", EffectPrefab("DeathScreen"));
        WriteSound("Quibb_NEW_35");
        WriteSound("Lose_Lower");
        if (withHud)
        {
            GameObject* const hud = Spawn("UI");
            ui = Add<PlayerUI>(hud);
            // The hearts are separate objects known by name, each with a sprite whose alpha shows
            // whether the heart is still held.
            for (const char* const name : { "Heart1", "Heart2", "Heart3" })
            {
                GetFactory()->AddComponent(Spawn(name), "SpriteComponent", false);
            }
        }
        ship = Spawn("Ship", "Player", ZVector3(3.0f, 1.0f, -54.0f));
        health = Add<CommonShipSys>(ship);
        health->maxHullHealth = 90.0f;
        health->invinTime = 1.5f;
        flat = Add<FlatController>(ship);
        flat->depth = cDepth;
        death = Add<Player_DeathCheck>(ship);
        death->respawnDelay = 2.0f;
        death->respawnScreenPos = cRespawnPoint;
        death->explosionPrefabName = "Boom";
        death->gunExpAnimName = "GunExp";
        ASSERT_NE(death, nullptr);
    }

    Transform& ShipTransform() const
    {
        return *ship->GetComponent<Transform>();
    }

    // Tests for a tiny scale rather than exactly zero; a whole ship has scale 1.
    bool Shrunk() const
    {
        return ShipTransform().m_scale.x < 0.001f;
    }

    // Kills the ship and runs the dead frames up to the respawn.
    void DieAndRespawn()
    {
        // Writing the hull directly goes past the damage code, so the next kill works even while
        // the invincibility of the last respawn is running.
        health->currHullHealth = 0.0f;
        RunFrames(cRespawnFrame);
    }

    int Hearts() const
    {
        // -1 cannot be mistaken for a player who has run out of hearts.
        return ui != nullptr ? ui->hearts : -1;
    }

    int Count(const std::string& name) const
    {
        return static_cast<int>(GetFactory()->FindGameObjects(name).size());
    }

    PlayerUI*          ui = nullptr;
    GameObject*        ship = nullptr;
    CommonShipSys*     health = nullptr;
    FlatController*    flat = nullptr;
    Player_DeathCheck* death = nullptr;
};

// A death freezes and shrinks the ship and takes a heart; on the 128th dead
// frame the ship is back on its respawn point, whole and invincible.
TEST_F(DeathTest, ADeathCostsAHeartAndTheShipComesBackAfterTheDelay)
{
    Build(true);
    BeginPlay();
    RunFrames(2);
    health->currHullHealth = 0.0f;
    RunFrames(1);
    EXPECT_TRUE(Shrunk());
    EXPECT_TRUE(flat->frozen);
    EXPECT_EQ(Hearts(), 2);
    EXPECT_EQ(Count("Boom"), 1);
    EXPECT_EQ(Count("GunExp"), 1);
    EXPECT_EQ(death->energyCells, 2);
    // One dead frame has already run, so these 126 end on the 127th, the last before the respawn.
    RunFrames(cRespawnFrame - 2);
    EXPECT_TRUE(Shrunk()) << "still dead on the 127th frame";
    EXPECT_EQ(Hearts(), 2);
    EXPECT_EQ(Count("Boom"), 1) << "one set of effects a death";
    RunFrames(1);
    EXPECT_FALSE(Shrunk());
    EXPECT_EQ(ShipTransform().m_scale, ZVector3(1.0f, 1.0f, 1.0f));
    EXPECT_FALSE(flat->frozen);
    // The expected place is the respawn point on the screen carried into the world at the ship's
    // depth, by the same camera the scene uses.
    const ZVector3 expected = graphics::GetInstance().Screen2World(cRespawnPoint, cDepth, false).GetVec3();
    EXPECT_NEAR(ShipTransform().m_position.x, expected.x, 1e-3f);
    EXPECT_NEAR(ShipTransform().m_position.y, expected.y, 1e-3f);
    EXPECT_NEAR(ShipTransform().m_position.z, expected.z, 1e-3f);
    EXPECT_FLOAT_EQ(health->currHullHealth, 90.0f);
    // The timer may already have lost one step in the respawn frame, so the tolerance is a step
    // plus a little rounding.
    EXPECT_NEAR(health->invinTimer, health->invinTime, cStep + 1e-5f);
    EXPECT_EQ(Count("GunExp"), 0) << "the second effect goes at respawn";
    EXPECT_EQ(Count("Boom"), 1) << "the explosion stays without destroyExplosion";
    // This sound belongs to the last heart, and two are left here.
    EXPECT_TRUE(SoundCalls("Quibb_NEW_35").empty());
}

// The last heart: its sound on the first dead frame, and one second later
// than a respawn the death screen pauses the game with its music.
TEST_F(DeathTest, TheThirdDeathShowsTheDeathScreen)
{
    Build(true);
    BeginPlay();
    DieAndRespawn();
    DieAndRespawn();
    EXPECT_EQ(Hearts(), 1);
    // With one heart left, the first sprite is fully opaque and the second, already lost, is at
    // half alpha.
    EXPECT_EQ(ui->heart1->GetComponent<SpriteComponent>()->color.w, 1.0f);
    EXPECT_EQ(ui->heart2->GetComponent<SpriteComponent>()->color.w, 0.5f);
    health->currHullHealth = 0.0f;
    RunFrames(1);
    EXPECT_EQ(Hearts(), 0);
    EXPECT_EQ(SoundCalls("Quibb_NEW_35").size(), 1u);
    // With the dead frame before it this makes 1 + 190 = 191 frames, one short of the death
    // screen.
    RunFrames(cGameOverFrame - 2);
    EXPECT_EQ(Find("DeathScreen"), nullptr);
    EXPECT_FALSE(PauseMenuSystem::GetInstance().IsGamePaused());
    RunFrames(1);
    GameObject* const screen = Find("DeathScreen");
    ASSERT_NE(screen, nullptr);
    PauseMenuSystem& pause = PauseMenuSystem::GetInstance();
    EXPECT_TRUE(pause.IsGamePaused());
    const std::vector<SoundCall> music = SoundCalls("Lose_Lower");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(music.front().loop);
    // The menu entries are handles, so the screen is looked up by its handle and not by its
    // pointer.
    EXPECT_NE(std::find(pause.menuEntries.begin(), pause.menuEntries.end(),
                        GetFactory()->GetGameObjectHandleByID(screen->id)),
              pause.menuEntries.end());
}

// Whatever becomes of the effects, a death takes one heart and makes its
// effects once.
TEST_F(DeathTest, EffectsThatGoEarlyCostNoFurtherHeart)
{
    struct EffectCase
    {
        const char* name;
        const char* explosion;
        const char* second;
        bool        destroyExplosion;
        int         hearts;
    };
    // The heart goes with the second effect being asked for, not with its being made: a name
    // without a prefab still costs one, while the case with no second effect keeps all three.
    const EffectCase cases[] = {
        { "a self-destroying explosion", "ShortBoom", "GunExp", true, 2 },
        { "a self-destroying second effect", "Boom", "ShortBoom", false, 2 },
        { "no second-effect prefab", "Boom", "Nowhere", false, 2 },
        { "no second effect: no heart", "Boom", "", false, 3 },
    };
    for (const EffectCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ui = nullptr;
        Build(true);
        WritePrefab("ShortBoom", EffectPrefab("ShortBoom", "---\nDestroyTime:\nfloat TimeToDestroy:0.5\n"));
        death->explosionPrefabName = c.explosion;
        death->gunExpAnimName = c.second;
        death->destroyExplosion = c.destroyExplosion;
        BeginPlay();
        health->currHullHealth = 0.0f;
        // 40 frames are 0.625 s, past the 0.5 s life of "ShortBoom" but well before the respawn on
        // frame 128.
        RunFrames(40);
        EXPECT_EQ(Count("ShortBoom"), 0) << "gone before the respawn";
        RunFrames(cRespawnFrame - 40);
        EXPECT_FALSE(Shrunk());
        EXPECT_EQ(Hearts(), c.hearts);
        // The cells read 2 in all four cases, even where the hearts stay at 3, so the two counts
        // do not move together.
        EXPECT_EQ(death->energyCells, 2);
        EXPECT_EQ(Count("Boom"), c.destroyExplosion ? 0 : (std::string(c.explosion) == "Boom" ? 1 : 0));
    }
}

// Four deaths are one more than the three hearts, so a heart wrongly taken each time would end in
// the death screen instead of a respawn.
TEST_F(DeathTest, TheCreditsTakeNoHeartAndWithoutTheHudTheShipAlwaysComesBack)
{
    WriteScene("LevelCredits", "Scene:\n==============================\n");
    ASSERT_TRUE(LoadScene("LevelCredits"));
    Build(true);
    BeginPlay();
    for (int i = 0; i < 4; ++i)
    {
        DieAndRespawn();
    }
    EXPECT_EQ(Hearts(), 3);
    EXPECT_FALSE(Shrunk());

    TearDown();
    SetUp();
    // Build(false) does not set ui, and Hearts would otherwise read through the pointer of the
    // scene just torn down.
    ui = nullptr;
    Build(false);
    BeginPlay();
    for (int i = 0; i < 4; ++i)
    {
        DieAndRespawn();
        EXPECT_FALSE(Shrunk()) << "death " << i + 1;
    }
    // Waits out the whole game-over time once more, so that a late death screen or pause would
    // show up.
    RunFrames(cGameOverFrame);
    EXPECT_EQ(Find("DeathScreen"), nullptr);
    EXPECT_FALSE(PauseMenuSystem::GetInstance().IsGamePaused());
    EXPECT_NE(Output().find("Player_DeathCheck: no object \"UI\""), std::string::npos) << Output();
}

// A respawn rewinds the eye boss to the start of its phase and restarts its
// attack.
TEST_F(DeathTest, ARespawnRewindsTheEyeBoss)
{
    struct PhaseCase
    {
        int   phase;
        float hull;
    };
    // With a full hull of 300 each phase starts a third lower: phase 0 at 300, phase 1 at 200,
    // phase 2 at 100. Phase 5 has no such start, and the hull keeps the 17 it is given below.
    const PhaseCase cases[] = { { 0, 300.0f }, { 1, 200.0f }, { 2, 100.0f }, { 5, 17.0f } };
    for (const PhaseCase& c : cases)
    {
        SCOPED_TRACE(c.phase);
        TearDown();
        SetUp();
        ui = nullptr;
        Build(true);
        CommonShipSys* const bossHealth = Add<CommonShipSys>(Spawn("Eye", "Boss"));
        bossHealth->maxHullHealth = 300.0f;
        TBoss_BulletHell* const boss = Add<TBoss_BulletHell>(Spawn("Controller", "BossController"));
        ASSERT_NE(boss, nullptr);
        BeginPlay();
        // Set after BeginPlay, so that start-up cannot overwrite the state the respawn is meant to
        // rewind.
        boss->bossPhase = c.phase;
        boss->currentAttack = 3;
        boss->patternIndex = 1;
        bossHealth->currHullHealth = 17.0f;
        DieAndRespawn();
        EXPECT_FLOAT_EQ(bossHealth->currHullHealth, c.hull);
        EXPECT_EQ(boss->patternIndex, -1);
        // Attack 3 was the one running, and it is ended exactly once.
        EXPECT_EQ(boss->endedAttacks, std::vector<int>{ 3 });
    }
}

// "destroyOnRespawn" takes the ship away under the HUD and a running shield
// bubble; both carry on without it.
TEST_F(DeathTest, TheShipDestroyedAtRespawnLeavesTheHudRunning)
{
    Build(true);
    // 0.25 s is 16 steps, so the 20 frames run after the kill take the scene past the respawn.
    death->respawnDelay = 0.25f;
    death->destroyOnRespawn = true;
    PlayerHitShield* const shield = Add<PlayerHitShield>(Spawn("Mgr", "Mgr"));
    BeginPlay();
    RunFrames(1);
    health->currHullHealth = 0.0f;
    // The effect is started with "Mgr", which stays when the ship goes, so it is still in progress
    // when the ship is destroyed.
    StartCoroutine(shield->ShieldHitEffect(ZVector3(0.0f, 1.0f, -54.0f)), Find("Mgr"));
    RunFrames(20);
    EXPECT_EQ(Find("Ship"), nullptr);
    // The object is gone, and the fixture must not keep a pointer to it.
    ship = nullptr;
    RunFrames(120);
    EXPECT_EQ(Hearts(), 2);
    EXPECT_EQ(Find("DeathScreen"), nullptr);
}

// With no delay, the default, a death respawns the ship at once and once:
// the ship then flies where the keys send it and keeps the damage it takes.
TEST_F(DeathTest, WithoutADelayADeathRespawnsOnceAndTheShipFliesOn)
{
    Build(true);
    death->respawnDelay = 0.0f;
    flat->speed = 1.2f;
    flat->lerpStr = 0.5f;
    GameObject* const camera = Spawn("MainCamera", "MainCamera");
    Add<CamTransit>(camera)->mode = 1;
    Add<CamAxis>(Spawn("Axes", "camAxis"));
    GetFactory()->AddComponent(ship, "BoxCollider", false);
    // The camera looks down -Z with +Y up, so right on the screen is +X and a ship flying right
    // has a growing x.
    SetCamera(ZVector3(), ZVector3(0.0f, 0.0f, -1.0f), ZVector3(0.0f, 1.0f, 0.0f));
    BeginPlay();
    flat->inTransit = false;
    InputSeam::PressKey("d");

    // Each frame of "d" takes the ship further right on its plane, from
    // where the controller places it in the first.
    auto fliesRight = [this](const int frames)
    {
        // This frame only gives the starting x, so a call runs one frame more than it is asked
        // for. It also absorbs the jump to the respawn point when called after a death.
        RunFrames(1);
        float x = ShipTransform().m_position.x;
        for (int i = 0; i < frames; ++i)
        {
            RunFrames(1);
            const float now = ShipTransform().m_position.x;
            EXPECT_GT(now, x) << "frame " << i;
            x = now;
        }
    };
    fliesRight(8);
    health->currHullHealth = 0.0f;
    RunFrames(1);
    EXPECT_FALSE(Shrunk()) << "back in the frame it died";
    EXPECT_FLOAT_EQ(health->currHullHealth, 90.0f);
    EXPECT_EQ(Hearts(), 2);
    EXPECT_EQ(Count("Boom"), 1);
    EXPECT_FALSE(flat->frozen);

    // A further respawn would put the hull back to 90, so a hull that stays at 60 shows that none
    // took place.
    health->currHullHealth = 60.0f;
    fliesRight(30);
    EXPECT_FLOAT_EQ(health->currHullHealth, 60.0f) << "no respawn while alive";
    // The 31 frames just flown bring the timer below 1.5 - 29/64, about 1.047. A respawn repeated
    // every frame would have kept it near 1.5.
    EXPECT_LT(health->invinTimer, health->invinTime - 29.0f * cStep);
    EXPECT_EQ(Hearts(), 2);
    EXPECT_EQ(Count("Boom"), 1);
    InputSeam::ReleaseKey("d");
}

// The ship has a death check but no hull to read. 120 frames are 1.875 s, longer than the 1 s
// delay, and the scale must stay untouched throughout.
TEST_F(DeathTest, WithoutTheShipsHealthNothingHappens)
{
    GameObject* const bare = Spawn("Ship", "Player");
    Add<Player_DeathCheck>(bare)->respawnDelay = 1.0f;
    BeginPlay();
    RunFrames(120);
    const std::string line = "Player_DeathCheck: no CommonShipSys on \"Ship\"";
    const std::string output = Output();
    EXPECT_NE(output.find(line), std::string::npos) << output;
    // The first and the last match are at the same place, so the message was printed once and not
    // every frame.
    EXPECT_EQ(output.find(line), output.rfind(line)) << "once";
    EXPECT_EQ(bare->GetComponent<Transform>()->m_scale, ZVector3(1.0f, 1.0f, 1.0f));
}

} // namespace

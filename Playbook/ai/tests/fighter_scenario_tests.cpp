#include "ai/tests/AiSceneTest.h"

#include "ai/T_FighterMissile.h"
#include "physics/Rigidbody.h"
#include "platform/SoundManager.h"
#include "player/CommonShipSys.h"
#include "runtime/Transform.h"

#include <algorithm>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

// Whole trees on their ships, frame by frame, as the game runs them.
class FighterScenarioTest : public AiSceneTest
{
protected:
    void SetUp() override
    {
        AiSceneTest::SetUp();
        WriteEffectPrefabs();
        WriteFighterPrefab(1e9f);
    }

    // Live objects named name after each of count more frames.
    std::vector<int> CountsPerFrame(const std::string& name, const int count)
    {
        std::vector<int> counts;
        for (int i = 0; i < count; ++i)
        {
            RunFrames(1);
            counts.push_back(Count(name));
        }
        return counts;
    }
};

// The 4 s timer runs out at the 16th tick (16 x 0.25 s): the missile that
// never came within 2 units blows up in that very tick.
TEST_F(FighterScenarioTest, AMissileThatNeverArrivesExplodesWhenItsTimeIsUp)
{
    SpawnPlayer(ZVector3(500.0f, 0.0f, 0.0f));
    GameObject* const missile = Spawn("Missile", "NONE");
    Add<Rigidbody>(missile);
    Add<T_FighterMissile>(missile);
    BeginPlay();

    RunFrames(15);
    EXPECT_NE(Find("Missile"), nullptr);
    EXPECT_EQ(Count("AI_Explosion"), 0);
    EXPECT_TRUE(SoundCalls("AI_MissileExplosion").empty());
    EXPECT_GT(BodyOf(missile).velocity.x, 0.0f) << "it chases the player";

    RunFrames(1);
    EXPECT_EQ(Find("Missile"), nullptr);
    EXPECT_EQ(Count("AI_Explosion"), 1);
    const std::vector<SoundCall> blasts = SoundCalls("AI_MissileExplosion");
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts.front().frame, 16);
    EXPECT_EQ(blasts.front().value, 0.15f);
}

// Held in place by its mass, facing the player 60 units ahead: beyond laser
// range but in sight, so a volley of three every 5 s, 20 ticks.
TEST_F(FighterScenarioTest, AtSixtyUnitsAFighterFiresThreeMissilesEveryTwentiethTick)
{
    SpawnPlayer(ZVector3(0.0f, 0.0f, -60.0f));
    SpawnFighter(ZVector3());
    BeginPlay();

    const std::vector<int> missiles = CountsPerFrame("AI_Missile", 40);
    EXPECT_EQ(missiles[18], 0);
    EXPECT_EQ(missiles[19], 3);
    EXPECT_EQ(missiles[38], 3);
    EXPECT_EQ(missiles[39], 6);
    EXPECT_EQ(SoundCalls("AI_MissileFire").size(), 6u);
    EXPECT_EQ(Count("LaserProj"), 0);
    EXPECT_EQ(Output(), "");
}

TEST_F(FighterScenarioTest, AtEightyUnitsThePlayerIsOutOfSightAndNothingIsFired)
{
    SpawnPlayer(ZVector3(0.0f, 0.0f, -80.0f));
    SpawnFighter(ZVector3());
    BeginPlay();
    RunFrames(40);
    EXPECT_EQ(Count("AI_Missile"), 0);
    EXPECT_EQ(Count("LaserProj"), 0);
}

// Within 50 units the laser waits 0.2 s between bolts: every second tick at
// 0.1 s a frame.
TEST_F(FighterScenarioTest, AtFortyUnitsAFighterFiresALaserBoltEverySecondTick)
{
    SetStep(0.1f);
    SpawnPlayer(ZVector3(0.0f, 0.0f, -40.0f));
    SpawnFighter(ZVector3());
    BeginPlay();
    EXPECT_EQ(CountsPerFrame("LaserProj", 10), (std::vector<int>{ 0, 1, 1, 2, 2, 3, 3, 4, 4, 5 }));
    EXPECT_EQ(SoundCalls("AI_LaserFire").size(), 5u);
    EXPECT_EQ(Count("AI_Missile"), 0);
}

// Debris and one "BoomObj" on the first dead tick, the ship gone 2 s of
// dead ticks later.
TEST_F(FighterScenarioTest, AFighterWithoutHullBlowsUpOnceAndIsGoneTwoSecondsLater)
{
    SpawnPlayer(ZVector3(0.0f, 0.0f, -200.0f));
    GameObject* const fighter = SpawnFighter(ZVector3(3.0f, 4.0f, 5.0f));
    BeginPlay();
    RunFrames(2);
    fighter->GetComponent<CommonShipSys>()->currHullHealth = 0.0f;

    RunFrames(1);
    ASSERT_EQ(Count("BoomObj"), 1);
    EXPECT_EQ(TransformOf(Find("BoomObj")).m_position, ZVector3(3.0f, 4.0f, 5.0f));
    EXPECT_EQ(CountsPerFrame("Fighter", 7), std::vector<int>(7, 1));
    RunFrames(1);
    EXPECT_EQ(Find("Fighter"), nullptr);
    EXPECT_EQ(Count("Wing"), 0) << "the debris goes with the ship";
    EXPECT_EQ(Count("BoomObj"), 1);
}

int EngineChannels()
{
    const std::vector<SoundSlot>& slots = SoundManager::GetInstance().slots;
    return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](const SoundSlot& slot) {
        return slot.name == "AI_MovementLoop_Long" && !slot.channel.IsNull();
    }));
}

// Every fighter's engine is one looped channel: started by the first, never
// doubled by the others or by their restarts after a hull check failed, and
// stopped with the last ship.
TEST_F(FighterScenarioTest, TenFightersShareOneEngineLoopThatStopsWithTheLastOfThem)
{
    WriteSound("AI_MovementLoop_Long");
    SpawnPlayer(ZVector3(0.0f, 0.0f, -60.0f));
    std::vector<GameObject*> fighters;
    for (int i = 0; i < 10; ++i)
    {
        fighters.push_back(SpawnFighter(ZVector3(static_cast<float>(i) * 5.0f, 0.0f, 0.0f)));
    }
    BeginPlay();
    int most = 0;
    for (int frame = 1; frame <= 8; ++frame)
    {
        const float hull = frame == 3 || frame == 6 ? 0.0f : 100.0f;
        for (GameObject* const fighter : fighters)
        {
            fighter->GetComponent<CommonShipSys>()->currHullHealth = hull;
        }
        RunFrames(1);
        most = std::max(most, EngineChannels());
    }
    EXPECT_EQ(most, 1);
    EXPECT_EQ(SoundCalls("AI_MovementLoop_Long").front().kind, SoundCall::Play);

    for (std::size_t i = 0; i + 1 < fighters.size(); ++i)
    {
        fighters[i]->Destroy();
        RunFrames(1);
        EXPECT_EQ(EngineChannels(), 1) << i + 1 << " destroyed";
    }
    fighters.back()->Destroy();
    RunFrames(1);
    EXPECT_EQ(EngineChannels(), 0);
}

} // namespace

/*
 * Checks how level-one encounters end and how their fish moves, by building small scenes, stepping
 * them at 64 frames a second and reading back positions, logged output, sounds and scene requests.
 * The stage tests report defeated names to a tracker, which switches the text off and spawns a
 * white screen whose alpha then decides when the next scene is requested. The fish tests let a
 * movement component drive an object along a curve, and the curve's formula is also checked alone,
 * without a scene. Objects, components and prefabs are set up before play begins, except for the
 * champion, which appears mid-play.
 */
#include "tests/GameplayTest.h"
#include "enemies/tests/EnemyFixtures.h"

#include "cutscenes/BezierCurve.h"
#include "enemies/EnemyStates.h"
#include "enemies/FishAIMovement_TopDown.h"
#include "enemies/MainFishChampion.h"
#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "player/CommonShipSys.h"
#include "runtime/LevelManager.h"
#include "runtime/Transform.h"

#include <cmath>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

// A power of two, so adding up frame times loses nothing to rounding: 64 frames are exactly one
// second.
const float cStep = 1.0f / 64.0f;
// Passed as the prefab text to mean that no prefab is written at all. An empty text differs: it
// still writes a "White", but one without a SpriteComponent.
const char* const cNoWhite = "no prefab";

class EnemyStatesTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        SetStep(cStep);
        // The text manager belongs to the graphics singleton and outlives a test. It starts
        // enabled so that the tracker switching it off can be seen, and TearDown disables it again
        // so nothing carries over.
        graphics::GetInstance().textManager.setEnabled(true);
    }

    void TearDown() override
    {
        graphics::GetInstance().textManager.setEnabled(false);
        GameplayTest::TearDown();
    }

    // Writes the prefab and fills the three names before play begins, so the tracker starts with
    // its setup complete. The default prefab has a sprite.
    EnemyStates* Tracker(const std::string& a, const std::string& b, const std::string& c,
                         const std::string& white = "---\nSpriteComponent:\n")
    {
        if (white != cNoWhite)
        {
            WritePrefab("White", PrefabText("White", white));
        }
        EnemyStates* const states = Add<EnemyStates>(Spawn("Tracker", "EnemyStates"));
        states->enemy1 = a;
        states->enemy2 = b;
        states->enemy3 = c;
        BeginPlay();
        return states;
    }

    bool TextOn() const
    {
        return graphics::GetInstance().textManager.getEnabled();
    }
};

TEST_F(EnemyStatesTest, AllThreeNamesTurnTheTextOffAndTheOpaqueWhiteLoadsTheNextStage)
{
    EnemyStates* const states = Tracker("Left", "Middle", "Right");
    states->EnemyDefeated("Left");
    states->EnemyDefeated("Right");
    RunFrames(2);
    EXPECT_TRUE(TextOn());
    EXPECT_EQ(Find("White"), nullptr);

    states->EnemyDefeated("Middle");
    // No frame runs between the last report and these checks: the text goes off and the white
    // screen appears inside the call itself.
    EXPECT_FALSE(TextOn());
    GameObject* const white = Find("White");
    ASSERT_NE(white, nullptr);
    SpriteComponent* const sprite = white->GetComponent<SpriteComponent>();
    // Just short of opaque, so five frames must pass without a request. At 1.0 the sprite stays
    // opaque for ten frames, yet a single request may come.
    sprite->color.w = 0.99f;
    RunFrames(5);
    EXPECT_TRUE(SceneRequests().empty());

    sprite->color.w = 1.0f;
    RunFrames(10);
    ASSERT_EQ(SceneRequests().size(), 1u);
    EXPECT_EQ(SceneRequests()[0].scene, "Level1S3_2");
    EXPECT_EQ(LevelManager::GetInstance().wantedScene, "Level1S3_2");
}

// Which reports make the white screen: the names the tracker was given,
// unknown names, repeats and the empty name of an unset slot.
TEST_F(EnemyStatesTest, OnlyEveryListedNameEndsTheStage)
{
    struct Case
    {
        const char*              label;
        std::vector<std::string> names;
        std::vector<std::string> reports;
        bool                     ends;
    };
    // A name counts once however often it is reported, and one report fills each slot that holds
    // it: with A, A, B the reports A and B are enough. An unset slot is an empty name that has to
    // be reported like another.
    const Case cases[] = {
        { "a repeat counts once", { "A", "B", "C" }, { "A", "A", "B", "B" }, false },
        { "all three", { "A", "B", "C" }, { "C", "A", "B" }, true },
        { "an unknown name adds nothing", { "A", "B", "C" }, { "A", "B", "Z" }, false },
        { "two slots share a name", { "A", "A", "B" }, { "A", "B" }, true },
        { "unset slots wait for the empty name", { "", "", "" }, { "Fish" }, false },
        { "the empty name itself", { "", "", "" }, { "Fish", "" }, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        // The framework has already called SetUp once and will call TearDown after the body, so
        // tearing down first keeps the calls paired and gives each case a fresh scene.
        TearDown();
        SetUp();
        EnemyStates* const states = Tracker(c.names[0], c.names[1], c.names[2]);
        for (const std::string& name : c.reports)
        {
            states->EnemyDefeated(name);
        }
        EXPECT_EQ(Find("White") != nullptr, c.ends);
        EXPECT_EQ(TextOn(), !c.ends);
    }
}

TEST_F(EnemyStatesTest, AWhiteThatGoesOrHasNoSpriteEndsNothingAndSaysSoOnce)
{
    EnemyStates* const states = Tracker("A", "", "", "");
    states->EnemyDefeated("A");
    states->EnemyDefeated("");
    RunFrames(20);
    ASSERT_NE(Find("White"), nullptr);
    Find("White")->Destroy();
    RunFrames(20);
    EXPECT_TRUE(SceneRequests().empty());
    // Comparing the whole output proves both the order and that neither line repeats over the 20
    // frames run before and after the white screen is destroyed.
    EXPECT_EQ(Output(), "EnemyStates: no SpriteComponent on \"White\": the stage does not end\n"
                        "EnemyStates: no \"White\" any more: it went before it was opaque\n");
}

TEST_F(EnemyStatesTest, WithoutAWhitePrefabTheStageCannotEndAndSaysSoOnce)
{
    // One report of "A" fills all three slots, so the stage tries to end at the first call. The
    // second call and the 300 frames must not repeat the message.
    EnemyStates* const states = Tracker("A", "A", "A", cNoWhite);
    states->EnemyDefeated("A");
    states->EnemyDefeated("A");
    RunFrames(300);
    EXPECT_TRUE(SceneRequests().empty());
    EXPECT_EQ(Output(), "EnemyStates: no prefab \"White\": the stage does not end\n");
}

class FishTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        SetStep(cStep);
    }

    GameObject* MakeFish(float speed, const std::vector<ZVector3>& points, bool withCurve = true)
    {
        // The spawn point lies off the curves used here, so a fish left alone can be told from one
        // placed on its first point.
        GameObject* const fish = Spawn("Fish", "Enemy", ZVector3(3.0f, 4.0f, 5.0f));
        if (withCurve)
        {
            Add<BezierCurve>(fish)->controlPoints = points;
        }
        Add<FishAIMovement_TopDown>(fish)->movementSpeed = speed;
        return fish;
    }

    static ZVector3 PositionOf(GameObject* object)
    {
        return object->GetComponent<Transform>()->m_position;
    }
};

TEST_F(FishTest, PingPongsAlongTheCurveWithAPeriodOfTwoOverItsSpeed)
{
    Spawn("Player_Independent", "Player", ZVector3(0.0f, 0.0f, 30.0f));
    // Speed 0.5 covers half the curve a second: 2 s, or 128 frames, one way and 4 s there and
    // back. The 700 frames, almost 11 s, hold arrivals at the far end near 2, 6 and 10 s.
    GameObject* const fish = MakeFish(0.5f, { ZVector3(0, 0, 0), ZVector3(10, 0, 0) });
    BeginPlay();
    std::vector<int> atEnd;
    std::vector<int> atStart;
    float previous = -1.0f;
    for (int i = 0; i < 700; ++i)
    {
        RunFrames(1);
        const float x = PositionOf(fish).x;
        // Counts the arrival and not the frames spent there, by asking that the previous position
        // was away from the end. A frame moves the fish about 0.08, far more than the tolerance.
        if (std::fabs(x - 10.0f) < 1e-4f && std::fabs(previous - 10.0f) >= 1e-4f)
        {
            atEnd.push_back(Frame());
        }
        if (std::fabs(x) < 1e-4f && std::fabs(previous) >= 1e-4f)
        {
            atStart.push_back(Frame());
        }
        EXPECT_GE(x, -1e-4f);
        EXPECT_LE(x, 10.0f + 1e-4f);
        previous = x;
    }
    // 4 s a period: 256 frames, give or take the frame at each end.
    ASSERT_GE(atEnd.size(), 2u);
    ASSERT_GE(atStart.size(), 2u);
    EXPECT_NEAR(atEnd[0] * cStep, 2.0f, 2 * cStep);
    EXPECT_NEAR((atEnd[1] - atEnd[0]) * cStep, 4.0f, 2 * cStep);
    EXPECT_NEAR((atStart[1] - atStart[0]) * cStep, 4.0f, 2 * cStep);
    EXPECT_EQ(Output(), "");
}

TEST_F(FishTest, StandsStillWithoutSpeedOrPointsAndSaysOnceWhatItCannotFace)
{
    struct Case
    {
        const char*           label;
        float                 speed;
        std::vector<ZVector3> points;
        bool                  curve;
        ZVector3              expected;
    };
    // Speed 0 still puts the fish on the first point, whereas without points or a curve it keeps
    // its spawn position. No player object exists in these cases, hence the same single line in
    // each.
    const Case cases[] = {
        { "speed 0 stays at the start", 0.0f, { ZVector3(1, 2, 3), ZVector3(9, 9, 9) }, true, ZVector3(1, 2, 3) },
        { "one point", 1.0f, { ZVector3(7, 0, 1) }, true, ZVector3(7, 0, 1) },
        { "no point: where it was", 1.0f, {}, true, ZVector3(3, 4, 5) },
        { "no curve: where it was", 1.0f, {}, false, ZVector3(3, 4, 5) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        GameObject* const fish = MakeFish(c.speed, c.points, c.curve);
        BeginPlay();
        RunFrames(100);
        EXPECT_EQ(PositionOf(fish), c.expected);
        EXPECT_EQ(Output(), "FishAIMovement_TopDown: no object \"Player_Independent\" to face\n");
    }
}

TEST(BezierCurveTest, EvaluatesTheBernsteinForm)
{
    BezierCurve curve;
    curve.controlPoints = { ZVector3(0, 0, 0), ZVector3(4, 8, 0), ZVector3(8, 8, 0), ZVector3(16, 0, 4) };
    const ZVector3 middle = curve.Evaluate(0.5f);
    // At 0.5 the cubic weights are 1, 3, 3 and 1 eighths, so x is (0 + 3*4 + 3*8 + 16) / 8 = 6.5.
    EXPECT_FLOAT_EQ(middle.x, (0.0f + 12.0f + 24.0f + 16.0f) / 8.0f);
    EXPECT_FLOAT_EQ(middle.y, (0.0f + 24.0f + 24.0f + 0.0f) / 8.0f);
    EXPECT_FLOAT_EQ(middle.z, 0.5f);
    EXPECT_EQ(curve.Evaluate(0.0f), ZVector3(0, 0, 0));
    EXPECT_EQ(curve.Evaluate(1.0f), ZVector3(16, 0, 4));
    curve.controlPoints = { ZVector3(2, 0, 0), ZVector3(4, 2, 0) };
    EXPECT_EQ(curve.Evaluate(0.25f), ZVector3(2.5f, 0.5f, 0));
    // Degree 12: the binomials stay exact, so the end points are hit.
    curve.controlPoints.assign(13, ZVector3(1, 1, 1));
    curve.controlPoints.back() = ZVector3(5, 5, 5);
    EXPECT_EQ(curve.Evaluate(1.0f), ZVector3(5, 5, 5));
    // The last of 13 points weighs 1/4096 at the middle, and the other twelve share the rest at
    // value 1, which leaves 1 + 4/4096.
    EXPECT_NEAR(curve.Evaluate(0.5f).x, 1.0f + 4.0f / 4096.0f, 1e-5f);
}

class MainFishChampionTest : public GameplayTest
{
};

TEST_F(MainFishChampionTest, AnEmptyHullFadesTheSoundAndLoadsLevelOneStageFour)
{
    SetStep(cStep);
    Add<MainFishChampion>(Spawn("Director"));
    RunFrames(1);
    BeginPlay();
    RunFrames(10);
    // Spawned ten frames into play, so the director has to pick up the champion after its own
    // start.
    GameObject* const champion = Spawn("TriggeredEnemy", "Enemy");
    CommonShipSys* const ship = Add<CommonShipSys>(champion);
    ship->currHullHealth = 5.0f;
    RunFrames(10);
    EXPECT_TRUE(SceneRequests().empty());

    ship->currHullHealth = 0.0f;
    RunFrames(1);
    ASSERT_FALSE(SceneRequests().empty());
    EXPECT_EQ(SceneRequests()[0].scene, "Level1S4");
    // The request must fall in the very frame that sees the empty hull.
    EXPECT_EQ(SceneRequests()[0].frame, Frame());
    bool faded = false;
    // Searches the whole log, since the fade need not be the first or last sound call.
    for (const SoundCall& call : SoundLog())
    {
        faded = faded || (call.kind == SoundCall::FadeOutAll && call.value == 3.0f);
    }
    EXPECT_TRUE(faded);
}

} // namespace

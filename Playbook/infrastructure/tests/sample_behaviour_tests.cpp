/*
 * Small sample behaviours are driven through the gameplay fixture: a test spawns objects, sets the
 * behaviour's fields, calls BeginPlay, runs frames of a quarter second and then reads fields,
 * positions or the printed output. Fields and prefab files have to be in place before BeginPlay,
 * because the behaviours act on them there. To see that an object is gone, the tests look it up
 * again by name instead of using an old pointer.
 */
#include "tests/GameplayTest.h"

#include "factory/graphics/components/AnimationComponent.h"
#include "infrastructure/EnemyBehaviour.h"
#include "infrastructure/ExpTest.h"
#include "infrastructure/MoveTest.h"
#include "infrastructure/SysFactory.h"
#include "infrastructure/TestAnim.h"
#include "infrastructure/TestDllBehaviour.h"
#include "physics/Rigidbody.h"
#include "runtime/Transform.h"

#include <dlfcn.h>

#include <memory>
#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

class SampleTest : public GameplayTest
{
protected:
    void SetUp() override
    {
        GameplayTest::SetUp();
        // 0.25 is exact in binary, so sums of frame times carry no rounding: four frames make
        // exactly 1.0, and the end of a lifetime can be pinned to one frame.
        SetStep(0.25f);
    }

    // Dereferences without a check, so the object must have a Transform.
    static Transform& Placed(GameObject* object) { return *object->GetComponent<Transform>(); }
};

TEST(SysFactory, MakesATestBehaviourForExactlyTransform)
{
    Sys::Factory* const factory = getFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(getFactory(), factory);
    // Exported under its C name.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "getFactory"), reinterpret_cast<void*>(&getFactory));

    // The unique_ptr takes ownership of the raw pointer from Create. The behaviour is made outside
    // any GameObject, so its owner is null.
    std::unique_ptr<TestDllBehaviour> made(factory->Create("transform"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->k, 1);
    EXPECT_EQ(made->x, 3.0f);
    EXPECT_EQ(made->owner, nullptr);
    // The name has to match exactly: a capital, a trailing space, an empty name and the class's
    // own name each give null.
    for (const char* const other : { "Transform", "transform ", "", "TestDllBehaviour" })
    {
        EXPECT_EQ(factory->Create(other), nullptr) << '"' << other << '"';
    }
}

// Pieces of a debris prefab with a Transform and, unless told otherwise, a
// Rigidbody.
class ExpTestTest : public SampleTest
{
protected:
    // The sections of the prefab text are split by "---". Leaving out the last one gives pieces
    // with a Transform but no Rigidbody, for the failure case.
    void WriteDebris(bool withBody = true)
    {
        WritePrefab("Debris", std::string("Prefab:\nGameObject:\nstring gameObjName:Debris\nstring prefabName:Debris\n"
                                          "---\nTransform:\n") +
                                  (withBody ? "---\nRigidbody:\n" : ""));
    }

    // One value serves all four variances and the base values are 1, so a random term shows as the
    // difference from 1. The burst stands at (2, 3, 4), so a piece left at the origin would be
    // noticed.
    ExpTest* Burst(int pieces, int variance)
    {
        ExpTest* const burst = Add<ExpTest>(Spawn("Burst", "NONE", ZVector3(2.0f, 3.0f, 4.0f)));
        burst->spawnAmnt = pieces;
        burst->prefabName = "Debris";
        burst->lifetime = 1.0f;
        burst->scale = 1.0f;
        burst->force = 1.0f;
        burst->lifetimeVariance = variance;
        burst->scaleVariance = variance;
        burst->forceVariance = variance;
        burst->decayVariance = variance;
        return burst;
    }

    // Searches anew at each call. Pointers from an earlier result must not be used once a frame
    // may have destroyed the pieces.
    std::vector<GameObject*> Pieces() const { return GetFactory()->FindGameObjects("Debris"); }
};

class ExpTestVariance : public ExpTestTest, public ::testing::WithParamInterface<int>
{
};

// Variances of 1, 0 or less add nothing: every piece has the base values.
// Pieces that die in one frame all go in it, the burst with the last.
TEST_P(ExpTestVariance, EveryPieceHasTheBaseValuesAndAllDieTogether)
{
    WriteDebris();
    Burst(3, GetParam());
    BeginPlay();
    const std::vector<GameObject*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 3u);
    for (GameObject* const piece : pieces)
    {
        EXPECT_EQ(Placed(piece).m_scale, ZVector3(1.0f, 1.0f, 1.0f));
        EXPECT_EQ(Placed(piece).m_position, ZVector3(2.0f, 3.0f, 4.0f));
        EXPECT_EQ(piece->GetComponent<Rigidbody>()->force, ZVector3(1.0f, 1.0f, 1.0f));
    }
    // A life of 1.0 s lasts four updates of 0.25 s.
    RunFrames(4);
    EXPECT_EQ(Pieces().size(), 3u);
    RunFrames(1);
    EXPECT_TRUE(Pieces().empty());
    EXPECT_EQ(Find("Burst"), nullptr);
}

// A remainder by 1 is 0 and a remainder by 0 is undefined in C++, so these values sit at the edge
// of the useful range and past it.
INSTANTIATE_TEST_SUITE_P(OneZeroAndNegative, ExpTestVariance, ::testing::Values(1, 0, -3));

// The draws come in their order: scale, decay, life, then per axis a sign
// and a size, from the start-up sequence 41, 18467, 6334, 26500, ...
TEST_F(ExpTestTest, DrawsItsRandomTermsInOrder)
{
    WriteDebris();
    Burst(1, 10);
    BeginPlay();
    // front() on an empty vector is undefined, so the count has to be asserted first.
    ASSERT_EQ(Pieces().size(), 1u);
    GameObject* const piece = Pieces().front();
    // The draws count by their remainder by 10: 41 leaves 1, a tenth of which makes the scale 1.1;
    // 18467 leaves 7 for a decay of 0.7; 6334 leaves 4 for a life of 1.4.
    EXPECT_FLOAT_EQ(Placed(piece).m_scale.x, 1.1f);
    // The force terms are whole units, not tenths: 1 - 9, 1 - 8 and 1 + 2.
    EXPECT_EQ(piece->GetComponent<Rigidbody>()->force, ZVector3(-8.0f, -7.0f, 3.0f));
    // Decay 0.7 per second: one update of 0.25 s shrinks the piece by 0.175.
    RunFrames(1);
    EXPECT_NEAR(Placed(piece).m_scale.x, 1.1f - 0.175f, 1e-5f);
    // Life 1.4 s: six updates, gone in the seventh.
    RunFrames(5);
    EXPECT_EQ(Pieces().size(), 1u);
    RunFrames(1);
    EXPECT_TRUE(Pieces().empty());
}

TEST_F(ExpTestTest, WithNothingToSpawnItGoesAtItsFirstUpdate)
{
    // No debris prefab is written here, yet the burst of 0 pieces prints nothing: the one message
    // comes from the dud, which wants 4.
    Burst(0, 1);
    Add<ExpTest>(Spawn("Dud"))->spawnAmnt = 4;
    BeginPlay();
    EXPECT_EQ(Output(), "ExpTest: no prefab \"\"\n") << "the dud has no prefab name";
    RunFrames(1);
    EXPECT_EQ(Find("Burst"), nullptr);
    EXPECT_EQ(Find("Dud"), nullptr);
}

TEST_F(ExpTestTest, PiecesWithoutABodyAreSkippedWithOneMessage)
{
    WriteDebris(false);
    Burst(3, 1);
    BeginPlay();
    EXPECT_EQ(Output(), "ExpTest: no Transform or Rigidbody on a piece of \"Debris\"\n");
    // The pieces are spawned all the same, and the lack of a body does not keep them alive past
    // their lifetime of 1 s.
    ASSERT_EQ(Pieces().size(), 3u);
    EXPECT_EQ(Placed(Pieces().front()).m_scale, ZVector3(1.0f, 1.0f, 1.0f));
    RunFrames(5);
    EXPECT_TRUE(Pieces().empty());
}

// A ship steered by the mouse in a 640 by 480 window, the plane kept in front
// of the camera.
class MoveTestTest : public SampleTest
{
protected:
    MoveTest* Ship()
    {
        ship = Spawn("Ship", "NONE", ZVector3(1.0f, 0.0f, 0.0f));
        MoveTest* const mover = Add<MoveTest>(ship);
        mover->lookSpeed = 2.0f;
        mover->lerpStr = 0.25f;
        mover->shipPos_og = ZVector3(0.0f, 1.0f, -10.0f);
        return mover;
    }

    GameObject* ship = nullptr;
};

TEST_F(MoveTestTest, TheMouseAtTheWindowsCentreSteersNothingAndACornerSteersFully)
{
    MoveTest* const mover = Ship();
    GameObject* const plane = Spawn("Plane", "PlaneTest");
    BeginPlay();
    // The plane starts at the ship's place plus shipPos_og: (1, 0, 0) + (0, 1, -10).
    EXPECT_EQ(Placed(plane).m_position, ZVector3(1.0f, 1.0f, -10.0f));

    // The goal lies 10 ahead of the camera and 1 up: (0, 1, -10). From 1 away
    // the plane closes in three times as fast, from within 0.5 at lerpStr.
    InputSeam::MoveMouse(320, 240);
    RunFrames(1);
    EXPECT_EQ(mover->x_input, 0.0f);
    EXPECT_EQ(mover->y_input, 0.0f);
    EXPECT_EQ(Placed(ship).m_rotationAxis, ZVector3());
    // Three times 0.25 closes 0.75 of the distance of 1 and leaves 0.25. That is within 0.5, so
    // the next frame closes a quarter of it: 0.25 - 0.0625 = 0.1875.
    EXPECT_NEAR(Placed(plane).m_position.x, 0.25f, 1e-6f);
    RunFrames(1);
    EXPECT_NEAR(Placed(plane).m_position.x, 0.1875f, 1e-6f);
    EXPECT_NEAR(Placed(plane).m_position.y, 1.0f, 1e-6f);
    EXPECT_NEAR(Placed(plane).m_position.z, -10.0f, 1e-6f);

    InputSeam::MoveMouse(640, 0);
    RunFrames(1);
    EXPECT_EQ(mover->x_input, 1.0f);
    EXPECT_EQ(mover->y_input, 1.0f);
    // Vertical input turns about x, horizontal input about y with its sign reversed, each by
    // lookSpeed times the input: 2 * 1 and -2 * 1.
    EXPECT_EQ(Placed(ship).m_rotationAxis, ZVector3(2.0f, -2.0f, 0.0f));
    EXPECT_EQ(Placed(plane).m_rotationAxis.x, 2.0f);
    EXPECT_EQ(Placed(plane).m_rotationAxis.y, -2.0f);
}

TEST_F(MoveTestTest, APadsRightStickSteersInsteadOfTheMouse)
{
    MoveTest* const mover = Ship();
    Spawn("Plane", "PlaneTest");
    // 16384 is half of 32768, hence inputs of 0.5 and -0.5. The mouse sits in a corner, which
    // alone would give 1 and 1, so a mix-up of the devices would show.
    InputSeam::SetPadSticks(1, 0, 0, 16384, -16384);
    InputSeam::MoveMouse(640, 0);
    BeginPlay();
    // A new pad's first poll finds it connected; the second reads its sticks.
    RunFrames(2);
    EXPECT_EQ(mover->padPort, 1);
    EXPECT_EQ(mover->x_input, 0.5f);
    EXPECT_EQ(mover->y_input, -0.5f);
}

TEST_F(MoveTestTest, WithoutAPlaneTheShipStillTurnsAndOneMessageSaysWhy)
{
    Ship();
    BeginPlay();
    InputSeam::MoveMouse(640, 240);
    RunFrames(5);
    EXPECT_EQ(Output(), "MoveTest: no object tagged \"PlaneTest\" with a Transform, or no Transform of its own\n");
    // Each frame adds -2 whatever its length: five frames give -10, without the step of 0.25 s as
    // a factor.
    EXPECT_EQ(Placed(ship).m_rotationAxis.y, -10.0f);
}

TEST_F(SampleTest, TestAnimPlaysPausesAndStopsFromItsKeys)
{
    GameObject* const dancer = Spawn("Dancer");
    AnimationComponent* const animation = Add<AnimationComponent>(dancer);
    Add<TestAnim>(dancer);
    // Any frame but 0, so that the reset at Start can be seen.
    animation->frameIndex = 12;
    BeginPlay();
    EXPECT_FALSE(animation->Playing()) << "Start stops the animation";
    EXPECT_EQ(animation->frameIndex, 0);
    EXPECT_EQ(animation->currentAnimation, "default");

    struct KeyCase
    {
        const char* key;
        bool        playing;
    };
    for (const KeyCase& c : { KeyCase{ "p", true }, KeyCase{ "o", false }, KeyCase{ "p", true }, KeyCase{ "l", false } })
    {
        SCOPED_TRACE(c.key);
        InputSeam::PressKey(c.key);
        RunFrames(1);
        // Playing is checked only after a frame with the key up, so the new state has to outlast
        // the press.
        InputSeam::ReleaseKey(c.key);
        RunFrames(1);
        EXPECT_EQ(animation->Playing(), c.playing);
    }
}

TEST_F(SampleTest, TestAnimWithoutAnAnimationSaysSoOnce)
{
    Add<TestAnim>(Spawn("Dancer"));
    BeginPlay();
    InputSeam::PressKey("p");
    // The key stays down for three frames, yet only one message may appear.
    RunFrames(3);
    EXPECT_EQ(Output(), "TestAnim: no AnimationComponent on \"Dancer\"\n");
}

TEST_F(SampleTest, TestDllBehaviourMakesAPathPointAndDestroysIt)
{
    WritePrefab("PathPt", "Prefab:\nGameObject:\nstring gameObjName:PathPt\nstring prefabName:PathPt\n---\nTransform:\n");
    TestDllBehaviour* const sample = Add<TestDllBehaviour>(Spawn("Sample"));
    BeginPlay();
    ASSERT_NE(sample->pathPoint, nullptr);
    EXPECT_NE(Find("PathPt"), nullptr);
    RunFrames(1);
    EXPECT_EQ(Find("PathPt"), nullptr);
    EXPECT_EQ(*sample->pathPoint, nullptr) << "its entry reads empty once the instance is gone";

    TestDllBehaviour* const stray = Add<TestDllBehaviour>(Spawn("Stray"));
    // With the prefab destroyed, Start has nothing to instantiate; called by hand, it has to leave
    // pathPoint null.
    GetFactory()->DestroyPrefab(GetFactory()->GetPrefabMap().at("PathPt"), nullptr, nullptr);
    stray->Start();
    EXPECT_EQ(stray->pathPoint, nullptr);
    EXPECT_EQ(Output(), "TestDllBehaviour: no prefab \"PathPt\"\n");
}

} // namespace

/*
 * Counts physics steps by their effects, running whole application frames over two overlapping
 * balls. Each frame may detect contacts, move bodies and tell behaviours, and the tests separate
 * the three: GetCollisions shows detection, the first ball's travel shows movement and the
 * bumper's hits show notification. The play state set before an Update decides which of them
 * happen. PhysicsSystem and the factory are shared between tests, so TearDown takes out whatever
 * AddBalls put in.
 */
#include "app/tests/ApplicationFixture.h"

#include "app/PlayState.h"
#include "factory/graphics/Graphics.h"
#include "physics/PhysicsSystem.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "platform/InputManager.h"
#include "platform/SoundManager.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using MathLib::ZVector3;

namespace
{

class Bumper : public Monobehaviour
{
public:
    void OnCollisionEnter(Collision) override { ++hits; }

    int  hits = 0;
};

// One eighth is exact in binary floating point, so sums such as 0.125 + 0.125 + 0.125 = 0.375 can
// be compared with EXPECT_EQ.
const float cStep = 0.125f;

} // namespace

// Two touching balls, the first moving along x and listening. The second is
// a trigger: the pair is heard every step but never pushed, so the first
// moves by its velocity alone and its travel counts the steps.
class PhysicsFrameTest : public ApplicationTest
{
protected:
    void TearDown() override
    {
        Interface::FactoryInterface* const factory = GetFactory();
        // The factory's map holds a raw pointer to a member of this fixture, so it is removed
        // before the fixture dies. The flag covers a test that ended before AddBalls filed it.
        if (bumperFiled)
        {
            factory->GetComponentMap()["Bumper"].erase(bumper.componentID);
            factory->GetComponentMap().erase("Bumper");
        }
        for (GameObject* const ball : balls)
        {
            ball->Destroy();
        }
        factory->FlushPendingChanges();
        PhysicsSystem::GetInstance().colliderList.clear();
        PhysicsSystem::GetInstance().setUpdateBehaviours(false);
        ZTime::ClearFixedStep();
        ApplicationTest::TearDown();
    }

    void AddBalls()
    {
        ZTime::SetFixedStep(cStep);
        Interface::FactoryInterface* const factory = GetFactory();
        // Centres 1.5 apart with radii of 1 overlap, since 1.5 is less than 2. After three steps
        // the gap is 1.125, so the pair still touches throughout the test.
        for (const float x : { 0.0f, 1.5f })
        {
            GameObject* const ball = factory->CreateGameObject("Ball", false);
            ball->DontDestroyOnLoad();
            Transform* const transform = dynamic_cast<Transform*>(factory->AddComponent(ball, "Transform", false));
            transform->m_position = ZVector3(x, 0.0f, 0.0f);
            transform->m_scale = ZVector3(1.0f);
            factory->AddComponent(ball, "Rigidbody", false);
            SphereCollider* const sphere =
                dynamic_cast<SphereCollider*>(factory->AddComponent(ball, "SphereCollider", false));
            sphere->m_sphere.mRadius = 1.0f;
            sphere->isTrigger = x > 0.0f;
            sphere->Init();
            balls.push_back(ball);
        }
        // Speed 1 along x gives 0.125 of travel per step.
        balls[0]->GetComponent<Rigidbody>()->velocity = ZVector3(1.0f, 0.0f, 0.0f);
        bumper.className = "Bumper";
        bumper.owner = balls[0];
        bumper.componentID = 700100;
        // The same id goes into two tables: the factory's map leads from it to the bumper, and the
        // ball's components lead from the class name to it. They have to agree for the ball's
        // bumper to be found.
        factory->GetComponentMap()["Bumper"][bumper.componentID] = &bumper;
        balls[0]->components["Bumper"] = bumper.componentID;
        bumperFiled = true;
    }

    // Reads x alone, so motion on another axis would not disturb the step count.
    float Travelled() const
    {
        return balls[0]->GetComponent<Transform>()->m_position.x;
    }

    std::vector<GameObject*> balls;
    Bumper                   bumper;
    bool                     bumperFiled = false;
};

TEST_F(PhysicsFrameTest, EditingDetectsOnlyPlayMovesAndTellsPauseMovesSilently)
{
    StartApplication(Mode::Editor);
    PhysicsSystem& physics = PhysicsSystem::GetInstance();
    EXPECT_EQ(physics.inputManager, &InputManager::GetInstance());
    EXPECT_EQ(physics.soundManager, &SoundManager::GetInstance());
    AddBalls();
    DrainMessages();

    // Raised on purpose, so that finding it false afterwards proves the editing frame lowered it.
    physics.setUpdateBehaviours(true);
    application->Update();
    EXPECT_FALSE(physics.updateBehaviours);
    EXPECT_EQ(physics.GetCollisions().size(), 1u);
    EXPECT_EQ(Travelled(), 0.0f);
    EXPECT_EQ(bumper.hits, 0);

    // Play: the starting frame detects once after the starts, then steps.
    CurrentPlayState() = Starting;
    application->Update();
    ASSERT_EQ(CurrentPlayState(), Playing);
    // One hit from the detection and one from the step, but only one step of travel.
    EXPECT_EQ(bumper.hits, 2);
    EXPECT_EQ(Travelled(), cStep);
    application->Update();
    EXPECT_EQ(bumper.hits, 3);
    EXPECT_EQ(Travelled(), 2.0f * cStep);

    // The pause frame still moves the ball, from 0.25 to 0.375, while hits stay at 3 because
    // behaviours are not told.
    CurrentPlayState() = Paused;
    application->Update();
    EXPECT_EQ(bumper.hits, 3);
    EXPECT_EQ(Travelled(), 3.0f * cStep);
    EXPECT_FALSE(physics.updateBehaviours);

    CurrentPlayState() = Stopped;
    application->Update();
    EXPECT_EQ(Travelled(), 3.0f * cStep);
}

TEST_F(PhysicsFrameTest, TheGameBuildTellsBehavioursFromItsFirstFullFrame)
{
    StartApplication(Mode::Game);
    PhysicsSystem& physics = PhysicsSystem::GetInstance();
    AddBalls();
    DrainMessages();
    // Lowered first, so the frame itself must raise it.
    physics.setUpdateBehaviours(false);
    graphics::GetInstance().assetsLoading = false;
    application->Update();
    ASSERT_EQ(CurrentPlayState(), Playing);
    EXPECT_TRUE(physics.updateBehaviours);
    EXPECT_EQ(Travelled(), cStep);
    // The same two hits and single step as the editor's starting frame, here within one Update and
    // without setting the play state by hand.
    EXPECT_EQ(bumper.hits, 2);
}

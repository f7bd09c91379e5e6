#include "app/tests/ApplicationFixture.h"

#include "app/PlayState.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"

#include <gtest/gtest.h>

TEST_F(ApplicationTest, GameBuildStartsPlayOnItsFirstFullFrame)
{
    StartApplication(Mode::Game);
    ProbeBehaviour& behaviour = AddProbe();
    GetFactory()->AddToLateStartList(&behaviour);
    DrainMessages();
    ASSERT_EQ(CurrentPlayState(), Stopped);

    application->Update();
    EXPECT_EQ(CurrentPlayState(), Playing);
    EXPECT_EQ(behaviour.startCount, 1);
    EXPECT_EQ(behaviour.lateStartCount, 1);
    EXPECT_EQ(behaviour.updateCount, 0);
    EXPECT_TRUE(GetFactory()->GetLateStartList().empty());

    application->Update();
    EXPECT_EQ(behaviour.startCount, 1);
    EXPECT_EQ(behaviour.updateCount, 1);
}

TEST_F(ApplicationTest, BehaviourActivatedDuringPlayStartsThenUpdates)
{
    StartApplication(Mode::Game);
    ProbeBehaviour& behaviour = AddProbe();
    probeOwner->GetActiveState() = 0;
    RunUntilPlaying();
    application->Update();
    EXPECT_EQ(behaviour.startCount, 0);

    probeOwner->GetActiveState() = 1;
    application->Update();
    EXPECT_EQ(behaviour.startCount, 1);
    EXPECT_EQ(behaviour.lateStartCount, 1);
    EXPECT_EQ(behaviour.updateCount, 0);
    application->Update();
    EXPECT_EQ(behaviour.updateCount, 1);
}

TEST_F(ApplicationTest, StoppedEditorClearsStartedFlagsAndLogMessages)
{
    StartApplication(Mode::Editor);
    ProbeBehaviour& behaviour = AddProbe();
    DrainMessages();
    behaviour.started = true;
    GetFactory()->GetPlayState() = 2;
    GetFactory()->PushLogMessage("stale");

    application->Update();
    EXPECT_FALSE(behaviour.started);
    EXPECT_EQ(behaviour.startCount, 0);
    EXPECT_EQ(GetFactory()->GetPlayState(), 0);
    EXPECT_TRUE(GetFactory()->GetLogMessages().empty());
}

/*
 * Checks how behaviours are made, copied and started, and how colliders join and leave the two
 * lists of the physics singleton. The collider tests share that singleton, so their fixture
 * empties both lists after each test. That is too late for colliders on a test's stack, which are
 * gone by then, so tests that list such colliders also call TearDown as their last step.
 */
#include "physics/Collider.h"
#include "physics/PhysicsSystem.h"
#include "runtime/Monobehaviour.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

class StartProbe : public Monobehaviour
{
public:
    Component* GetClass() override { return new StartProbe(); }
    Component* Clone() override { return new StartProbe(*this); }
    // Copies the flag on entry, so the test can tell whether CallStartFn sets it before or after
    // calling Start.
    void       Start() override { startedWhenStartRan = started; ++starts; }

    bool       startedWhenStartRan = false;
    int        starts = 0;
};

TEST(Monobehaviour, GetClassMakesADefaultInstanceAndCloneKeepsTheStartedFlag)
{
    StartProbe source;
    source.className = "StartProbe";
    source.componentID = 5;
    source.CallStartFn();

    // The new instance takes nothing from its source: id 5 and the class name stay behind, and the
    // cast proves that the derived type was made.
    const std::unique_ptr<Component> made(source.GetClass());
    StartProbe* const fresh = dynamic_cast<StartProbe*>(made.get());
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->started);
    EXPECT_EQ(fresh->starts, 0);
    EXPECT_EQ(fresh->owner, nullptr);
    EXPECT_EQ(fresh->componentID, -1);
    EXPECT_EQ(fresh->className, "");

    const std::unique_ptr<Component> copied(source.Clone());
    const StartProbe* const copy = dynamic_cast<const StartProbe*>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->started);
    EXPECT_EQ(copy->componentID, 5);
    EXPECT_EQ(copy->className, "StartProbe");

    // The temporary behaviour is gone after this statement; the instance it made lives on in the
    // pointer.
    const std::unique_ptr<Component> base(Monobehaviour().GetClass());
    EXPECT_NE(dynamic_cast<Monobehaviour*>(base.get()), nullptr);
}

TEST(Monobehaviour, CallStartFnSetsTheFlagBeforeStartAndResetClearsIt)
{
    StartProbe behaviour;
    behaviour.CallStartFn();
    EXPECT_TRUE(behaviour.startedWhenStartRan);
    EXPECT_TRUE(behaviour.started);
    EXPECT_EQ(behaviour.starts, 1);
    behaviour.ResetStarted();
    EXPECT_FALSE(behaviour.started);
}

class ColliderTest : public ::testing::Test
{
protected:
    // Runs a second time after a test that called it by hand; clearing an empty list changes
    // nothing.
    void TearDown() override
    {
        physics.colliderList.clear();
        physics.playerOnlyList.clear();
    }

    PhysicsSystem& physics = PhysicsSystem::GetInstance();
};

// A collider is listed once however often it joins, so leaving (and being
// freed) leaves no entry behind.
TEST_F(ColliderTest, JoinsTheListItsFlagChoosesOnce)
{
    Collider solid;
    Collider playerOnly;
    playerOnly.OnlyPlayer = true;
    solid.AddToPhysics();
    solid.AddToPhysics();
    playerOnly.AddToPhysics();
    // Switched while listed: the second join must neither repeat the entry nor add one to
    // colliderList.
    playerOnly.OnlyPlayer = false;
    playerOnly.AddToPhysics();
    EXPECT_EQ(physics.colliderList, (std::vector<Collider*>{ &solid }));
    EXPECT_EQ(physics.playerOnlyList, (std::vector<Collider*>{ &playerOnly }));
    TearDown();
}

TEST_F(ColliderTest, LeavesBothListsKeepingTheOthersOrder)
{
    Collider first;
    Collider second;
    Collider third;
    Collider switched;
    first.AddToPhysics();
    second.AddToPhysics();
    third.AddToPhysics();
    // Joining twice must not require leaving twice: the single removal below has to leave just
    // second and third.
    first.AddToPhysics();
    switched.OnlyPlayer = true;
    switched.AddToPhysics();
    // The flag changed after joining: it must leave the list it is in.
    switched.OnlyPlayer = false;

    first.RemoveFromPhysics();
    switched.RemoveFromPhysics();
    EXPECT_EQ(physics.colliderList, (std::vector<Collider*>{ &second, &third }));
    EXPECT_TRUE(physics.playerOnlyList.empty());

    Collider absent;
    absent.RemoveFromPhysics();
    EXPECT_EQ(physics.colliderList.size(), 2u);
    TearDown();
}

TEST_F(ColliderTest, DeletingAColliderTakesItOutOfPhysics)
{
    Collider* const listed = new Collider();
    Collider kept;
    listed->AddToPhysics();
    kept.AddToPhysics();
    // Stays alive during the comparison below, which therefore also shows that an instance from
    // GetClass is not listed by being made.
    const std::unique_ptr<Component> prototype(listed->GetClass());
    delete listed;
    EXPECT_EQ(physics.colliderList, (std::vector<Collider*>{ &kept }));
    TearDown();
}

TEST_F(ColliderTest, StartsWithTheBaseDefaultsAndOutOfPhysics)
{
    const Collider collider;
    EXPECT_TRUE(collider.enabled);
    EXPECT_TRUE(collider.toDraw);
    EXPECT_FALSE(collider.isTrigger || collider.colliding || collider.OnlyPlayer || collider.mApplyToParent);
    EXPECT_EQ(collider.colliderType, -1);
    EXPECT_EQ(collider.transform, nullptr);
    EXPECT_TRUE(collider.varMap.empty());
    EXPECT_TRUE(physics.colliderList.empty());
    // Clearing a vector keeps its capacity, so the room for 50 entries is still there whichever
    // tests ran before.
    EXPECT_GE(physics.colliderList.capacity(), 50u);
    EXPECT_GE(physics.playerOnlyList.capacity(), 50u);
}

} // namespace

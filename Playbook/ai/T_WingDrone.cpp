/*
 * Builds a tree in Start that picks the nearest object tagged "Enemy", chases it for a limited
 * time and explodes when the flight fails. The target decorator wraps the chase and the steering,
 * so both run with the chosen target on the blackboard.
 */
#include "ai/T_WingDrone.h"

#include "ai/Composites.h"
#include "ai/DeathLeaves.h"
#include "ai/Decorators.h"
#include "ai/MovementLeaves.h"
#include "ai/SteeringLeaves.h"
#include "ai/TargetDecorators.h"
#include "reflection/ClassRegistry.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<T_WingDrone>(), true);

} // namespace

Component* T_WingDrone::GetClass()
{
    return new T_WingDrone();
}

Component* T_WingDrone::Clone()
{
    return new T_WingDrone(*this);
}

T_WingDrone::~T_WingDrone() = default;

void T_WingDrone::Start()
{
    ClearNodes();
    C_Selector* const root = AddNode<C_Selector>(nullptr, "C_Selector");
    D_Timer* const timer = AddNode<D_Timer>(root, "D_Timer");
    timer->timeLimit = 4.0f;
    // Failure sends the root selector on to L_Explode, so running out of time ends in the
    // explosion.
    timer->failOnTimeout = 1;
    D_FindClosestTarget* const closest = AddNode<D_FindClosestTarget>(timer, "D_FindClosestTarget");
    closest->searchTags = { "Enemy" };
    // By ID, the base class looks up exactly the object that was found; by name or tag it could
    // get another one that shares it.
    closest->targetMode = D_SetTarget::cByID;
    C_Parallel* const flight = AddNode<C_Parallel>(closest, "C_Parallel");
    flight->successPolicy = 1;
    flight->failurePolicy = 1;
    AddNode<C_ActiveSelector>(flight, "C_ActiveSelector");
    AddNode<L_Chase>(flight, "L_Chase");
    L_Steering* const steering = AddNode<L_Steering>(flight, "L_Steering");
    steering->maxSpeed = 30.0f;
    blackboard.Write(BlackboardKey::maxSpeed, steering->maxSpeed);
    steering->maxSteeringForce = 0.4f;
    blackboard.Write(BlackboardKey::maxSteeringForce, steering->maxSteeringForce);
    AddNode<L_Explode>(root, "L_Explode");
}

void T_WingDrone::Update()
{
    if (treeEnabled)
    {
        TickRoot();
    }
}

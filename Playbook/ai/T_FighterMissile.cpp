/*
 * Builds a homing missile's tree in Start and ticks it from Update. The root selector tries a
 * time-limited flight and turns to an explosion when that fails. During the flight, the choice
 * between impact and chase, the steering and a warning sound run in parallel.
 */
#include "ai/T_FighterMissile.h"

#include "ai/Composites.h"
#include "ai/DeathLeaves.h"
#include "ai/Decorators.h"
#include "ai/MovementLeaves.h"
#include "ai/SensingLeaves.h"
#include "ai/SoundLeaves.h"
#include "ai/SteeringLeaves.h"
#include "reflection/ClassRegistry.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<T_FighterMissile>(), true);

} // namespace

Component* T_FighterMissile::GetClass()
{
    return new T_FighterMissile();
}

Component* T_FighterMissile::Clone()
{
    return new T_FighterMissile(*this);
}

T_FighterMissile::~T_FighterMissile() = default;

void T_FighterMissile::Start()
{
    // Clearing first lets Start run again without adding a second tree to the first.
    ClearNodes();
    C_Selector* const root = AddNode<C_Selector>(nullptr, "C_Selector");
    D_Timer* const timer = AddNode<D_Timer>(root, "D_Timer");
    timer->timeLimit = 4.0f;
    // A timeout has to count as failure: the selector moves on to L_Explode2 on failure, whereas
    // success would end it there.
    timer->failOnTimeout = 1;
    C_Parallel* const flight = AddNode<C_Parallel>(timer, "C_Parallel");
    flight->successPolicy = 1;
    flight->failurePolicy = 1;
    C_ActiveSelector* const homing = AddNode<C_ActiveSelector>(flight, "C_ActiveSelector");
    C_Sequencer* const impact = AddNode<C_Sequencer>(homing, "C_Sequencer");
    // Chasing is the fallback: a target within 2 units leads to the explosion instead.
    AddNode<L_ProximityDetection>(impact, "L_ProximityDetection")->detectionRange = 2.0f;
    AddNode<L_Explode>(impact, "L_Explode");
    AddNode<L_Chase>(homing, "L_Chase");
    L_Steering* const steering = AddNode<L_Steering>(flight, "L_Steering");
    steering->maxSpeed = 30.0f;
    // Steering asks the blackboard first, so the limits set on the leaf are copied to their keys.
    blackboard.Write(BlackboardKey::maxSpeed, steering->maxSpeed);
    steering->maxSteeringForce = 0.4f;
    blackboard.Write(BlackboardKey::maxSteeringForce, steering->maxSteeringForce);
    L_DistBasedSound* const warning = AddNode<L_DistBasedSound>(flight, "L_DistBasedSound");
    warning->soundName = "AI_MissileWarning_1";
    warning->nearInterval = 0.5f;
    warning->farInterval = 2.0f;
    warning->innerDistance = 3.0f;
    warning->midDistance = 60.0f;
    warning->outerDistance = 70.0f;
    warning->volume = 0.05f;
    AddNode<L_Explode>(root, "L_Explode2");
}

void T_FighterMissile::Update()
{
    TickRoot();
}

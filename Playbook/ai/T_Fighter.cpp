/*
 * Builds an enemy ship's behaviour tree in Start and ticks it from Update. The root runs two
 * branches side by side: a living one, where a hull check gates combat, and a death check. Combat
 * in turn runs manoeuvring, attacking, obstacle avoidance and steering in parallel, so the ship
 * can shoot while it moves. The nodes share data through the tree's blackboard, which Start also
 * seeds with some of their settings.
 */
#include "ai/T_Fighter.h"

#include "ai/Composites.h"
#include "ai/DeathLeaves.h"
#include "ai/Decorators.h"
#include "ai/MovementLeaves.h"
#include "ai/ObstacleAvoidance.h"
#include "ai/SensingLeaves.h"
#include "ai/SteeringLeaves.h"
#include "ai/WeaponLeaves.h"
#include "reflection/ClassRegistry.h"

namespace
{

// The comma expression registers the type while static objects are initialised and yields true;
// the constant exists for that side effect.
[[maybe_unused]] const bool cRegistered = (RegisterComponentType<T_Fighter>(), true);

} // namespace

Component* T_Fighter::GetClass()
{
    return new T_Fighter();
}

Component* T_Fighter::Clone()
{
    return new T_Fighter(*this);
}

T_Fighter::~T_Fighter() = default;

void T_Fighter::Start()
{
    ClearNodes();
    C_Parallel* const root = AddNode<C_Parallel>(nullptr, "C_Parallel2");
    root->successPolicy = 1;
    root->failurePolicy = 1;
    C_ActiveSequencer* const alive = AddNode<C_ActiveSequencer>(root, "C_ActiveSequencer2");
    L_HealthShieldDetection* const hull = AddNode<L_HealthShieldDetection>(alive, "L_HealthShieldDetection");
    hull->healthKind = L_HealthShieldDetection::cHull;
    hull->passAbove = true;
    hull->thresholdPercent = 0.0f;
    C_Parallel* const combat = AddNode<C_Parallel>(alive, "C_Parallel");
    combat->successPolicy = 1;
    combat->failurePolicy = 1;

    // Evading is tried first: it starts with the proximity check at 12, and when that sequence
    // fails the selector falls back to L_Chase.
    C_ActiveSelector* const manoeuvre = AddNode<C_ActiveSelector>(combat, "C_ActiveSelector");
    C_Sequencer* const evade = AddNode<C_Sequencer>(manoeuvre, "C_Sequencer");
    AddNode<L_ProximityDetection>(evade, "L_ProximityDetection")->detectionRange = 12.0f;
    L_Disengage* const disengage = AddNode<L_Disengage>(evade, "L_Disengage");
    disengage->fleeAngle = 50.0f;
    disengage->fleeAngleJitter = 10;
    disengage->disengageFleeDistance = 50.0f;
    blackboard.Write(BlackboardKey::disengageFleeDistance, disengage->disengageFleeDistance);
    disengage->fleeDistanceJitter = 5;
    disengage->reachRadius = 1.0f;
    L_MoveToObjFront* const front = AddNode<L_MoveToObjFront>(evade, "L_MoveToObjFront");
    front->loop = false;
    front->reachRadius = 0.5f;
    front->withArrival = false;
    blackboard.Write(BlackboardKey::withArrival, front->withArrival);
    front->frontDistance = 50.0f;
    front->frontConeAngle = 30.0f;
    AddNode<L_Chase>(manoeuvre, "L_Chase");

    C_Sequencer* const attack = AddNode<C_Sequencer>(combat, "C_Sequencer2");
    // The ranges are staggered: a target at 60 passes this check of 70 but not the laser's 50, so
    // the selector goes on to the missiles.
    L_ProximityDetection* const sight = AddNode<L_ProximityDetection>(attack, "L_ProximityDetection2");
    sight->detectionRange = 70.0f;
    sight->fieldOfView = 30;
    C_Selector* const weapon = AddNode<C_Selector>(attack, "C_Selector");
    C_ActiveSequencer* const laser = AddNode<C_ActiveSequencer>(weapon, "C_ActiveSequencer");
    AddNode<L_ProximityDetection>(laser, "L_ProximityDetection3")->detectionRange = 50.0f;
    // L_LaserProj finishes in a single tick, so the rate of fire rests on this delay.
    D_Delay* const laserDelay = AddNode<D_Delay>(laser, "D_Delay");
    laserDelay->delay = 0.2f;
    L_LaserProj* const bolt = AddNode<L_LaserProj>(laserDelay, "L_LaserProj");
    bolt->projectilePrefab = "LaserProj";
    bolt->spawnDistance = 2.0f;
    bolt->spreadAngle = 10;
    bolt->projectileSpeed = 20.0f;
    D_Delay* const missileDelay = AddNode<D_Delay>(weapon, "D_Delay2");
    missileDelay->delay = 5.0f;
    L_FighterMissiles* const missiles = AddNode<L_FighterMissiles>(missileDelay, "L_FighterMissiles");
    missiles->missilePrefab = "AI_Missile";
    missiles->missileCount = 3;
    missiles->radialOffset = 2.0f;
    missiles->axialOffset = 0.5f;

    L_ObsAvoidance* const avoidance = AddNode<L_ObsAvoidance>(combat, "L_ObsAvoidance");
    avoidance->probeName = "ObsCol";
    avoidance->minProbeLength = 1.0f;
    avoidance->maxProbeLength = 6.0f;
    avoidance->avoidanceStrength = 2.0f;
    L_DistBasedSteering* const steering = AddNode<L_DistBasedSteering>(combat, "L_DistBasedSteering");
    steering->maxSteeringForce = 0.4f;
    // L_Steering reads the key before the field, so a field changed after construction must be
    // written to the blackboard too.
    blackboard.Write(BlackboardKey::maxSteeringForce, steering->maxSteeringForce);
    // Between 80 and 100 the speed limit blends from 10 to 70, or to the target's own speed if
    // that is higher.
    steering->farDistance = 100.0f;
    steering->matchTargetSpeed = true;
    steering->farSpeed = 70.0f;
    steering->nearDistance = 80.0f;
    steering->nearSpeed = 10.0f;

    // Placed under the root rather than behind the hull check, which stops passing when the hull
    // is gone.
    L_CheckDeath* const death = AddNode<L_CheckDeath>(root, "L_CheckDeath");
    death->destroyDelay = 2.0f;
    death->scatterAngle = 50;
    death->scatterSpeed = 300;
    death->scatterSpeedJitter = 60;
}

void T_Fighter::Update()
{
    TickRoot();
}

void T_Fighter::OnDestroy()
{
}

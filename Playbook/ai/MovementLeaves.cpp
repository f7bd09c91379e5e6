/*
 * Turns tagged targets, point lists and random draws into a world position for steering, handed
 * over through the owner's blackboard. L_Chase and L_Flee work their position out again on every
 * tick that finds the target, while the patrol leaves write only when the current point changes.
 * L_Disengage draws its point once per start in OnInitialise and Update repeats it until the ship
 * is there, so Update depends on OnInitialise having run. L_MoveToObjFront only supplies a point
 * and leaves the travelling to L_Patrol.
 */
#include "ai/MovementLeaves.h"

#include "math/Random.h"
#include "physics/Rigidbody.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <cmath>

using MathLib::ZVector3;

namespace
{

// The speed by which L_Flee judges where its target will be.
const float cFleePredictionSpeed = 20.0f;

// The normalised up and forward rows of a model matrix.
void ModelAxes(const Transform& transform, ZVector3& up, ZVector3& forward)
{
    // Normalising takes the model's scale out of the rows, because RotatedAbout needs a unit axis.
    up = transform.m_modelMatrix.Basis3Y().Normalized();
    forward = transform.m_modelMatrix.Basis3Z().Normalized();
}

} // namespace

// Writes the three keys together, so that no arrival setting of an earlier mover stays behind with
// a new target.
void MoveKeys::Announce(Blackboard* const blackboard, const ZVector3& target, const bool arrive, const float radius)
{
    moveTarget.Write(blackboard, target);
    withArrival.Write(blackboard, arrive);
    arrivalRad.Write(blackboard, radius);
}

// Moves the target only; the arrival keys keep what Announce wrote before it in the same tick.
void MoveKeys::Retarget(Blackboard* const blackboard, const ZVector3& target)
{
    moveTarget.Write(blackboard, target);
}

// Stopped movers leave the steering at full speed.
void MoveKeys::Reset(Blackboard* const blackboard)
{
    withArrival.Write(blackboard, false);
    arrivalRad.Write(blackboard, 0.0f);
}

L_Chase::L_Chase(BehaviourTree* const tree) : LeafNode(tree, NodeKind::L_Chase)
{
    AddBlackboardKey(BlackboardKey::withArrival, &withArrival);
    AddBlackboardKey(BlackboardKey::arrivalRad, &arrivalRad);
}

void L_Chase::OnInitialise()
{
    ApplyExternalTarget(useExternal, targetTag);
}

NodeStatus L_Chase::Update()
{
    // Repeated on each tick, so a tag changed on the External Blackboard during a run takes effect
    // at once.
    ApplyExternalTarget(useExternal, targetTag);
    GameObject* const target = FindPlaced(targetTag, targetParts);
    if (target == nullptr)
    {
        return RUNNING;
    }
    const Transform* const targetTransform = targetParts.GetTransform(target);
    Blackboard* const blackboard = OwnBlackboard();
    // The present position goes out first, so the key is already valid when one of the steps below
    // finds no body, Transform or speed and prediction is left out.
    keys.Announce(blackboard, targetTransform->m_world_pos, withArrival, arrivalRad);

    const Rigidbody* const targetBody = predictTarget ? targetParts.GetBody(target) : nullptr;
    if (targetBody == nullptr)
    {
        return RUNNING;
    }
    const Transform* const transform = OwnerTransform();
    const float speed = speedKey.Read(blackboard, 0.0f);
    // Without a speed there is no time to lead by.
    if (transform != nullptr && speed > 0.0f)
    {
        // The time is taken to where the target is now, so the lead is an estimate that is renewed
        // on each tick. At a distance of 100 and a speed of 20 it is 5 seconds; a target moving at
        // (0, 0, 4) is then led by (0, 0, 20).
        const float time = (targetTransform->m_world_pos - transform->m_world_pos).Length() / speed;
        keys.Retarget(blackboard, targetTransform->m_world_pos + targetBody->velocity * time);
    }
    return RUNNING;
}

void L_Chase::OnTerminate()
{
    keys.Reset(OwnBlackboard());
}

L_Flee::L_Flee(BehaviourTree* const tree) : LeafNode(tree, NodeKind::L_Flee)
{
    AddBlackboardKey(BlackboardKey::withArrival, &withArrival);
    AddBlackboardKey(BlackboardKey::arrivalRad, &arrivalRad);
}

void L_Flee::OnInitialise()
{
    ApplyExternalTarget(useExternal, targetTag);
}

NodeStatus L_Flee::Update()
{
    ApplyExternalTarget(useExternal, targetTag);
    GameObject* const target = FindPlaced(targetTag, targetParts);
    // The owner is asked for its Transform only once a target is there, so the single null test
    // below covers both cases.
    const Transform* const transform = target != nullptr ? OwnerTransform() : nullptr;
    if (transform == nullptr)
    {
        return RUNNING;
    }
    const Transform* const targetTransform = targetParts.GetTransform(target);
    const ZVector3 toTarget = targetTransform->m_world_pos - transform->m_world_pos;
    // Measured from the ship, straight away from the target, so the point moves along with the
    // ship. With the ship at the origin, the target at (0, 0, 30) and a fleeDistance of 100, it is
    // (0, 0, -100).
    keys.Announce(OwnBlackboard(), transform->m_world_pos - toTarget.Normalized() * fleeDistance, withArrival,
                  arrivalRad);

    const Rigidbody* const targetBody = predictTarget ? targetParts.GetBody(target) : nullptr;
    if (targetBody != nullptr)
    {
        // The constant divisor spares this leaf the zero check L_Chase needs: a distance of 60
        // gives 60 / 20 = 3 seconds.
        const float time = toTarget.Length() / cFleePredictionSpeed;
        const ZVector3 predicted = targetTransform->m_position + targetBody->velocity * time;
        const ZVector3 away = predicted - transform->m_position;
        keys.Retarget(OwnBlackboard(), predicted - away.Normalized() * fleeDistance);
    }
    return RUNNING;
}

void L_Flee::OnTerminate()
{
    keys.Reset(OwnBlackboard());
}

L_Patrol::L_Patrol(BehaviourTree* const tree) : L_Patrol(tree, NodeKind::L_Patrol)
{
}

// Lets a derived leaf pass its own node kind while the arrival keys are still registered here,
// once.
L_Patrol::L_Patrol(BehaviourTree* const tree, const int kind) : LeafNode(tree, kind)
{
    AddBlackboardKey(BlackboardKey::withArrival, &withArrival);
    AddBlackboardKey(BlackboardKey::arrivalRad, &arrivalRad);
}

void L_Patrol::AnnounceCurrentPoint()
{
    if (patrolPoints.empty())
    {
        return;
    }
    // The list and the index are public and can change apart from each other. The range check must
    // come before the cast, which would turn a negative index into a huge one.
    if (currentPoint < 0 || currentPoint >= static_cast<int>(patrolPoints.size()))
    {
        currentPoint = 0;
    }
    keys.Announce(OwnBlackboard(), patrolPoints[static_cast<std::size_t>(currentPoint)], withArrival, arrivalRad);
}

void L_Patrol::OnInitialise()
{
    AnnounceCurrentPoint();
}

// Only watches the distance and moves the index on; the target is written again just when the
// point changes. At most one point is passed per tick, even when several lie within reachRadius.
NodeStatus L_Patrol::Update()
{
    if (patrolPoints.empty())
    {
        return SUCCESS;
    }
    const Transform* const transform = OwnerTransform();
    if (transform == nullptr)
    {
        return RUNNING;
    }
    const int last = static_cast<int>(patrolPoints.size()) - 1;
    if (currentPoint < 0 || currentPoint > last)
    {
        currentPoint = 0;
    }
    const ZVector3 toPoint = patrolPoints[static_cast<std::size_t>(currentPoint)] - transform->m_world_pos;
    // Both sides are squared to spare a square root: a reachRadius of 0.5 compares against 0.25,
    // and a ship exactly at the radius has arrived.
    if (toPoint.LengthSq() > reachRadius * reachRadius)
    {
        return RUNNING;
    }
    if (currentPoint < last)
    {
        ++currentPoint;
        AnnounceCurrentPoint();
        return RUNNING;
    }
    // Reset before loop is looked at, so a finished patrol also starts from the first point next
    // time. With three points the index runs 0, 1, 2 and back to 0.
    currentPoint = 0;
    if (loop)
    {
        AnnounceCurrentPoint();
        return RUNNING;
    }
    return SUCCESS;
}

void L_Patrol::OnTerminate()
{
    keys.Reset(OwnBlackboard());
}

L_MoveToObjFront::L_MoveToObjFront(BehaviourTree* const tree) : L_Patrol(tree, NodeKind::L_MoveToObjFront)
{
}

// Replaces the patrol's own start, because the point has to be in the list before it can be
// announced. The result is kept so that Update draws again only while this run has no point yet.
void L_MoveToObjFront::OnInitialise()
{
    ApplyExternalTarget(useExternal, targetTag);
    frontChosen = ChooseFrontPoint();
    if (frontChosen)
    {
        AnnounceCurrentPoint();
    }
}

NodeStatus L_MoveToObjFront::Update()
{
    if (!frontChosen)
    {
        frontChosen = ChooseFrontPoint();
        if (!frontChosen)
        {
            // Must return before L_Patrol::Update, which would report SUCCESS at once on an empty
            // list.
            return RUNNING;
        }
        AnnounceCurrentPoint();
    }
    return L_Patrol::Update();
}

bool L_MoveToObjFront::ChooseFrontPoint()
{
    GameObject* const target = FindPlaced(targetTag, targetParts);
    if (target == nullptr)
    {
        return false;
    }
    const Transform* const targetTransform = targetParts.GetTransform(target);
    ZVector3 up;
    ZVector3 forward;
    ModelAxes(*targetTransform, up, forward);
    // The first turn tilts forward by frontConeAngle; the second spins the result about forward,
    // which keeps that angle and only picks the place on the ring. At 45 degrees and a
    // frontDistance of 50 the point lies about 35.4 along the target's forward axis and 35.4 to
    // the side of it.
    const ZVector3 onCone = RotatedAbout(forward, up, frontConeAngle);
    const ZVector3 offset = RotatedAbout(onCone, forward, static_cast<float>(MathLib::RandBelow(361)));
    frontPoint = targetTransform->m_world_pos + offset * frontDistance;
    patrolPoints.push_back(frontPoint);
    return true;
}

L_Disengage::L_Disengage(BehaviourTree* const tree) : LeafNode(tree, NodeKind::L_Disengage)
{
    AddBlackboardKey(BlackboardKey::disengageFleeDistance, &disengageFleeDistance);
}

void L_Disengage::OnInitialise()
{
    // The + 1 makes both ends of the spread reachable: a jitter of 20 draws 0 to 40, shifted to
    // -20 to 20, so a fleeAngle of 70 becomes 50 to 90. The distance works alike, 25 to 35 by
    // default, but its base comes from the blackboard, with the field as the fallback. Keep the
    // jitters at 0 or above.
    chosenAngle = static_cast<float>(MathLib::RandBelow(2 * fleeAngleJitter + 1) - fleeAngleJitter) + fleeAngle;
    chosenDistance = static_cast<float>(MathLib::RandBelow(2 * fleeDistanceJitter + 1) - fleeDistanceJitter) +
                     fleeDistanceKey.Read(OwnBlackboard(), disengageFleeDistance);
    const Transform* const transform = OwnerTransform();
    // Without a Transform there is no origin for the point; Update then keeps running without
    // writing until the next start draws again.
    pointChosen = transform != nullptr;
    if (!pointChosen)
    {
        return;
    }
    ZVector3 up;
    ZVector3 forward;
    ModelAxes(*transform, up, forward);
    // The heading is the negative Z axis, hence -forward. At 70 degrees and a distance of 30 the
    // point lies about 10.3 ahead and 28.2 to the side.
    const ZVector3 tilted = RotatedAbout(-forward, up, chosenAngle);
    const ZVector3 direction = RotatedAbout(tilted, forward, static_cast<float>(MathLib::RandBelow(361)));
    fleePoint = transform->m_world_pos + direction * chosenDistance;
}

NodeStatus L_Disengage::Update()
{
    const Transform* const transform = OwnerTransform();
    if (transform == nullptr || !pointChosen)
    {
        return RUNNING;
    }
    if ((fleePoint - transform->m_world_pos).LengthSq() <= reachRadius * reachRadius)
    {
        return SUCCESS;
    }
    // Written on every tick until arrival, so the point also replaces whatever else was put into
    // the key meanwhile.
    moveTargetKey.Write(OwnBlackboard(), fleePoint);
    return RUNNING;
}

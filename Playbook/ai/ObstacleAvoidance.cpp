/*
 * Turns the collision records of the physics system into a sideways push on the blackboard. Update
 * finds the probe child, fits its length to the ship's speed and then searches the records for the
 * nearest tagged obstacle the probe touched. Those records were made before this stretch, so a new
 * length counts only from a later physics step. OnInitialise has to run before each search,
 * because FindNearest measures against closestDistanceSq, which it only ever lowers.
 */
#include "ai/ObstacleAvoidance.h"

#include "physics/PhysicsSystem.h"
#include "physics/Rigidbody.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <algorithm>

using MathLib::ZVector3;

L_ObsAvoidance::L_ObsAvoidance(BehaviourTree* const tree) : LeafNode(tree, NodeKind::L_ObsAvoidance)
{
    AddBlackboardKey(BlackboardKey::obsAvoidanceVec, &obsAvoidanceVec);
}

void L_ObsAvoidance::OnInitialise()
{
    // Infinity lets the first obstacle win. A smaller value left from an earlier search would hide
    // obstacles that are farther away than that one was.
    closestDistanceSq = std::numeric_limits<float>::infinity();
}

NodeStatus L_ObsAvoidance::Update()
{
    ZVector3 push;
    const Transform* const transform = OwnerTransform();
    GameObject* const ship = OwnerObject();
    GameObject* const found = transform != nullptr ? FindProbe(ship) : nullptr;
    if (found == nullptr)
    {
        // A missing Transform was already reported by OwnerTransform, so only the missing child is
        // reported here.
        if (transform != nullptr)
        {
            ReportMissingOnce("child \"" + probeName + "\" carrying the probe");
        }
        // Written even without a probe, so that steering does not go on adding an old push.
        pushKey.Write(OwnBlackboard(), push);
        return SUCCESS;
    }
    StretchProbe(found);
    ZVector3 nearest;
    if (FindNearest(ship, found, transform->m_world_pos, nearest))
    {
        const ZVector3 toObstacle = nearest - transform->m_world_pos;
        // Taking out the part along the line of flight leaves the sideways part, whichever way
        // m_forward points along that line. With forward (0, 0, 1) and an obstacle at (3, 0, -4)
        // from the ship, lateral is (3, 0, 0) and the push (-0.8, 0, 0).
        const ZVector3 lateral = toObstacle - toObstacle.Project(transform->m_forward);
        push = -lateral.Normalized() * avoidanceStrength;
    }
    pushKey.Write(OwnBlackboard(), push);
    return SUCCESS;
}

void L_ObsAvoidance::StretchProbe(GameObject* const probe)
{
    Transform* const probeTransform = probeParts.GetTransform(probe);
    if (probeTransform == nullptr)
    {
        ReportMissingOnce("Transform on the probe \"" + probeName + "\"");
        return;
    }
    const Rigidbody* const body = OwnerBody();
    if (body == nullptr)
    {
        return;
    }
    // Without a speed limit the probe stays at its shortest.
    const float speedLimit = speedKey.Read(OwnBlackboard(), 0.0f);
    // Not capped at 1: a ship above its speed limit stretches the probe past maxProbeLength. Half
    // the limit gives 1 + (3 - 1) * 0.5 = 2.
    const float fraction = speedLimit > 0.0f ? body->velocity.Length() / speedLimit : 0.0f;
    const float length = minProbeLength + (maxProbeLength - minProbeLength) * fraction;
    const float growth = length - probeTransform->m_scale.z;
    probeTransform->m_scale.z = length;
    // Scaling grows the probe at both ends, so its centre moves forward, towards negative Z, by
    // half the growth. From length 1 to 2 that is 0.5. An unchanged length gives a growth of 0, so
    // repeated ticks do not make it drift.
    probeTransform->m_position.z -= growth * 0.5f;
}

bool L_ObsAvoidance::FindNearest(const GameObject* const ship, const GameObject* const probe, const ZVector3& from,
                                 ZVector3& nearest)
{
    bool found = false;
    const std::vector<Collision>& records = PhysicsSystem::GetInstance().GetCollisions();
    for (const Collision& record : records)
    {
        const GameObject* const a = record.transformA != nullptr ? record.transformA->owner : nullptr;
        const GameObject* const b = record.transformB != nullptr ? record.transformB->owner : nullptr;
        // Records with the ship itself are passed over, so the probe touching its own ship does
        // not count.
        if (a == nullptr || b == nullptr || a->id == ship->id || b->id == ship->id)
        {
            continue;
        }
        const Transform* candidate = nullptr;
        // The probe may be on either side of a record; the other side is the candidate.
        if (a->id == probe->id)
        {
            candidate = record.transformB;
        }
        else if (b->id == probe->id)
        {
            candidate = record.transformA;
        }
        if (candidate == nullptr || !IsObstacle(candidate->owner))
        {
            continue;
        }
        // Of equally near obstacles the first record stays.
        const float distanceSq = (candidate->m_world_pos - from).LengthSq();
        if (distanceSq < closestDistanceSq)
        {
            closestDistanceSq = distanceSq;
            nearest = candidate->m_world_pos;
            found = true;
        }
    }
    return found;
}

GameObject* L_ObsAvoidance::FindProbe(GameObject* const ship)
{
    // The generation is compared before the pointer is followed, since the object may be gone once
    // the stores changed. A null result is not kept: the child is looked up again on the next
    // call.
    const bool stillThere = probe != nullptr && probeGeneration == StoreGeneration() && probe->parentID == ship->id &&
                            probe->name == probeName;
    if (!stillThere)
    {
        probe = ship->GetChildByName(probeName);
        probeGeneration = StoreGeneration();
    }
    return probe;
}

bool L_ObsAvoidance::IsObstacle(const GameObject* const object) const
{
    return std::find(obstacleTags.begin(), obstacleTags.end(), object->tag) != obstacleTags.end();
}

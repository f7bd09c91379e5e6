/*
 * Steers an owner by rewriting its Rigidbody's velocity towards a target point held on the
 * blackboard, then turning it to face the motion. L_Steering takes its speed and force limits from
 * two blackboard keys; L_DistBasedSteering first writes those keys from the distance to a tagged
 * object and then runs the base Update, so new limits count in the same tick. The distance-based
 * leaves also share one looping engine sound through a file-wide count, raised when a leaf first
 * starts and lowered in its destructor.
 */
#include "ai/SteeringLeaves.h"

#include "physics/Rigidbody.h"
#include "platform/SoundManager.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <algorithm>
#include <cmath>

using MathLib::ZVector3;

namespace
{

const std::string cEngineLoop = "AI_MovementLoop_Long";
const float       cEngineVolume = 0.05f;

// The engine loop plays on one channel for every ship: the leaves that asked
// for it hold it, and the last one to go stops it.
int  engineLoopHolders = 0;
bool soundReleased = false;

// Made after the sound manager, so destroyed before it at exit: leaves freed
// by the factory's teardown afterwards leave the released manager alone.
struct SoundLifetime
{
    ~SoundLifetime() { soundReleased = true; }
};

SoundManager& Sound()
{
    SoundManager& sound = SoundManager::GetInstance();
    static const SoundLifetime lifetime;
    return sound;
}

bool ChannelPlays(const SoundManager& sound, const std::string& name)
{
    return std::any_of(sound.slots.begin(), sound.slots.end(),
                       [&name](const SoundSlot& slot) { return slot.name == name && !slot.channel.IsNull(); });
}

} // namespace

L_Steering::L_Steering(BehaviourTree* const tree) : L_Steering(tree, NodeKind::L_Steering)
{
}

L_Steering::L_Steering(BehaviourTree* const tree, const int kind) : LeafNode(tree, kind)
{
    AddBlackboardKey(BlackboardKey::moveTarget, &moveTarget);
    AddBlackboardKey(BlackboardKey::maxSpeed, &maxSpeed);
    AddBlackboardKey(BlackboardKey::maxSteeringForce, &maxSteeringForce);
}

NodeStatus L_Steering::Update()
{
    Blackboard* const blackboard = OwnBlackboard();
    moveTarget = moveTargetKey.Read(blackboard, moveTarget);
    Transform* const transform = OwnerTransform();
    if (transform == nullptr)
    {
        return RUNNING;
    }
    const ZVector3 toTarget = moveTarget - transform->m_world_pos;
    const float distanceSq = toTarget.LengthSq();
    // Arrival is tested before the body is looked up, and it leaves the velocity as it was:
    // nothing here brakes the owner.
    if (distanceSq <= stopRadius * stopRadius)
    {
        return SUCCESS;
    }
    Rigidbody* const body = OwnerBody();
    if (body == nullptr)
    {
        return RUNNING;
    }
    // Negated so that a NaN mass is turned away along with zero and negative ones before the
    // division below.
    if (!(body->mass > 0.0f))
    {
        ReportMissingOnce("\"mass\" above 0 on its Rigidbody");
        return RUNNING;
    }

    const float speed = speedKey.Read(blackboard, maxSpeed);
    const float arrivalRadius = arrivalRadKey.Read(blackboard, 0.0f);
    const float slowing = arrivalRadius + stopRadius;
    ZVector3 desired = toTarget.Normalized() * speed;
    // Within the slowing distance the speed falls linearly to 0 at stopRadius: with stopRadius 0.5
    // and arrivalRadius 10, a distance of 5.5 gives (5.5 - 0.5) / 10, half speed. An arrivalRadius
    // of 0 does not divide by zero, because slowing then equals stopRadius and the return above
    // has taken those distances.
    if (withArrivalKey.Read(blackboard, false) && distanceSq < slowing * slowing)
    {
        desired = desired * (std::sqrt(distanceSq) - stopRadius) / arrivalRadius;
    }
    ZVector3 steer = desired - body->velocity;
    // Added before the clamp, so the force limit covers seeking and the published vectors
    // together.
    for (BlackboardSlot<ZVector3>& key : steeringKeys)
    {
        if (const ZVector3* const vector = key.Find(blackboard))
        {
            steer += *vector;
        }
    }
    const float force = forceKey.Read(blackboard, maxSteeringForce);
    steer = MathLib::Clamped(steer, -force, force) / body->mass;
    body->velocity = MathLib::Clamped(body->velocity + steer, -speed, speed);
    // A standstill keeps the facing: a zero direction has no axes.
    if (body->velocity != ZVector3())
    {
        transform->LookAt(body->velocity.Normalized(), false, cLeafUp);
    }
    return RUNNING;
}

L_DistBasedSteering::L_DistBasedSteering(BehaviourTree* const tree)
    : L_Steering(tree, NodeKind::L_DistBasedSteering)
{
}

L_DistBasedSteering::~L_DistBasedSteering()
{
    if (!holdsEngineLoop)
    {
        return;
    }
    --engineLoopHolders;
    if (engineLoopHolders == 0 && !soundReleased)
    {
        Sound().StopAudio(cEngineLoop);
    }
}

void L_DistBasedSteering::OnInitialise()
{
    ApplyExternalTarget(useExternal, targetTag);
    HoldEngineLoop();
}

// Every start asks for the loop; it starts only when no channel plays it.
void L_DistBasedSteering::HoldEngineLoop()
{
    // OnInitialise can run many times for one leaf; the flag keeps the count at one per leaf,
    // matching the single decrement in the destructor.
    if (!holdsEngineLoop)
    {
        holdsEngineLoop = true;
        ++engineLoopHolders;
    }
    SoundManager& sound = Sound();
    if (!ChannelPlays(sound, cEngineLoop))
    {
        sound.PlayAudio(cEngineLoop, true, cEngineVolume);
    }
}

NodeStatus L_DistBasedSteering::Update()
{
    ApplyExternalTarget(useExternal, targetTag);
    FollowTarget();
    return L_Steering::Update();
}

void L_DistBasedSteering::FollowTarget()
{
    GameObject* const target = FindPlaced(targetTag, targetParts);
    Transform* const transform = target != nullptr ? OwnerTransform() : nullptr;
    // Without a target or an own Transform, the speed and force keys and the volume keep their
    // last values and steering goes on with them.
    if (transform == nullptr)
    {
        return;
    }
    const Transform* const targetTransform = targetParts.GetTransform(target);
    const ZVector3 toTarget = targetTransform->m_world_pos - transform->m_world_pos;
    const float distanceSq = toTarget.LengthSq();
    const float distance = std::sqrt(distanceSq);

    float far = farSpeed;
    if (matchTargetSpeed)
    {
        if (const Rigidbody* const targetBody = targetParts.GetBody(target))
        {
            far = std::max(farSpeed, targetBody->velocity.Length());
        }
        else
        {
            ReportMissingOnce("Rigidbody on the object tagged \"" + targetTag + "\" to match its speed");
        }
    }
    float limit = nearSpeed;
    // With distances 80 and 100 and speeds 10 and 70, a target at 90 gives t = 0.5, a limit of 40
    // and a force of 40 / 50 = 0.8. Testing the far end first also keeps equal distances from
    // reaching the division.
    if (distanceSq >= farDistance * farDistance)
    {
        limit = far;
    }
    else if (distanceSq >= nearDistance * nearDistance)
    {
        const float t = (distance - nearDistance) / (farDistance - nearDistance);
        limit = (1.0f - t) * nearSpeed + t * far;
    }
    speedKey.Write(OwnBlackboard(), limit);
    // Replaces whatever the force key held, so maxSteeringForce counts just until a target has
    // been found.
    forceKey.Write(OwnBlackboard(), limit / 50.0f);

    // Beyond farDistance the loop falls silent rather than turning negative.
    const float volume = cEngineVolume * (1.0f - distance / farDistance);
    Sound().SetVolume(cEngineLoop, volume > 0.0f ? volume : 0.0f);
}

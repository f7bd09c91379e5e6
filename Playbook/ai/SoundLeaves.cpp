/*
 * Repeats a sound at a pace set by the distance to a tagged target. On each tick with a target,
 * Update first lets FollowDistance set the interval, then either runs the countdown down or plays
 * and reloads it.
 */
#include "ai/SoundLeaves.h"

#include "platform/SoundManager.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <cmath>

L_DistBasedSound::L_DistBasedSound(BehaviourTree* const tree) : LeafNode(tree, NodeKind::L_DistBasedSound)
{
}

void L_DistBasedSound::OnInitialise()
{
    ApplyExternalTarget(useExternal, targetTag);
    // Only the countdown starts afresh; interval keeps its value from the last run.
    countdown = 0.0f;
}

NodeStatus L_DistBasedSound::Update()
{
    ApplyExternalTarget(useExternal, targetTag);
    GameObject* const target = FindPlaced(targetTag, targetParts);
    const Transform* const transform = target != nullptr ? OwnerTransform() : nullptr;
    if (transform == nullptr)
    {
        // The countdown stands still while the target is missing.
        return RUNNING;
    }
    // A new interval counts from the next play on; a countdown already running is not shortened.
    FollowDistance((targetParts.GetTransform(target)->m_world_pos - transform->m_world_pos).LengthSq());
    if (countdown > 0.0f)
    {
        countdown -= ZTime::GetInstance().deltaTime;
    }
    else
    {
        SoundManager::GetInstance().PlayAudio(soundName, false, volume);
        // Started beyond outerDistance the interval is still unset: at 0 the
        // cue would play every frame and fill every channel.
        countdown = interval > 0.0f ? interval : farInterval;
    }
    return RUNNING;
}

void L_DistBasedSound::FollowDistance(const float distanceSq)
{
    if (distanceSq >= outerDistance * outerDistance)
    {
        return;
    }
    if (distanceSq < innerDistance * innerDistance)
    {
        interval = nearInterval;
    }
    else if (distanceSq < midDistance * midDistance)
    {
        // The square root is needed only in this band. At 31.5, t is 28.5 / 57 = 0.5 and the
        // interval 0.05 + 1.0 = 1.05 seconds.
        const float t = (std::sqrt(distanceSq) - innerDistance) / (midDistance - innerDistance);
        interval = (1.0f - t) * nearInterval + t * farInterval;
    }
    else
    {
        interval = farInterval;
    }
}

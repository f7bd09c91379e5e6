/*
 * Fires a ship's laser bolts and missiles by creating prefabs and placing them around the ship.
 * Both leaves do their work in one tick and return SUCCESS even when something is missing, so the
 * pace of fire has to come from the nodes above them. The fire sounds fade with the player's
 * distance from the ship.
 */
#include "ai/WeaponLeaves.h"

#include "enemies/AIProjectileBehaviour.h"
#include "math/Random.h"
#include "physics/Rigidbody.h"
#include "platform/SoundManager.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

using MathLib::ZVector3;

namespace
{

const std::string cPlayerTag = "Player";
const std::string cLaserSound = "AI_LaserFire";
const std::string cMissileSound = "AI_MissileFire";
const float       cBoltDepthScale = 0.3f;

// peak at the ship, falling linearly to 0 at reach units from the player.
float FireVolume(const Transform& player, const Transform& ship, const float peak, const float reach)
{
    // With a peak of 0.15 and a reach of 51, a distance of 25.5 gives 0.075; past 51 the result is
    // negative and PlayFireSound drops it.
    return peak * (1.0f - MathLib::Distance(player.m_world_pos, ship.m_world_pos) / reach);
}

// A sound at 0 or below would play at full volume: the farthest shots would
// be the loudest.
void PlayFireSound(const std::string& sound, const float volume)
{
    if (volume > 0.0f)
    {
        SoundManager::GetInstance().PlayAudio(sound, false, volume);
    }
}

} // namespace

L_LaserProj::L_LaserProj(BehaviourTree* const tree) : LeafNode(tree, NodeKind::L_LaserProj)
{
}

int L_LaserProj::SpreadBound(const Transform& ship)
{
    GameObject* const target = FindPlaced(targetTag, targetParts);
    const Transform* const targetTransform = target != nullptr ? targetParts.GetTransform(target) : nullptr;
    // The dot product is negative when the two forward axes are more than 90 degrees apart. A
    // spreadAngle of 10 then gives a bound of 21, tilts of 0 to 20 degrees, instead of 11; without
    // a target the narrow bound holds.
    const bool facingAway = targetTransform != nullptr && MathLib::Dot(targetTransform->m_forward, ship.m_forward) < 0.0f;
    return facingAway ? 2 * spreadAngle + 1 : spreadAngle + 1;
}

NodeStatus L_LaserProj::Update()
{
    Transform* const transform = OwnerTransform();
    if (transform == nullptr)
    {
        return SUCCESS;
    }
    GameObject* const bolt = GetFactory()->InstantiatePrefab(projectilePrefab);
    // A missing prefab does not end the tick: the steps on the bolt are skipped, but the sound can
    // still play and the result is SUCCESS.
    if (bolt == nullptr)
    {
        ReportMissingOnce("prefab \"" + projectilePrefab + "\"");
    }
    Transform* const boltTransform = ComponentOf<Transform>(bolt);
    if (boltTransform != nullptr)
    {
        boltTransform->m_scale.z = cBoltDepthScale;
        // Shots leave along the negative forward axis, which is why shot below is negated as well.
        boltTransform->m_position = transform->m_world_pos - transform->m_forward * spawnDistance;
    }

    const float tilt = static_cast<float>(MathLib::RandBelow(SpreadBound(*transform)));
    // Tilting about the up axis and then turning by 0 to 360 degrees about the forward axis
    // spreads shots over a cone; a tilt of 0 fires straight.
    const ZVector3 tilted = RotatedAbout(transform->m_forward, transform->m_up, tilt);
    const ZVector3 direction = RotatedAbout(tilted, transform->m_forward, static_cast<float>(MathLib::RandBelow(361)));
    const ZVector3 shot = -direction.Normalized();

    if (bolt != nullptr)
    {
        if (Rigidbody* const boltBody = bolt->GetComponent<Rigidbody>())
        {
            // A ship without a body fires from a standstill.
            const Rigidbody* const body = OwnerBody();
            // The ship's own velocity is added, so projectileSpeed is relative to the ship: 10
            // along the shot plus 20 gives 30.
            boltBody->velocity = (body != nullptr ? body->velocity : ZVector3()) + shot * projectileSpeed;
        }
        else
        {
            ReportMissingOnce("Rigidbody on the prefab \"" + projectilePrefab + "\"");
        }
        if (boltTransform != nullptr)
        {
            boltTransform->LookAt(shot, false, cLeafUp);
        }
        if (AIProjectileBehaviour* const projectile = bolt->GetComponent<AIProjectileBehaviour>())
        {
            projectile->faceDir = shot;
        }
        else
        {
            ReportMissingOnce("AIProjectileBehaviour on the prefab \"" + projectilePrefab + "\"");
        }
    }

    GameObject* const player = FindPlaced(cPlayerTag, playerParts);
    if (const Transform* const playerTransform = player != nullptr ? playerParts.GetTransform(player) : nullptr)
    {
        PlayFireSound(cLaserSound, FireVolume(*playerTransform, *transform, 0.15f, 51.0f));
    }
    return SUCCESS;
}

L_FighterMissiles::L_FighterMissiles(BehaviourTree* const tree) : LeafNode(tree, NodeKind::L_FighterMissiles)
{
}

NodeStatus L_FighterMissiles::Update()
{
    // A count of 0 or less ends here, before it could become the divisor of step.
    const Transform* const transform = missileCount > 0 ? OwnerTransform() : nullptr;
    if (transform == nullptr)
    {
        return SUCCESS;
    }
    GameObject* const player = FindPlaced(cPlayerTag, playerParts);
    const Transform* const playerTransform = player != nullptr ? playerParts.GetTransform(player) : nullptr;
    const float volume = playerTransform != nullptr ? FireVolume(*playerTransform, *transform, 0.2f, 71.0f) : 0.0f;
    const float step = 360.0f / static_cast<float>(missileCount);
    for (int i = 0; i < missileCount; ++i)
    {
        GameObject* const missile = GetFactory()->InstantiatePrefab(missilePrefab);
        Transform* const missileTransform = ComponentOf<Transform>(missile);
        if (missileTransform != nullptr)
        {
            // Turning the up axis about the forward axis makes a ring: 3 missiles sit at 0, 120
            // and 240 degrees.
            const ZVector3 radial = RotatedAbout(transform->m_up, transform->m_forward, step * static_cast<float>(i));
            missileTransform->m_position =
                transform->m_world_pos + radial * radialOffset + transform->m_forward * axialOffset;
            missileTransform->LookAt(transform->m_forward, false, cLeafUp);
        }
        else
        {
            ReportMissingOnce(missile == nullptr ? "prefab \"" + missilePrefab + "\""
                                                 : "Transform on the prefab \"" + missilePrefab + "\"");
        }
        // Called once per missile, so a salvo of 3 asks for the sound three times.
        PlayFireSound(cMissileSound, volume);
    }
    return SUCCESS;
}

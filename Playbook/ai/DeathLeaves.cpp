/*
 * Plays out the end of a ship. L_CheckDeath is ticked again and again, keeps its progress in
 * scattered and deathTimer, and lets the ship linger between the burst and its removal. L_Explode
 * does everything in a single tick. Missing prefabs, parts or components are reported once and
 * skipped, so a gap in the data costs an effect but does not fail the tree.
 */
#include "ai/DeathLeaves.h"

#include "math/Random.h"
#include "physics/Rigidbody.h"
#include "platform/SoundManager.h"
#include "player/CommonShipSys.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

using MathLib::ZVector3;

namespace
{

const std::string cDebrisParent = "EnemyFighter";
const std::string cBoomPrefab = "BoomObj";

} // namespace

L_CheckDeath::L_CheckDeath(BehaviourTree* const tree) : LeafNode(tree, NodeKind::L_CheckDeath)
{
}

NodeStatus L_CheckDeath::Update()
{
    GameObject* const ship = OwnerObject();
    const CommonShipSys* const hull = health.Get(ship);
    if (hull == nullptr || hull->currHullHealth > 0.0f)
    {
        return SUCCESS;
    }
    const Transform* const transform = OwnerTransform();
    // Without a Transform the burst is tried again on the next tick, while the timer below runs on
    // regardless.
    if (!scattered && transform != nullptr)
    {
        Scatter(ship, *transform);
    }
    // The timer is tested before it is advanced. With a delay of 3 and frames of 0.5 seconds, six
    // dead ticks bring it to 3.0 and the seventh destroys the ship.
    if (deathTimer >= destroyDelay)
    {
        ship->Destroy();
    }
    else
    {
        deathTimer += ZTime::GetInstance().deltaTime;
    }
    return SUCCESS;
}

void L_CheckDeath::Scatter(GameObject* const ship, const Transform& transform)
{
    // Set before anything can be found missing, so a failed burst is not repeated.
    scattered = true;
    GameObject* const boom = GetFactory()->InstantiatePrefab(cBoomPrefab);
    Transform* const boomTransform = ComponentOf<Transform>(boom);
    if (boomTransform != nullptr)
    {
        boomTransform->m_position = transform.m_position;
    }
    else
    {
        ReportMissingOnce("prefab \"" + cBoomPrefab + "\"");
    }
    ThrowDebris(ship, transform);
}

// Each part keeps its place among the ship's children.
void L_CheckDeath::ThrowDebris(GameObject* const ship, const Transform& transform)
{
    GameObject* const debris = ship->GetChildByName(cDebrisParent);
    const Rigidbody* const body = debris != nullptr ? OwnerBody() : nullptr;
    if (body == nullptr)
    {
        // OwnerBody reports a missing body itself, so only missing debris is left to report here.
        if (debris == nullptr)
        {
            ReportMissingOnce("child \"" + cDebrisParent + "\" holding the debris");
        }
        return;
    }
    for (GameObject* const part : debris->GetChildren())
    {
        Rigidbody* const partBody = ComponentOf<Rigidbody>(part);
        if (partBody == nullptr)
        {
            ReportMissingOnce("Rigidbody on a part of \"" + cDebrisParent + "\"");
            continue;
        }
        const float tilt = static_cast<float>(MathLib::RandBelow(scatterAngle + 1));
        const ZVector3 tilted = RotatedAbout(body->velocity, transform.m_up, tilt);
        // The first turn tilts the ship's velocity, the second swings the result round the forward
        // axis. Neither changes its length, so direction still carries the ship's speed and a ship
        // at rest adds nothing to its parts.
        const ZVector3 direction = RotatedAbout(tilted, transform.m_forward, static_cast<float>(MathLib::RandBelow(361)));
        // Spreads evenly around scatterSpeed in steps of 2. With speed 5 and jitter 3 the draws 0,
        // 1 and 2 give 3, 5 and 7; the default jitter of 1 leaves just 5.
        const int factor = 2 * MathLib::RandBelow(scatterSpeedJitter) - scatterSpeedJitter + scatterSpeed + 1;
        partBody->velocity += direction * static_cast<float>(factor);
    }
}

L_Explode::L_Explode(BehaviourTree* const tree) : LeafNode(tree, NodeKind::L_Explode)
{
}

NodeStatus L_Explode::Update()
{
    GameObject* const ship = OwnerObject();
    const Transform* const transform = OwnerTransform();
    if (transform == nullptr)
    {
        return SUCCESS;
    }
    GameObject* const explosion = GetFactory()->InstantiatePrefab(explosionPrefab);
    Transform* const explosionTransform = ComponentOf<Transform>(explosion);
    if (explosionTransform != nullptr)
    {
        explosionTransform->m_position = transform->m_world_pos;
    }
    else
    {
        ReportMissingOnce("prefab \"" + explosionPrefab + "\"");
    }
    // The sound and the removal of the ship do not depend on the prefab having been found.
    SoundManager::GetInstance().PlayAudio("AI_MissileExplosion", false, 0.15f);
    ship->Destroy();
    return SUCCESS;
}

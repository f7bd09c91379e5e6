/*
 * Conditions that answer within a single tick, without RUNNING. L_ProximityDetection measures the
 * way to its target in OnInitialise and judges it in Update, so the two must run in that order.
 * L_HealthShieldDetection keeps no result between ticks and reads the ship's present values each
 * time.
 */
#include "ai/SensingLeaves.h"

#include "math/MathFunctions.h"
#include "math/Rotation.h"
#include "player/CommonShipSys.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

using MathLib::ZVector3;

L_ProximityDetection::L_ProximityDetection(BehaviourTree* const tree)
    : LeafNode(tree, NodeKind::L_ProximityDetection)
{
}

void L_ProximityDetection::OnInitialise()
{
    ApplyExternalTarget(useExternal, targetTag);
    GameObject* const target = FindPlaced(targetTag, targetParts);
    const Transform* const transform = target != nullptr ? OwnerTransform() : nullptr;
    // Also false when only the owner's Transform is missing, as toTarget then has no start point.
    targetFound = transform != nullptr;
    if (targetFound)
    {
        toTarget = targetParts.GetTransform(target)->m_world_pos - transform->m_world_pos;
    }
}

NodeStatus L_ProximityDetection::Update()
{
    const Transform* const transform = targetFound ? OwnerTransform() : nullptr;
    if (transform == nullptr)
    {
        return FAILURE;
    }
    const float angle =
        MathLib::Abs(MathLib::Angle(-transform->m_forward, toTarget.Normalized()));
    // fieldOfView is the full opening, so half of it is allowed to either side: 90 admits up to 45
    // degrees off the heading, and 360 admits 180, the widest angle two directions can form.
    if (angle > MathLib::DegToRad(static_cast<float>(fieldOfView)) * 0.5f)
    {
        return FAILURE;
    }
    // Comes after the view test, so a target out of view still fails.
    if (skipDistanceTest)
    {
        return NOT_RUN;
    }
    const float distanceSq = toTarget.LengthSq();
    const float rangeSq = detectionRange * detectionRange;
    // With a detectionRange of 200, a target 150 away compares 22500 with 40000: SUCCESS, or
    // FAILURE with detectOutside.
    const bool detected = detectOutside ? distanceSq > rangeSq : distanceSq < rangeSq;
    return detected ? SUCCESS : FAILURE;
}

L_HealthShieldDetection::L_HealthShieldDetection(BehaviourTree* const tree)
    : LeafNode(tree, NodeKind::L_HealthShieldDetection)
{
}

NodeStatus L_HealthShieldDetection::Update()
{
    const CommonShipSys* const ship = health.Get(OwnerObject());
    if (ship == nullptr)
    {
        return FAILURE;
    }
    float percent = 0.0f;
    if (healthKind == cHull)
    {
        // 30 of 120 gives 25 percent, which passes the default threshold of 50 from below.
        percent = ship->currHullHealth / ship->maxHullHealth * 100.0f;
    }
    else if (healthKind == cShield)
    {
        percent = ship->currShieldHealth / ship->maxShieldHealth * 100.0f;
    }
    else
    {
        return NOT_RUN;
    }
    const bool passes = passAbove ? percent > thresholdPercent : percent < thresholdPercent;
    return passes ? SUCCESS : FAILURE;
}

#pragma once

#include "ai/LeafNode.h"

#include "math/Vector3.h"
#include "physics/OwnerComponents.h"

#include <string>

class CommonShipSys;

// Succeeds when the target lies within fieldOfView degrees (the full opening
// of a cone around the ship's heading, its negative Z axis) and within
// detectionRange, or beyond it with detectOutside. A target exactly at the
// range fails both ways; with skipDistanceTest a target in view gives status
// 0. Without its target it fails.
class L_ProximityDetection : public LeafNode
{
public:
    explicit L_ProximityDetection(BehaviourTree* owner);

    void              OnInitialise() override;
    NodeStatus        Update() override;

    bool              useExternal = false;
    std::string       targetTag = "Player";
    bool              detectOutside = false;
    float             detectionRange = 200.0f;
    bool              skipDistanceTest = false;
    int               fieldOfView = 360;
    // Taken before every Update.
    MathLib::ZVector3 toTarget;

private:
    bool              targetFound = false;
    OwnerComponents   targetParts;
};

// Succeeds when the hull (healthKind 0) or the shield (1) of the ship's
// CommonShipSys is below thresholdPercent of its maximum, or above it with
// passAbove; equality fails both ways. Another healthKind gives status 0, a
// ship without CommonShipSys fails.
class L_HealthShieldDetection : public LeafNode
{
public:
    static constexpr int cHull = 0;
    static constexpr int cShield = 1;

    explicit L_HealthShieldDetection(BehaviourTree* owner);

    NodeStatus                   Update() override;

    int                          healthKind = cHull;
    bool                         passAbove = false;
    float                        thresholdPercent = 50.0f;

private:
    ComponentSlot<CommonShipSys> health;
};

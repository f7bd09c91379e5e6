#pragma once

#include "math/Vector2.h"
#include "math/Vector3.h"
#include "runtime/Monobehaviour.h"

#include <string>
#include <vector>

// Moves its object from point to point of the screen, "depth" ahead of the
// camera: along "patrolPtVec" in order, or to random points of the screen
// box "screenXRangeVec" by "screenYRangeVec". At each point a sound and a
// wait of "stayDur". Policy 0 flies at "moveSpeed", slowing down within
// "arrivalRad"; policy 1 takes "moveDur" for the leg.
class BH_PersistMovement : public Monobehaviour
{
public:
    BH_PersistMovement();
    // The copy's variables are its own.
    BH_PersistMovement(const BH_PersistMovement& other);

    Component*                    GetClass() override;
    Component*                    Clone() override;
                                  ~BH_PersistMovement() override;

    void                          Start() override;
    void                          Update() override;

    std::vector<MathLib::ZVector2> patrolPtVec;
    bool                          useRandRange = true;
    MathLib::ZVector2             screenXRangeVec;
    MathLib::ZVector2             screenYRangeVec;
    float                         depth = 20.0f;
    float                         moveSpeed = 5.0f;
    float                         proximityRange = 0.1f;
    float                         arrivalRad = 5.0f;
    float                         initDur = 0.0f;
    bool                          withArrival = true;
    int                           movePolicy = 0;
    float                         moveDur = 2.0f;
    float                         stayDur = 0.0f;
    std::string                   stopSound;
    // Unreflected run-time state.
    bool                          needNewPoint = true;
    int                           patrolIndex = 0;
    float                         stayTimer = 0.0f;
    MathLib::ZVector3             targetPos;
    MathLib::ZVector3             legOffset;

private:
    void                          Reflect();
    // False when there is no point to head for.
    bool                          ChooseTarget(const MathLib::ZVector3& position);
    MathLib::ZVector3             RandomPoint() const;
    void                          Arrive();
    MathLib::ZVector3             Velocity(const MathLib::ZVector3& toTarget) const;
};

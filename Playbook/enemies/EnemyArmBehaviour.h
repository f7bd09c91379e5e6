#pragma once

#include "infrastructure/Missing.h"
#include "infrastructure/ZEnum.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <list>
#include <map>
#include <string>
#include <vector>

class Transform;

enum ArmState : int
{
    ArmLungeHold = 0,
    ArmIdle = 1,
    ArmStarting = 2,
    ArmLunge = 3,
    ArmRetract = 4,
    ArmSweepPrep = 5,
    ArmSweepDown = 6,
    ArmFollow = 8,
    ArmReturnToRest = 9,
};

// One claw arm of the eye boss: a chain of joints hanging from the arm
// object, the first child the tip (its first child the claw), the last the
// base. A lunge runs the tip along an eased line to the target while the
// rest trails like a rope, then holds, reels in and settles at rest; a sweep
// moves the tip to a screen point, waits and swings the arm sideways.
// "cameraMode" is the working plane: 0 ground, 1 screen, 2 the arc view.
class EnemyArmBehaviour : public Monobehaviour
{
public:
    EnemyArmBehaviour();
    EnemyArmBehaviour(const EnemyArmBehaviour& other);

    Component*                   GetClass() override;
    Component*                   Clone() override;
                                 ~EnemyArmBehaviour() override;

    void                         Start() override;
    void                         Update() override;

    // A lunge at target after "timeTillLunge"; during a lunge, a retract.
    void                         StartLunge(const MathLib::ZVector3& target);
    // aimAt, the target's object when given, read at the lunge.
    ZEnum<void>                  Lunge(MathLib::ZVector3 aimAt, GameObjectHolder follow);
    // ChangeState after timeTillChange, under a key every arm shares.
    void                         StartChangeState(float timeTillChange, int newState);
    ZEnum<void>                  ChangeState(int newState, float timeTillChange);
    void                         PrepareSweep(const MathLib::ZVector3& point);

    float                        minDist = 2.0f;
    float                        speed = 1.0f;
    float                        rotationSpeed = 50.0f;
    int                          visibleParts = 3;
    float                        minT = 0.1f;
    float                        maxT = 0.05f;
    std::string                  targetName;
    float                        attackSpeed = 3.0f;
    float                        retractSpeed = 3.0f;
    float                        curveRadius = 100.0f;
    float                        sweepRotationSpeed = 10.0f;
    float                        sweepMaxRotation = 10.0f;
    float                        sweepMinDist = 1.5f;
    float                        sweepSpeed = 2.0f;
    int                          cameraMode = 0;
    MathLib::ZVector2            targetScreenPos[2];
    float                        timeTillSweep = 5.0f;
    bool                         sweepDir = false;
    MathLib::ZVector2            startPos;
    std::string                  cameraTag;
    std::vector<MathLib::ZVector2> vec2;
    float                        timeTillLunge = 0.0f;

    ArmState                     state = ArmStarting;
    int                          jointsMoved = 0;
    bool                         tipMoved = false;
    int                          childCount = 0;
    std::vector<MathLib::ZVector3> path;
    int                          pathIndex = 0;
    MathLib::ZVector3            lookDir;
    float                        reachAtStart = 0.0f;
    MathLib::ZVector3            restRotation;
    std::map<GameObject*, MathLib::ZVector3> restPositions;
    MathLib::ZVector3            arcEndA;
    MathLib::ZVector3            arcEndB;
    MathLib::ZVector3            up = MathLib::ZVector3(0.0f, 1.0f, 0.0f);

private:
    void                         Reflect();
    std::list<GameObject*>       Joints() const;
    Transform*                   Tip() const;
    Transform*                   Base() const;
    Transform*                   Claw();
    Transform*                   Arm() const;
    GameObject*                  Target() const;
    // The target's screen point at its "depth"; false without a FlatController.
    bool                         ScreenPoint(const MathLib::ZVector2& screen, GameObject* target,
                                             MathLib::ZVector3& point);
    // Claw to base; false without a claw.
    bool                         Reach(float& reach);
    MathLib::ZVector3            Planar(const MathLib::ZVector3& world) const;
    void                         RecordRest();
    void                         DetectArcView();
    void                         DebugKeys(GameObject* target);
    void                         BuildPathTo(const MathLib::ZVector3& point);
    void                         BuildLungePath(const MathLib::ZVector3& target);
    bool                         FollowPath(MathLib::ZVector3& goal);
    void                         MoveTipToward(const MathLib::ZVector3& goal, float tipSpeed);
    void                         FollowChain(bool reverse);
    void                         Retract();
    void                         ReturnToRest();
    void                         Sweep(bool direction);
    void                         TurnClaw();

    GameObjectHolder             cameraRig;
    MissingReports               missing;
};

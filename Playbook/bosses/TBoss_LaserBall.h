#pragma once

#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

class Collision;

// A glowing ball the boss launches in its arc view: it flies out from the
// boss controller to a section's height in "initDur" seconds, then circles
// the boss with growing speed through its sweep and goes at the end,
// playing the looping "Boss_Laser" quietly on the way.
class TBoss_LaserBall : public Monobehaviour
{
public:
    TBoss_LaserBall();
    TBoss_LaserBall(const TBoss_LaserBall& other);

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~TBoss_LaserBall() override;

    void              Start() override;
    // Per frame; the speed grows by 4 "accelArc" squared a second.
    void              Update() override;
    // The boss laser's contact rule.
    void              OnCollisionEnter(Collision collision) override;

    float             damage = 10.0f;
    float             initDur = 0.5f;
    float             minSweepAngle = 0.0f;
    float             maxSweepAngle = 0.0f;
    float             laserRadArc = 0.0f;
    float             speedArc = 0.0f;
    float             maxSpeedArc = 0.0f;
    float             accelArc = 0.0f;

    // Set by the spawner before the first frame.
    float             sectionRange = 0.0f;
    float             sectionTop = 0.0f;
    int               sections = 3;
    bool              sweepDirection = true;
    bool              randomSection = true;
    int               nextSection = 0;
    MathLib::ZVector3 targetPoint;

    GameObjectHolder  bossController;
    MathLib::ZVector3 bossPos;
    float             sectionStep = 0.0f;
    float             sweepStart = 0.0f;
    float             sweepEnd = 0.0f;
    float             currAngle = 0.0f;
    float             currDist = 0.0f;
    MathLib::ZVector3 initOffset;
    MathLib::ZVector3 currOffset;

private:
    void              Reflect();
    // False once the sweep has ended.
    bool              Fly(float dt);
};

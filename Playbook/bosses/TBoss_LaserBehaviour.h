#pragma once

#include "math/Vector2.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

class Collision;
class Transform;

// A boss's beam for one sweep. In the top-down views (0 and 2) it reaches
// from the boss controller to a point running across the screen along one
// line at the player's depth; in the arc view (3) it has a fixed length and
// turns about its own up axis. Two warning markers stand at the screen edge
// it comes from; the whole sweep plays the looping "Boss_Laser".
class TBoss_LaserBehaviour : public Monobehaviour
{
public:
    TBoss_LaserBehaviour();
    TBoss_LaserBehaviour(const TBoss_LaserBehaviour& other);

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~TBoss_LaserBehaviour() override;

    void              Start() override;
    // Per frame; the speeds grow by the squared accelerations a second.
    void              Update() override;
    // Every contact step with the player first hurts it.
    void              OnCollisionEnter(Collision collision) override;

    float             damage = 10.0f;
    float             laserRadTopdown = 0.0f;
    float             speedTopdown = 0.0f;
    float             maxSpeedTopdown = 0.0f;
    float             accelTopdown = 0.0f;
    bool              targettingTopdown = true;
    int               screenSectionsTopdown = 3;
    float             laserLength = 0.0f;
    float             minSweepAngle = 0.0f;
    float             maxSweepAngle = 0.0f;
    float             laserRadArc = 0.0f;
    float             speedArc = 0.0f;
    float             maxSpeedArc = 0.0f;
    float             accelArc = 0.0f;
    bool              targettingArc = false;
    int               screenSectionsArc = 3;

    // Set by the spawner before the first frame. Views 0 and 2 are top-down,
    // 3 the arc; any other stands still without markers.
    int               cameraView = 0;
    bool              sweepDirection = true;
    MathLib::ZVector3 laserOrigin;
    float             sectionRange = 0.0f;
    float             sectionTop = 0.0f;
    bool              randomSection = true;
    int               nextSection = 0;

    GameObjectHolder  player;
    GameObjectHolder  bossController;
    GameObjectHolder  laserWarning;
    GameObjectHolder  warningTri;
    MathLib::ZVector3 bossPos;
    MathLib::ZVector2 lineStart;
    MathLib::ZVector2 lineEnd;
    MathLib::ZVector2 linePoint;
    float             sectionStep = 0.0f;
    float             sweepStart = 0.0f;
    float             sweepEnd = 0.0f;
    float             currAngle = 0.0f;
    MathLib::ZVector3 initDir;
    MathLib::ZVector3 currDir;

private:
    void              Reflect();
    void              StartTopdown(const MathLib::ZVector2& playerScreen);
    void              StartArc(const MathLib::ZVector2& playerScreen);
    // False once the sweep has ended.
    bool              SweepTopdown(float dt);
    bool              SweepArc(float dt);
    void              End();
};

// The views the bosses pass to their lasers.
bool                  IsTopdownView(int cameraView);
bool                  IsArcView(int cameraView);

// A section of n (n <= 0 taken as 1): drawn at random or the next one,
// which then counts up past it.
int                   PickSection(bool random, int& nextSection, int sections);

// One frame of an arc sweep: below its cap the speed grows by 4 accel
// squared a second, and the angle runs by it, forward or back.
void                  ArcSweepStep(float& speed, float maxSpeed, float accel, bool forward, float dt, float& angle);

// v turned by degrees about the object's own up axis, (0, 1, 0) without one.
MathLib::ZVector3     TurnedAboutUp(const Transform* transform, const MathLib::ZVector3& v, float degrees);

// Destroys the held object, if alive, and empties the handle.
void                  DestroyHeld(GameObjectHolder& object);

// The contact rule of the boss's lasers and balls: only the first object
// tagged exactly "Player" counts; its ship takes "damage" of kind 0 and the
// hit sounds, on every step.
void                  BossLaserContact(const Collision& collision, float damage);

#pragma once

#include "infrastructure/Missing.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <vector>

class Transform;

// A stationary eye boss of named parts ("UpperEyeLid", "AlienBody", "Eye").
// While its health is above half it opens the lid, follows the player with
// a targeting laser and closes again; below half it swivels to its side,
// plants a main laser and a fan of sub-lasers about a scatter point, and
// fires volleys of scatter lasers from there until it dies. "B" takes 10.
class BossBehaviour : public Monobehaviour
{
public:
    BossBehaviour();
    BossBehaviour(const BossBehaviour& other);

    Component*                     GetClass() override;
    Component*                     Clone() override;
                                   ~BossBehaviour() override;

    void                           Start() override;
    void                           Update() override;

    void                           TakeDamage(float amount);
    void                           UpdateState(int state);
    void                           FinishState(int state);
    void                           EnterState(int state);

    float                          bossMaxHP = 0.0f;
    float                          lidMoveDuration = 0.0f;
    float                          eyeMoveDuration = 0.0f;
    float                          bossRotSpeed = 0.0f;
    float                          targetingLidHeight = 350.0f;
    float                          targetingLaserLength = 100.0f;
    float                          targetingLaserDuration = 5.0f;
    float                          timeBetweenTargetting = 3.0f;
    float                          scatterLidHeight = 1600.0f;
    int                            subLaserCount = 0;
    float                          scatterVolleyInterval = 0.0f;
    int                            lasersPerVolley = 0;
    float                          deviationRange = 0.0f;
    float                          dotThreshold = 0.0f;
    float                          subLaserRotSpeed = 0.0f;
    float                          subLaserLength = 0.0f;
    float                          minVolleyRad = 0.0f;
    float                          maxVolleyRad = 0.0f;
    float                          scatterForce = 0.0f;
    // Kept in files; nothing reads it.
    float                          scatterDist = 0.0f;

    // 1 targeting, 2 scatter.
    int                            phase = 1;
    // 0 waiting, 1 lid opening, 2 lid closing, 3 swivel, 4 targeting,
    // 5 scatter, 6 dead.
    int                            state = 0;
    float                          stateTimer = 0.0f;
    float                          health = 100.0f;
    float                          shownHealth = 100.0f;
    GameObjectHolder               player;
    GameObjectHolder               hpBarBG;
    GameObjectHolder               hpBar;
    bool                           barsMade = false;
    float                          lidTravel = 0.0f;
    MathLib::ZVector3              bodyOffset;
    MathLib::ZVector3              eyeOffset;
    GameObjectHolder               targetingLaser;
    GameObjectHolder               mainLaser;
    std::vector<GameObjectHolder>  subLasers;
    std::vector<MathLib::ZVector3> basePoints;
    std::vector<MathLib::ZVector3> aimPoints;
    MathLib::ZVector3              scatterPoint;
    float                          volleyCountdown = 0.0f;
    bool                           lidSoundPlayed = false;

private:
    void                           Reflect();
    Transform*                     Own() const;
    // The boss's local axes from its angles.
    MathLib::ZVector3              LocalX() const;
    MathLib::ZVector3              LocalZ() const;
    float                          Scale() const;
    // The player in the world, through the main camera's matrix; false
    // (reported once) without the player or the camera.
    bool                           PlayerPoint(MathLib::ZVector3& point);
    // The named part's Transform; null (reported once) without it.
    Transform*                     Part(const char* name);
    GameObjectHolder               Make(const char* prefab);
    void                           TurnToPlayer(const MathLib::ZVector3& point, float dt);
    void                           PlaceLid(float travel);
    void                           Swivel(float dt);
    void                           Target(const MathLib::ZVector3& point);
    void                           Scatter(const MathLib::ZVector3& point, float dt);
    void                           SteerSubLaser(size_t i, const MathLib::ZVector3& point,
                                                 const MathLib::ZVector3& q, float angle, float dt);
    void                           FireVolley();
    void                           ShowHealth();

    MissingReports                 missing;
};

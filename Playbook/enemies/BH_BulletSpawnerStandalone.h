#pragma once

#include "infrastructure/Missing.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <string>

class Collision;

// An emitter that stays where it is placed: volleys of "shotNum" shots
// "shotinterval" apart, volleys "volleyInterval" apart, each shot a fan of
// "spawnsPerShot" bullets from the Mgr pool. Shots and bullets fan out by a
// spread policy (0 none, 1 even, 2 random) about an axis of the emitter
// (0 Y, 1 X, 2 Z). With "damages" it hurts the player on contact.
class BH_BulletSpawnerStandalone : public Monobehaviour
{
public:
    BH_BulletSpawnerStandalone();
    // The copy's variables are its own.
    BH_BulletSpawnerStandalone(const BH_BulletSpawnerStandalone& other);

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~BH_BulletSpawnerStandalone() override;

    void              Start() override;
    void              Update() override;
    void              OnCollisionEnter(Collision collision) override;

    // The angle in degrees of entry j of n under a spread policy; 0 where
    // the policy turns nothing.
    static float      SpreadAngle(int policy, int n, int j, float minDegrees, float maxDegrees);
    // Whether a spread policy turns entry j of n at all (an even spread of
    // one entry does not).
    static bool       Spreads(int policy, int n);

    GameObjectHolder  mgr;
    std::string       bulletPrefabName;
    bool              active = true;
    bool              damages = false;
    bool              hitOnce = false;
    MathLib::ZVector3 forward;
    MathLib::ZVector3 volleyDir;
    MathLib::ZVector3 spawnOffset;
    int               shotNum = 0;
    int               shotCounter = 0;
    int               spawnsPerShot = 0;
    int               shotSpreadPolicy = 0;
    int               shotSpreadAxis = 0;
    int               volleySpreadPolicy = 0;
    int               volleySpreadAxis = 0;
    float             volleySpreadAngleMin = 0.0f;
    float             volleySpreadAngleMax = 0.0f;
    float             volleyInterval = 0.0f;
    float             currVolleyCooldown = 0.0f;
    float             shotinterval = 0.0f;
    float             shotTimer = 0.0f;
    float             damage = 10.0f;
    float             shotSpreadAngleMin = 0.0f;
    float             shotSpreadAngleMax = 0.0f;

private:
    void              Reflect();
    void              Aim();
    MathLib::ZVector3 SpreadAxis(int axis);
    void              FireShot();

    MissingReports    missing;
};

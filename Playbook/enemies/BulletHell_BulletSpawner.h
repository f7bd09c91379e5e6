#pragma once

#include "enemies/BulletHell_BaseBullet.h"
#include "infrastructure/Missing.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"

#include <string>

class CommonShipSys;

// The moving emitter: a bullet that fires volleys of "bulletPrefabName",
// "shotNum" shots "shotinterval" apart after each cooldown, each shot
// "spawnsPerShot" objects fanned by the shot spread, the shots turned by the
// volley spread. Its own "active" is the switch that files and the spawn
// manager set; the bullet's flag follows it. With health of its own it may
// drop a power-up when that runs out.
class BulletHell_BulletSpawner : public BulletHell_BaseBullet
{
public:
    BulletHell_BulletSpawner();
    // The copy's variables are its own; its handles name the same objects.
    BulletHell_BulletSpawner(const BulletHell_BulletSpawner& other);

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~BulletHell_BulletSpawner() override;

    void              Start() override;
    void              Update() override;
    // The bullet's contact hit, with "damages".
    void              OnCollisionEnter(Collision collision) override;

    bool              active = true;
    bool              damages = true;
    bool              shootWithinScreen = false;
    bool              handleDestruction = true;
    std::string       bulletPrefabName;
    float             volleyInterval = 0.0f;
    float             currVolleyCooldown = 0.0f;
    int               volleySpreadPolicy = 0;
    int               volleySpreadAxis = 0;
    float             volleySpreadAngleMin = 0.0f;
    float             volleySpreadAngleMax = 0.0f;
    bool              volleySpreadPingPong = false;
    bool              volleyBulletRotPP = false;
    float             shotinterval = 0.0f;
    int               shotNum = 0;
    int               spawnsPerShot = 0;
    int               shotSpreadPolicy = 0;
    int               shotSpreadAxis = 0;
    float             shotSpreadAngleMin = 0.0f;
    float             shotSpreadAngleMax = 0.0f;
    bool              shotSpreadPingPong = false;
    bool              shotBulletRotPP = false;
    MathLib::ZVector3 spawnOffset;
    std::string       shotSound;
    std::string       volleySound;
    // The object whose spawn manager made this emitter; empty for one placed
    // in a scene.
    GameObjectHolder  spawnOwner;
    CommonShipSys*    shipSys = nullptr;
    MathLib::ZVector3 volleyBaseDir;
    MathLib::ZVector3 volleyBaseUp;
    int               rotSign = 1;
    float             shotTimer = 0.0f;
    int               shotCount = 0;

private:
    void              Reflect();
    void              RefreshShipSys();
    void              CheckDeath();
    bool              OutsideScreen();
    void              FireShot(Transform& transform);
    void              EndVolley();
    void              AimSpawn(GameObjectHolder spawn, const Transform& transform, int index);

    unsigned long long shipSysLayout = 0;
    MissingReports     missing;
};

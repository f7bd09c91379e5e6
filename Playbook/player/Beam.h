#pragma once

#include "infrastructure/Missing.h"
#include "infrastructure/ZEnum.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <random>
#include <string>
#include <vector>

class CamTransit;
class FlatController;
class HitPointIndicator;
class PlayerUI;
class Transform;

// The charge beam of the top-down sections: held, the special-fire button
// spends a charge and fires a shot, a glow that charges for 0.3 s and then
// a beam that follows the ship for "fireDuration" seconds. Every damage tick
// hurts the enemies, boss parts and bullets whose screen point lies in a band
// around the ship's row (its column with "Up"), ahead of the ship.
class Beam : public Monobehaviour
{
public:
    Beam();
    // The copy's variables are its own; it keeps the same partner handles.
    Beam(const Beam& other);

    Component*                    GetClass() override;
    Component*                    Clone() override;
                                  ~Beam() override;

    void                          Start() override;
    void                          Update() override;

    ZEnum<void>                   Fire();
    ZEnum<void>                   FireShot();

    // Strictly inside (low, high) across the band and more than 0.05 ahead
    // of the ship's point along it; an empty target never is.
    static bool                   IsInBeam(GameObjectHolder target, float low, float high,
                                           const MathLib::ZVector3* playerPoint, bool up);

    float                         length = 20.0f;
    float                         chargeTime = 0.0f;
    float                         cooldown = 0.0f;
    float                         fireDuration = 0.0f;
    float                         dmgTick = 0.0f;
    std::string                   lazerPrefab = "LazerBeam";
    std::string                   chargePrefab = "BeamPart";
    float                         damage = 20.0f;
    bool                          Up = false;

    bool                          fireHeld = false;
    // The Beam's, not a shot's: time left from one shot counts towards the
    // first tick of the next.
    float                         tickElapsed = 0.0f;
    int                           padPort = 0;
    // Partners by handle, their components looked up on use: any of them may
    // go mid-scene (a boss controller dies with its boss).
    GameObjectHolder              player;
    GameObjectHolder              camera;
    GameObjectHolder              ui;
    GameObjectHolder              mgr;
    std::vector<GameObjectHolder> minionControllers;
    MathLib::ZVector3             forward;
    std::string                   hitEffectPrefab = "enemHitPart2";
    std::vector<GameObjectHolder> clawTargets;

private:
    void                          Reflect();
    Transform*                    PlayerTransform() const;
    FlatController*               PlayerFlat() const;
    CamTransit*                   Rig() const;
    PlayerUI*                     Hud() const;
    HitPointIndicator*            Indicator() const;
    void                          FindMinionControllers();
    void                          FindClaws();
    bool                          CanFire() const;
    // The player's Z axis row; false without the player.
    bool                          RefreshForward();
    void                          Follow(GameObjectHolder body, GameObjectHolder glow, GameObjectHolder overlay,
                                         std::mt19937& generator);
    void                          DamageTick(GameObjectHolder body);
    void                          HitEnemies(float low, float high, const MathLib::ZVector3& point);
    void                          HitBullets(float low, float high, const MathLib::ZVector3& point);
    void                          HitBoss(GameObjectHolder body);
    void                          HitClaws(float low, float high, const MathLib::ZVector3& point);
    void                          HitEffect(const MathLib::ZVector3& at, bool large);

    MissingReports                missing;
};

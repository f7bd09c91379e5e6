#pragma once

#include "infrastructure/Missing.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <random>
#include <string>

class Transform;

// What the top-down and arc-stage minions share: the radial burst and its
// shots, and the partners both look up on use, each missing one reported
// once under the minion's class name.
class BurstMinion : public Monobehaviour
{
public:
    BurstMinion(const char* behaviour, const char* shotPrefab);
    BurstMinion(const BurstMinion& other) = default;

    // "m_burst_amount" shots along aim, a unit vector, each at the inner or
    // outer speed plus an offset in the quarter disc x, y >= 0 of
    // "m_burst_radius"; a radius of 0 or less gives none. "Explosion_4"
    // sounds also for no shot.
    void              FireBurst(MathLib::ZVector3 aim);

    float             m_burst_proj_size = 1.0f;
    float             m_burst_speed1 = 2.0f;
    float             m_burst_speed2 = 2.0f;
    int               m_burst_amount = 4;
    float             m_burst_radius = 3.0f;
    // Taken at Start.
    float             radiusSquared = 0.0f;
    // By handle, looked up on use: any of them may go while the minion lives.
    GameObjectHolder  player;
    GameObjectHolder  camera;
    GameObjectHolder  mgr;

protected:
    // The object tagged "Player"'s, null when it is gone.
    Transform*        PlayerTransform();
    // The "MainCamera" rig in transit; without the rig, never.
    bool              CameraInTransit();
    // One shot of prefab from origin at velocity, its scale and trail width
    // times "m_burst_proj_size"; an empty handle when it does not
    // instantiate. LaunchShot also has the indicator on mgr watch it.
    GameObjectHolder  PlaceShot(const std::string& prefab, const MathLib::ZVector3& origin,
                                const MathLib::ZVector3& velocity);
    void              LaunchShot(const std::string& prefab, const MathLib::ZVector3& origin,
                                 const MathLib::ZVector3& velocity);
    // The prefab's instance placed at position.
    void              SpawnEffect(const std::string& prefab, const MathLib::ZVector3& position);

    const char*       behaviour = "";
    const char*       shotPrefab = "";
    MissingReports    missing;
};

// lowest + u * (highest - lowest), u uniform in [0, 1): also for reversed
// bounds, which the standard distributions leave undefined.
float             UniformDraw(std::mt19937& generator, float lowest, float highest);

// The world point under a screen point (normalised device coordinates) at
// depth ahead of the current camera.
MathLib::ZVector3 ScreenPoint(float x, float y, float depth);

// The stage music's final track, when "SoundObjectS2" carries its music.
void              PlayStageFinalTrack();

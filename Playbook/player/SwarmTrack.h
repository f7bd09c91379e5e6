#pragma once

#include "infrastructure/Missing.h"
#include "infrastructure/ZEnum.h"
#include "math/Vector2.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <vector>

class CamAxis;
class CamTransit;
class PlayerUI;
class Transform;

// The special weapon of the arc mode. Spawners hand it their enemies; it
// follows each one on the screen. A right click (or "y" held on a pad)
// spends a beam charge and sends "swarmPerTgt" micro-missiles "bob" at every
// enemy within "maxRadius" of the ship on the screen: they burst out
// backwards in a cone, each with a trail, and home in once armed.
class SwarmTrack : public Monobehaviour
{
public:
    struct TrackedTarget
    {
        GameObjectHolder  target;
        MathLib::ZVector2 screenPosition;
    };

    SwarmTrack();
    // The copy's variables are its own; it borrows the same partners and
    // lists the same targets.
    SwarmTrack(const SwarmTrack& other);

    Component*                 GetClass() override;
    Component*                 Clone() override;
                               ~SwarmTrack() override;

    void                       Start() override;
    void                       Update() override;
    ZEnum<void>                TrackTargets();
    ZEnum<void>                VolleyLoop();
    ZEnum<void>                LaunchSwarm(GameObjectHolder target);
    ZEnum<void>                TrailFollow(GameObjectHolder missile);

    float                      maxRadius = 1.0f;
    float                      incrementMult = 1.0f;
    float                      maxTargets = 3.0f;
    float                      damage = 30.0f;
    int                        swarmPerTgt = 1;
    bool                       fireValue = true;
    bool                       fireDown = false;
    float                      currentRadius = 0.0f;
    int                        padPort = 0;
    // Appended to by the spawners; emptied into trackedTargets every frame.
    std::vector<GameObjectHolder> targetList;
    std::vector<TrackedTarget> trackedTargets;
    GameObject*                player = nullptr;
    Transform*                 playerTransform = nullptr;
    CamTransit*                camTransit = nullptr;
    CamAxis*                   camAxis = nullptr;
    PlayerUI*                  playerUI = nullptr;

private:
    void                       Reflect();
    // The partners' components again through their handles; false while
    // any is missing.
    bool                       RefreshPartners();
    void                       LaunchMissile(GameObjectHolder& sensorOut, double coneDegrees, double bearingDegrees);

    GameObjectHolder           uiHandle;
    GameObjectHolder           camAxisHandle;
    GameObjectHolder           playerHandle;
    GameObjectHolder           cameraHandle;
    MissingReports             missing;
};

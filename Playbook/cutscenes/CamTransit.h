#pragma once

#include "infrastructure/CamTransitConfig.h"
#include "infrastructure/Missing.h"
#include "infrastructure/ZEnum.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

class AnimationComponent;
class CamAxis;
class FlatController;
class Transform;

// The camera rig on "MainCamera": flies the camera (and in the arc and
// top-down modes the ship) into a mode, 1 arc, 2 track or 3 top-down, then
// hands the camera to the mode's behaviour and the ship back to its
// controller. The ship controllers, weapons and scripts read mode,
// inTransit and up.
class CamTransit : public Monobehaviour
{
public:
    CamTransit() = default;
    CamTransit(const CamTransit& other) = default;

    Component*          GetClass() override;
    Component*          Clone() override;
                        ~CamTransit() override;

    void                Start() override;
    void                Update() override;

    // Asks for a move into newMode (side: 1 the ship's -x, 2 its +x, 3 world
    // up, for the top-down mode; topDown: the move ends in the top-down
    // view). Dropped, changing nothing, while a transit runs, and with one
    // message when an arc has no focus or a track no point.
    void                StartTransit(int newMode, int newSide, CamTransitConfig settings, bool topDown);
    void                BeginTransit(CamTransitConfig settings);
    void                UpdateTransit();
    ZEnum<void>         TransitParticleRoutine();

    bool                topDown = false;
    bool                topDownChanged = false;
    // The second value of the last request.
    int                 side = 0;
    int                 mode = 0;
    GameObjectHolder    camAxisObject;
    CamAxis*            camAxis = nullptr;
    GameObjectHolder    cameraObject;
    Transform*          cameraTransform = nullptr;
    GameObjectHolder    playerObject;
    Transform*          playerTransform = nullptr;
    FlatController*     flatController = nullptr;
    GameObjectHolder    topObject;
    AnimationComponent* topAnim = nullptr;
    GameObjectHolder    bottomObject;
    AnimationComponent* bottomAnim = nullptr;
    MathLib::ZVector3   playerStart;
    MathLib::ZVector3   playerTarget;
    bool                inTransit = false;
    bool                shipAnimStarted = false;
    // Radians; the eased share of the way is sin(phase) squared.
    float               phase = 0.0f;
    bool                stepping = false;
    MathLib::ZVector3   cameraStart;
    MathLib::ZVector3   destination;
    MathLib::ZVector3   lookStart;
    MathLib::ZVector3   lookEnd;
    MathLib::ZVector3   look;
    MathLib::ZVector3   up;
    MathLib::ZVector3   axisZ;
    MathLib::ZVector3   axisX;
    MathLib::ZVector3   axisY;
    CamTransitConfig    config;
    bool                initialised = false;
    bool                arrived = false;
    // The camera's height over the ship while it rises out of the top-down view.
    float               riseHeight = 0.0f;

private:
    void                FindPartners();
    // The component pointers again from the handles once the stores have
    // changed: a partner gone leaves null, never a stale pointer.
    void                RefreshPartners();
    bool                RequestIsUsable(int newMode, const CamTransitConfig& settings) const;
    void                MoveCameraAndShip(float s);
    void                AnimateShip();
    void                Arrive();
    void                HandOverArc();
    void                HandOverTrack();
    void                ReleaseShip(int arrivedMode);
    MathLib::ZVector3   CameraPosition() const;
    MathLib::ZVector3   ShipPosition() const;
    void                PlaceCamera(const MathLib::ZVector3& position);
    void                PlaceShip(const MathLib::ZVector3& position);
    void                LookCamera(const MathLib::ZVector3& direction, const MathLib::ZVector3& upVector);

    unsigned long long  partnersSeenAt = 0;
    MissingReports      missing;
};

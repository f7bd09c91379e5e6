#pragma once

#include "infrastructure/Missing.h"
#include "infrastructure/ZEnum.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <vector>

class AnimationComponent;
class BoxCollider;
class CamAxis;
class CamTransit;
class ParticleEmitterComponent;
class Rigidbody;
class Transform;

// Moves the player ship in the arc and top-down sections, where the camera
// rig sets the view: the ship is a point in normalised screen coordinates
// on a plane "depth" ahead of the camera. WASD or the left stick move the
// point within the scene's bounds ("shift" or the left trigger slowly); the
// rig's transits hold the ship still and set its collider and bounds for
// the mode they fly to. A coroutine on "MainCamera" banks the ship's two
// animated halves in the arc mode.
class FlatController : public Monobehaviour
{
public:
    FlatController();
    // The copy's variables are its own; it borrows the same partners.
    FlatController(const FlatController& other);

    Component*                     GetClass() override;
    Component*                     Clone() override;
                                   ~FlatController() override;

    void                           Start() override;
    void                           Update() override;
    ZEnum<void>                    AnimateBanking();

    MathLib::ZVector3              startPoint;
    MathLib::ZVector3              nextPoint;
    MathLib::ZVector3              currentPoint;
    float                          depth = 0.0f;
    int                            portNum = 0;
    float                          speed = 0.0f;
    float                          lerpStr = 0.0f;
    float                          maxspeed = 0.0f;
    float                          focusSpeed = 0.1f;
    MathLib::ZVector3              bounds;
    // Aim: the cursor over the view, -1..1 with y up, or the right stick.
    float                          x_input = 0.0f;
    float                          y_input = 0.0f;
    // The left stick.
    float                          forward_input = 0.0f;
    float                          right_input = 0.0f;
    MathLib::ZVector3              right;
    MathLib::ZVector3              up;

    GameObject*                    camAxisObject = nullptr;
    CamAxis*                       camAxis = nullptr;
    CamTransit*                    camTransit = nullptr;
    GameObject*                    cameraObject = nullptr;
    Transform*                     cameraTransform = nullptr;
    GameObject*                    playerObject = nullptr;
    Transform*                     playerTransform = nullptr;
    Rigidbody*                     playerBody = nullptr;
    BoxCollider*                   playerBox = nullptr;
    float                          boundsMinX = -0.9f;
    float                          boundsMaxX = 0.9f;
    float                          boundsMinY = -0.9f;
    float                          boundsMaxY = 0.9f;
    // The rig is flying to a mode: set at Start, cleared on its arrival.
    bool                           inTransit = false;
    // Set by others to hold the ship where it is.
    bool                           frozen = false;
    bool                           focusMode = false;
    std::vector<ParticleEmitterComponent*> thrusterEmitters;
    MathLib::ZVector3              cameraForward;
    MathLib::ZVector3              camUp;
    float                          aspect = 0.0f;
    // Written by the rig on arrival: 2 arc, 1 top-down.
    int                            arrivedMode = 0;
    // The movement of the frame, x right and y up, normalised.
    MathLib::ZVector3              moveDir;
    int                            animState = 0;
    bool                           idlePlaying = false;
    AnimationComponent*            topAnim = nullptr;
    AnimationComponent*            bottomAnim = nullptr;

private:
    void                           Reflect();
    void                           FindPartners();
    // The component pointers again from the partners' handles once the
    // stores have changed: a partner gone leaves null, never a stale pointer.
    void                           RefreshPartners();
    void                           ReadInput();
    void                           CopyCameraVectors();
    void                           MoveInPlane();
    void                           ReadMoveDirection(float distance);
    void                           PrepareForMode();
    void                           PointThrusters();

    GameObjectHolder               camAxisHandle;
    GameObjectHolder               cameraHandle;
    GameObjectHolder               playerHandle;
    GameObjectHolder               topHandle;
    GameObjectHolder               bottomHandle;
    std::vector<GameObjectHolder>  thrusterHandles;
    unsigned long long             partnersSeenAt = 0;
    MissingReports                 missing;
};

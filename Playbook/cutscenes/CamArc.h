#pragma once

#include "infrastructure/Missing.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

class CamAxis;
class Transform;

// The arc mode: the camera orbits the focus on a horizontal arc of "length"
// degrees about its arrival point, pushed round while the player holds the
// ship beyond "triggerTreshold" of the screen's edge and steers that way (A
// and D, or the left stick). Held until the rig's transit arrives and fills
// it in; still for startDelay seconds after that.
class CamArc : public Monobehaviour
{
public:
    CamArc();
    // The copy's variables are its own; it borrows the same partners.
    CamArc(const CamArc& other);

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~CamArc() override;

    void              Start() override;
    void              Update() override;
    void              UpdateArc();

    // offset turned by degrees about axis.
    static MathLib::ZVector3 RotatedAbout(const MathLib::ZVector3& offset, const MathLib::ZVector3& axis,
                                          float degrees);

    float             length = 0.0f;
    float             currentLength = 0.0f;
    float             trackDepth = 0.0f;
    float             triggerTreshold = 0.0f;
    float             speed = 0.0f;
    MathLib::ZVector2 viewportLoc;
    MathLib::ZVector3 shipPos;
    MathLib::ZVector3 startPos;
    MathLib::ZVector3 currentPos;
    MathLib::ZVector3 nextPos;
    float             trackStr = 0.0f;

    MathLib::ZVector3 arcOffset;
    int               portNum = 0;
    GameObjectHolder  camAxisObject;
    CamAxis*          camAxis = nullptr;
    GameObjectHolder  focusObject;
    Transform*        focusTransform = nullptr;
    GameObjectHolder  cameraObject;
    Transform*        cameraTransform = nullptr;
    GameObjectHolder  playerObject;
    Transform*        playerTransform = nullptr;
    MathLib::ZVector3 focusY;
    MathLib::ZVector3 focusZ;
    MathLib::ZVector3 focusX;
    float             rightStickX = 0.0f;
    float             rightStickY = 0.0f;
    float             leftStickX = 0.0f;
    float             leftStickY = 0.0f;
    bool              hold = false;
    // The arc's two ends.
    MathLib::ZVector3 minArcPos;
    MathLib::ZVector3 maxArcPos;
    float             startDelay = 0.5f;
    float             delayTimer = 0.0f;
    MathLib::ZVector3 lookOffset;
    MathLib::ZVector2 screenPos;
    float             screenScale = 2.0f;

private:
    void              Reflect();
    void              RefreshPartners();
    // +1 pushing right, -1 left, 0 inside the band or not steering outward.
    int               PushDirection() const;

    unsigned long long partnersSeenAt = 0;
    MissingReports    missing;
};

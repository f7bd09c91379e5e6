#pragma once

#include "infrastructure/Missing.h"
#include "math/Vector2.h"
#include "runtime/Monobehaviour.h"

class GameObject;

// Flies the player in the free-flight sections, where the ship is the
// camera: "MainCamera" carries the Rigidbody that the thrust pushes and
// turns with the steering, and the model "Fighter" in front of it rolls,
// pitches, sways and slides with the input. The mouse, or the first pad,
// steers; "w", "shift", "s", "a", "d" (or the triggers, "a" and the right
// stick) set the thrust. Partners are looked up by name every frame.
class PlayerController : public Monobehaviour
{
public:
    PlayerController();
    PlayerController(const PlayerController& other) = default;

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~PlayerController() override;

    // The cursor to the middle of the view, hidden.
    void              Start() override;
    void              Update() override;

    // Set by cutscenes: only the cursor key is handled meanwhile.
    bool              controlsFrozen = false;
    // The thrust of the frame: 0.05 idle, 0.15 forward, 0.45 boost, 5.0 the
    // editor's boost, -0.1 reverse.
    float             speed = 0.0f;
    float             idleSpeed = 0.0f;
    // 0.5 right, -0.5 left, 0 without strafing.
    float             strafeDir = 0.0f;
    MathLib::ZVector2 steer;
    int               padPort = 0;
    bool              flightSoundOn = false;
    bool              rumbleLatched = false;
    float             rumbleTimer = 0.0f;
    MathLib::ZVector2 padSteer;
    float             padSteerRate = 1.0f;
    bool              cursorShown = false;

private:
    void              ReadSteering();
    void              SteerShip();
    void              ReadThrottle();
    void              ReadKeyboardThrottle(GameObject* fighter);
    void              ReadPadThrottle(GameObject* fighter);
    void              StrafeModel(GameObject* fighter, float side);
    void              Strafe(float direction);
    void              Thrust();
    void              PlaceModel();
    void              ShowSpeedLines();
    void              UpdateFlightSounds();
    GameObject*       Partner(const char* name);

    MissingReports    missing;
};

#pragma once

#include "infrastructure/Missing.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

class RangeCol;
class Rigidbody;
class Transform;

// A micro-missile of the gun and the swarm. Tracking, it flies straight
// until its range trigger (the first child) takes a target, then steers at
// it and explodes within "detRange"; without tracking it explodes on
// touching an enemy. In swarm mode it re-aims at its target ten times a
// second with a slight jitter.
class MicroTrack : public Monobehaviour
{
public:
    MicroTrack();
    // The copy's variables are its own; it refers to the same sensor.
    MicroTrack(const MicroTrack& other);

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~MicroTrack() override;

    void              Start() override;
    void              Update() override;
    void              OnCollisionEnter(Collision collision) override;

    // D turned by tilt degrees about (D x up) x D, then by spin degrees about
    // D; both axes taken at unit length. With D straight up or down (no
    // tilt axis) only the spin applies.
    static MathLib::ZVector3 Jittered(const MathLib::ZVector3& toTarget, float tilt, float spin);

    bool              tracking = true;
    float             lifetime = 3.0f;
    float             RotlerpStr = 0.2f;
    float             TracklerpStr = 0.2f;
    float             detRange = 0.1f;
    MathLib::ZVector3 direction;
    float             speed = 0.0f;
    float             damage = 10.0f;
    bool              swarmMode = false;
    bool              heavyShot = false;
    float             age = 0.0f;
    float             retargetTimer = 0.0f;
    Rigidbody*        body = nullptr;
    Transform*        ownTransform = nullptr;
    GameObjectHolder  sensorHandle;
    RangeCol*         sensor = nullptr;

private:
    void              Reflect();
    // The sensor through its handle: null once the child is gone.
    RangeCol*         LiveSensor();
    void              Home(GameObject& target, RangeCol& latchedSensor);
    void              SteerAt(const MathLib::ZVector3& toTarget);
    void              Strike(GameObject& struck, float hitDamage);
    void              HitEffects();

    MissingReports    missing;
};

#pragma once

#include "infrastructure/Missing.h"
#include "math/Vector3.h"
#include "runtime/Monobehaviour.h"

// A laser bolt: flies straight from its barrel, facing its flight, and goes
// after "lifetime" seconds, beyond its range or on an enemy. The barrel
// dealt the damage when it fired; the bolt only shows it.
class LazerProjectile : public Monobehaviour
{
public:
    LazerProjectile();
    // The copy's variables are its own.
    LazerProjectile(const LazerProjectile& other);

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~LazerProjectile() override;

    void              Start() override;
    void              Update() override;
    // An enemy on either side of the contact stops the bolt.
    void              OnCollisionEnter(Collision collision) override;

    float             delayDeath = 0.0f;
    float             lifetime = 0.0f;
    MathLib::ZVector3 direction;
    float             speed = 0.0f;
    MathLib::ZVector3 origin;
    float             maxRange = 0.0f;
    float             age = 0.0f;

private:
    void              Reflect();

    MissingReports    missing;
};

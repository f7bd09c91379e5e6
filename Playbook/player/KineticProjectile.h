#pragma once

#include "infrastructure/Missing.h"
#include "math/Vector3.h"
#include "runtime/Monobehaviour.h"

// A kinetic bullet: flies straight at the speed its barrel gave it, lives
// "lifetime" seconds and damages an enemy it strikes.
class KineticProjectile : public Monobehaviour
{
public:
    KineticProjectile();
    // The copy's variables are its own.
    KineticProjectile(const KineticProjectile& other);

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~KineticProjectile() override;

    void              Start() override;
    void              Update() override;
    // Only an enemy as the contact's first collider counts.
    void              OnCollisionEnter(Collision collision) override;

    MathLib::ZVector3 direction;
    float             damage = 0.0f;
    float             lifetime = 0.0f;
    float             speed = 0.0f;
    float             age = 0.0f;

private:
    void              Reflect();

    MissingReports    missing;
};

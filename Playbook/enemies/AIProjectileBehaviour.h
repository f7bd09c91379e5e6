#pragma once

#include "math/Vector3.h"
#include "runtime/Monobehaviour.h"

// The enemy laser bolt. Its shooter gives the Rigidbody its velocity and sets
// faceDir right after instantiating it; the bolt keeps facing that way, hurts
// the player it touches and goes after its lifetime.
class AIProjectileBehaviour : public Monobehaviour
{
public:
    AIProjectileBehaviour();
    // The copy's variables are its own.
    AIProjectileBehaviour(const AIProjectileBehaviour& other);

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~AIProjectileBehaviour() override;

    // Ages the bolt and faces it along faceDir.
    void              Update() override;
    // The player on either side of the contact takes "damage"; the bolt goes.
    void              OnCollisionEnter(Collision collision) override;

    float             despawnTime = 6.0f;
    // Stored and copied only.
    float             damageRange = 1.0f;
    float             damage = 5.0f;
    float             lifeTime = 0.0f;
    MathLib::ZVector3 faceDir = MathLib::ZVector3(1.0f, 0.0f, 0.0f);

private:
    void              Reflect();
};

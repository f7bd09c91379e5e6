#pragma once

#include "math/Vector3.h"
#include "runtime/Monobehaviour.h"

// The enemy laser bolt. Its shooter gives the Rigidbody its velocity and sets
// faceDir right after instantiating it; the bolt keeps facing that way.
class AIProjectileBehaviour : public Monobehaviour
{
public:
    AIProjectileBehaviour() = default;
    AIProjectileBehaviour(const AIProjectileBehaviour& other) = default;

    Component*        GetClass() override;
    Component*        Clone() override;
                      ~AIProjectileBehaviour() override;

    // Faces along faceDir.
    void              Update() override;

    MathLib::ZVector3 faceDir = MathLib::ZVector3(1.0f, 0.0f, 0.0f);
};

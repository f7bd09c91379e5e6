#pragma once

#include "runtime/Component.h"

#include "math/Matrix4.h"
#include "math/Vector3.h"
#include "physics/OwnerComponents.h"

class Rigidbody;
class Transform;

// Base of the colliders. A collider joins the physics lists itself and must
// leave them before it is freed, which its destructor does.
class Collider : public Component
{
public:
    Collider() = default;
    Collider(const Collider& other) = default;

    Component*        GetClass() override;
    Component*        Clone() override;
    void              AddToImGUIPlusPlus() override;
                      ~Collider() override;

    // Joins the player-only list when OnlyPlayer is set, else the collider
    // list, unless it is listed already.
    virtual void      AddToPhysics();
    // Leaves both lists and takes this step's records of it along; absence
    // is no error.
    virtual void      RemoveFromPhysics();
    // Rebuilds the world shape from the owner's Transform.
    virtual void      Update();

    // The owner's components, looked up again only after a store change.
    Transform*        OwnerTransform();
    Rigidbody*        OwnerBody();

    bool              enabled = true;
    bool              isTrigger = false;
    bool              colliding = false;
    bool              toDraw = true;
    bool              OnlyPlayer = false;
    int               colliderType = -1;
    Transform*        transform = nullptr;
    MathLib::ZVector3 offsetC;
    MathLib::ZMatrix4 worldMatrix;
    bool              mApplyToParent = false;

private:
    OwnerComponents   ownerComponents;
};

/*
 * Gives an object a body and a sphere collider, returning null when the collider cannot be made.
 */
#include "tests/ContactSphere.h"

#include "physics/SphereCollider.h"
#include "runtime/FactoryInterface.h"

SphereCollider* AddContactSphere(GameObject* const object, const float radius)
{
    GetFactory()->AddComponent(object, "Rigidbody", false);
    SphereCollider* const sphere =
        dynamic_cast<SphereCollider*>(GetFactory()->AddComponent(object, "SphereCollider", false));
    if (sphere != nullptr)
    {
        // Set before Init, so Init runs with the requested radius.
        sphere->m_sphere.mRadius = radius;
        sphere->Init();
    }
    return sphere;
}

#pragma once

#include "physics/Collider.h"
#include "physics/Shapes.h"

// A sphere collider. Its world centre follows the owner at every physics
// refresh; the radius is used as authored.
class SphereCollider : public Collider
{
public:
    SphereCollider();
    // Of no kind until Init, and without variables.
    SphereCollider(const MathLib::ZVector3& centre, float sphereRadius);
    SphereCollider(const SphereCollider& other) = default;

    Component*        GetClass() override;
    Component*        Clone() override;
    // Takes the owner's Transform and joins physics.
    void              Init() override;
                      ~SphereCollider() override;
    // The centre follows the owner, offsetC turned and scaled with it; the
    // Transform's box becomes the cube around the sphere.
    void              Update() override;

    // The local sphere: nothing reads it.
    MathLib::ZVector3 center;
    float             radius = 0.0f;
    Sphere            m_sphere;
    // Spheres keep their own offset under the key "offsetC".
    MathLib::ZVector3 offsetC;
};

#pragma once

#include "math/Vector3.h"

#include <vector>

class Collider;
class Rigidbody;
class Transform;

class Contact
{
public:
    MathLib::ZVector3 point;
    MathLib::ZVector3 normal;
    // Positive when the shapes overlap.
    float             depth = 0.0f;
};

// One touching pair of one physics step, handed to behaviours by value.
class Collision
{
public:
    Collider*            colliderA = nullptr;
    Collider*            colliderB = nullptr;
    Rigidbody*           bodyA = nullptr;
    Rigidbody*           bodyB = nullptr;
    Transform*           transformA = nullptr;
    Transform*           transformB = nullptr;
    std::vector<Contact> contacts;
    // 10 box-box, 11 box-sphere, 12 sphere-sphere, 16 the empty record.
    int                  type = 16;
    float                timeOfImpact = 0.0f;
};

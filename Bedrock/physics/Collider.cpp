/*
 * Links a collider to the PhysicsSystem singleton, which receives its bare pointer, and to its
 * owner's components.
 */
#include "physics/Collider.h"

#include "physics/PhysicsSystem.h"

Component* Collider::GetClass()
{
    return new Collider();
}

Component* Collider::Clone()
{
    return new Collider(*this);
}

void Collider::AddToImGUIPlusPlus()
{
}

Collider::~Collider()
{
    // Runs for every derived collider too, so none has to leave physics in its own destructor.
    RemoveFromPhysics();
}

void Collider::AddToPhysics()
{
    PhysicsSystem::GetInstance().Join(this);
}

void Collider::RemoveFromPhysics()
{
    PhysicsSystem::GetInstance().Leave(this);
}

void Collider::Update()
{
}

Transform* Collider::OwnerTransform()
{
    return ownerComponents.GetTransform(owner);
}

Rigidbody* Collider::OwnerBody()
{
    return ownerComponents.GetBody(owner);
}

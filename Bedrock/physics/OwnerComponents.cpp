/*
 * Serves an owner's Transform and Rigidbody from a cache; both getters pass through Refresh, which
 * replaces the two pointers together, so they belong to the same lookup.
 */
#include "physics/OwnerComponents.h"

#include "physics/Rigidbody.h"
#include "runtime/ComponentOf.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

Transform* OwnerComponents::GetTransform(GameObject* owner)
{
    Refresh(owner);
    return transform;
}

Rigidbody* OwnerComponents::GetBody(GameObject* owner)
{
    Refresh(owner);
    return body;
}

void OwnerComponents::Refresh(GameObject* owner)
{
    // A null result is kept like any other.
    if (generation == Interface::storeGeneration && lookedUpFor == owner)
    {
        return;
    }
    transform = ComponentOf<Transform>(owner);
    body = ComponentOf<Rigidbody>(owner);
    generation = Interface::storeGeneration;
    lookedUpFor = owner;
}

#pragma once

#include "physics/Collider.h"
#include "physics/PhysicsSystem.h"

#include <algorithm>
#include <vector>

// Whether physics lists the component in either of its collider lists.
inline bool InPhysics(const Component* component)
{
    const PhysicsSystem& physics = PhysicsSystem::GetInstance();
    for (const std::vector<Collider*>* const list : { &physics.colliderList, &physics.playerOnlyList })
    {
        if (std::find(list->begin(), list->end(), component) != list->end())
        {
            return true;
        }
    }
    return false;
}

#include "physics/PhysicsSystem.h"

PhysicsSystem& PhysicsSystem::GetInstance()
{
    static PhysicsSystem instance;
    return instance;
}

PhysicsSystem::PhysicsSystem()
{
    colliderList.reserve(50);
    playerOnlyList.reserve(50);
}

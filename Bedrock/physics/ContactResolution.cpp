#include "physics/PhysicsSystem.h"

// The solid pairs of a step are pushed apart and exchange velocity here; until
// the resolvers arrive, a pair only gets its bodies marked as collided.

void PhysicsSystem::ResolveBoxBox(Collision&, float)
{
}

void PhysicsSystem::ResolveBoxSphere(Collision&)
{
}

void PhysicsSystem::ResolveSphereSphere(Collision&, float)
{
}

#include "physics/PhysicsSystem.h"

bool debugDrawOn = false;

// The collider and frustum lines come with the debug shapes.
void PhysicsSystem::DebugDraw()
{
}

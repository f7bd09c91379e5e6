#pragma once

#include <vector>

class Collider;

// The physics service. Colliders put themselves into its lists and take
// themselves out; it never owns them.
class PhysicsSystem
{
public:
    static PhysicsSystem& GetInstance();

    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    std::vector<Collider*> colliderList;
    // Colliders tested only against the player's box.
    std::vector<Collider*> playerOnlyList;

private:
    PhysicsSystem();
};

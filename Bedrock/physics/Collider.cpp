#include "physics/Collider.h"

#include "physics/PhysicsSystem.h"

#include <algorithm>
#include <vector>

namespace
{

void EraseFirst(std::vector<Collider*>& list, const Collider* collider)
{
    const std::vector<Collider*>::iterator found = std::find(list.begin(), list.end(), collider);
    if (found != list.end())
    {
        list.erase(found);
    }
}

} // namespace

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
    RemoveFromPhysics();
}

void Collider::AddToPhysics()
{
    PhysicsSystem& physics = PhysicsSystem::GetInstance();
    if (OnlyPlayer)
    {
        physics.playerOnlyList.push_back(this);
    }
    else
    {
        physics.colliderList.push_back(this);
    }
}

// Both lists, whatever OnlyPlayer says now: the flag may have changed since
// the collider joined, and a freed collider must be in neither.
void Collider::RemoveFromPhysics()
{
    PhysicsSystem& physics = PhysicsSystem::GetInstance();
    EraseFirst(physics.playerOnlyList, this);
    EraseFirst(physics.colliderList, this);
}

void Collider::Update()
{
}

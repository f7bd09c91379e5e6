#include "physics/Collider.h"

#include "physics/PhysicsSystem.h"

#include <algorithm>
#include <vector>

namespace
{

bool Contains(const std::vector<Collider*>& list, const Collider* collider)
{
    return std::find(list.begin(), list.end(), collider) != list.end();
}

void EraseAll(std::vector<Collider*>& list, const Collider* collider)
{
    list.erase(std::remove(list.begin(), list.end(), collider), list.end());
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

// A collider joins once: a kept object's Init after a scene load, or a Stop
// re-adding the restored scene, would otherwise leave a second entry behind
// when the collider is freed.
void Collider::AddToPhysics()
{
    PhysicsSystem& physics = PhysicsSystem::GetInstance();
    if (Contains(physics.playerOnlyList, this) || Contains(physics.colliderList, this))
    {
        return;
    }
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
    EraseAll(physics.playerOnlyList, this);
    EraseAll(physics.colliderList, this);
}

void Collider::Update()
{
}

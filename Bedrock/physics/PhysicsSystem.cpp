/*
 * Runs the physics step and keeps the collider lists and collision records usable while behaviours
 * add and remove components in the middle of it. Update detects, resolves the records, integrates
 * the bodies and draws, in that order, each stage reading what the one before left behind. The
 * records live in a vector in the order they were added, with a hash set of their collider pairs
 * beside it for quick lookup. Two counters, the store generation and the number of colliders that
 * left, tell Tell when a record has to be checked again before the next behaviour hears of it.
 */
#include "physics/PhysicsSystem.h"

#include "physics/BoxCollider.h"
#include "physics/ColliderOctree.h"
#include "physics/DebugShape.h"
#include "physics/Rigidbody.h"
#include "runtime/ComponentOf.h"
#include "runtime/Factory.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Monobehaviour.h"
#include "runtime/Transform.h"

#include <algorithm>
#include <functional>
#include <string>

namespace
{

bool Listed(const std::vector<Collider*>& list, const Collider* collider)
{
    return std::find(list.begin(), list.end(), collider) != list.end();
}

// With keepSlots the entry becomes null and the list keeps its length, so positions held by a
// running detection still name the same colliders. Otherwise the list closes up. A collider that
// is not listed changes nothing.
void Unlist(std::vector<Collider*>& list, const Collider* collider, bool keepSlots)
{
    if (keepSlots)
    {
        // The cast only gives both values the list's element type; the collider is compared by
        // address and not modified.
        std::replace(list.begin(), list.end(), const_cast<Collider*>(collider), static_cast<Collider*>(nullptr));
        return;
    }
    list.erase(std::remove(list.begin(), list.end(), collider), list.end());
}

// Parent links never form a loop; the bound only keeps a broken store from
// hanging the step.
const int cLongestAncestry = 100000;
const unsigned cOctreeCapacity = 8;

} // namespace

// A null object gives null, and a parentID of -1 ends the climb. When the parent's id finds no
// object, the last object reached counts as the root.
GameObject* PhysicsSystem::RootOf(GameObject* object)
{
    for (int hops = 0; object != nullptr && object->parentID != -1 && hops < cLongestAncestry; ++hops)
    {
        GameObject* const parent = GetFactory()->GetGameObjectByID(object->parentID);
        if (parent == nullptr)
        {
            break;
        }
        object = parent;
    }
    return object;
}

PhysicsSystem& PhysicsSystem::GetInstance()
{
    static PhysicsSystem instance;
    return instance;
}

// The shape list is made first, so it outlives the system at exit.
PhysicsSystem::PhysicsSystem()
{
    DebugShapeList::GetInstance();
    // Capacity only: the lists start empty and may grow past 50.
    colliderList.reserve(50);
    playerOnlyList.reserve(50);
}

// The colliders belong to their objects and are not touched.
PhysicsSystem::~PhysicsSystem()
{
    DebugShapeList::GetInstance().Clear();
    delete octree;
    octree = nullptr;
}

// The two addresses are mixed unevenly, since a key is an ordered pair: (a, b) and (b, a) are
// different keys. Recorded therefore looks up both.
std::size_t PhysicsSystem::PairKeyHash::operator()(const PairKey& key) const
{
    const std::size_t first = std::hash<const void*>()(key.first);
    return first ^ (std::hash<const void*>()(key.second) + 0x9e3779b97f4a7c15ULL + (first << 6) + (first >> 2));
}

std::vector<Collision>& PhysicsSystem::GetCollisions()
{
    return collisions;
}

void PhysicsSystem::setUpdateBehaviours(bool on)
{
    updateBehaviours = on;
}

void PhysicsSystem::SetInputAndSoundMgr(InputManager* input, SoundManager* sound)
{
    inputManager = input;
    soundManager = sound;
}

void PhysicsSystem::ClearColliders()
{
    if (std::find(colliderList.begin(), colliderList.end(), playerBox) != colliderList.end())
    {
        playerBox = nullptr;
    }
    // Detection walks this list by position, so the slots are emptied and stay until it ends.
    if (detecting)
    {
        std::fill(colliderList.begin(), colliderList.end(), nullptr);
        return;
    }
    colliderList.clear();
}

std::vector<Transform*> PhysicsSystem::GetInFrustum()
{
    return inFrustum;
}

void PhysicsSystem::BuildTrees()
{
    if (octree == nullptr)
    {
        octree = new ColliderOctree(cOctreeCapacity);
    }
    octree->Build(colliderList);
}

void PhysicsSystem::DelTree()
{
    if (octree != nullptr)
    {
        octree->Clear();
    }
}

// Both lists are searched because OnlyPlayer may have changed since an earlier join; looking only
// in the list it names now could put one collider into both. The flag is read once, here, to
// choose the list.
void PhysicsSystem::Join(Collider* collider)
{
    if (Listed(playerOnlyList, collider) || Listed(colliderList, collider))
    {
        return;
    }
    (collider->OnlyPlayer ? playerOnlyList : colliderList).push_back(collider);
}

// Both lists, whatever OnlyPlayer says now: the flag may have changed since
// the collider joined, and a freed collider must be in neither.
void PhysicsSystem::Leave(Collider* collider)
{
    Unlist(playerOnlyList, collider, detecting);
    Unlist(colliderList, collider, detecting);
    if (playerBox == collider)
    {
        playerBox = nullptr;
    }
    // A changed count makes Tell check its record again before it calls another behaviour.
    ++leaves;
    DropRecordsOf(collider);
}

bool PhysicsSystem::Recorded(const Collider* a, const Collider* b)
{
    // Records a caller took out or put in by hand.
    if (recordedPairs.size() != collisions.size())
    {
        // GetCollisions hands out the vector itself, so a difference in size is the sign that it
        // was edited outside; the set is then rebuilt from the records.
        recordedPairs.clear();
        for (const Collision& record : collisions)
        {
            recordedPairs.insert(PairKey(record.colliderA, record.colliderB));
        }
    }
    return recordedPairs.count(PairKey(a, b)) != 0 || recordedPairs.count(PairKey(b, a)) != 0;
}

// Once (a, b) is recorded, adding (b, a) returns an empty record and leaves the vector alone, so a
// pair is resolved once per step. The order of the first record is the one that stays.
Collision PhysicsSystem::AddCollision(const Collision& record)
{
    if (Recorded(record.colliderA, record.colliderB))
    {
        return Collision();
    }
    collisions.push_back(record);
    recordedPairs.insert(PairKey(record.colliderA, record.colliderB));
    return record;
}

// Matches this order of the two colliders only, and takes the pair out of the set as well, so that
// the sizes Recorded compares stay equal.
void PhysicsSystem::DropRecord(const Collider* a, const Collider* b)
{
    const std::vector<Collision>::iterator found =
        std::find_if(collisions.begin(), collisions.end(), [a, b](const Collision& record)
                     { return record.colliderA == a && record.colliderB == b; });
    if (found != collisions.end())
    {
        collisions.erase(found);
        recordedPairs.erase(PairKey(a, b));
    }
}

void PhysicsSystem::DropRecordsOf(const Collider* collider)
{
    const std::vector<Collision>::iterator kept =
        std::remove_if(collisions.begin(), collisions.end(), [collider](const Collision& record)
                       { return record.colliderA == collider || record.colliderB == collider; });
    if (kept == collisions.end())
    {
        return;
    }
    for (std::vector<Collision>::iterator dropped = kept; dropped != collisions.end(); ++dropped)
    {
        recordedPairs.erase(PairKey(dropped->colliderA, dropped->colliderB));
    }
    collisions.erase(kept, collisions.end());
}

bool PhysicsSystem::Stands(const Collision& record)
{
    // This lookup compares addresses without reading the colliders, so it has to come before a and
    // b are dereferenced below.
    if (!Recorded(record.colliderA, record.colliderB))
    {
        return false;
    }
    Collider* const a = record.colliderA;
    Collider* const b = record.colliderB;
    return a->OwnerBody() == record.bodyA && b->OwnerBody() == record.bodyB &&
           a->OwnerTransform() == record.transformA && b->OwnerTransform() == record.transformB;
}

void PhysicsSystem::DropStaleRecords()
{
    // Walks from the back so that an erase moves only records already checked. Three records are
    // visited as 2, 1, 0, and an empty vector never enters the loop.
    for (std::size_t k = collisions.size(); k-- > 0;)
    {
        if (!Stands(collisions[k]))
        {
            recordedPairs.erase(PairKey(collisions[k].colliderA, collisions[k].colliderB));
            collisions.erase(collisions.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
}

// A snapshot to compare with a later one: if both counters are equal, no store change and no
// departure happened in between.
PhysicsSystem::ChangeMark PhysicsSystem::Mark() const
{
    return ChangeMark{ Interface::storeGeneration, leaves };
}

void PhysicsSystem::DispatchCollision(GameObject* object, const Collision& record)
{
    Tell(object, record, Mark());
}

// The walk takes the object's (class, id) pairs first and looks each
// component up as it comes. After a behaviour changed the stores, the records
// that no longer stand go at once, so no later call reads a freed body.
bool PhysicsSystem::Tell(GameObject* object, const Collision& record, const ChangeMark& since)
{
    if (object == nullptr)
    {
        // An object that is absent does not make the record invalid, so the caller may go on.
        return true;
    }
    // A copy, because a behaviour may add or remove components of this object during the walk and
    // so invalidate iterators into its map.
    const std::vector<std::pair<std::string, int>> listed(object->components.begin(), object->components.end());
    ComponentMap& store = GetFactory()->GetComponentMap();
    for (const std::pair<std::string, int>& entry : listed)
    {
        const ComponentMap::iterator group = store.find(entry.first);
        if (group == store.end())
        {
            continue;
        }
        const ComponentGroup::iterator found = group->second.find(entry.second);
        if (found == group->second.end())
        {
            continue;
        }
        Monobehaviour* const behaviour = dynamic_cast<Monobehaviour*>(found->second);
        if (behaviour == nullptr || !behaviour->started)
        {
            continue;
        }
        const ChangeMark now = Mark();
        // The comparison is with the mark the caller passed, not with the previous call. If that
        // mark held store 12 and the first behaviour raises it to 13, every later behaviour is
        // preceded by a check of the record.
        if ((now.store != since.store || now.leaves != since.leaves) && !Stands(record))
        {
            return false;
        }
        ++behaviourCalls;
        behaviour->OnCollisionEnter(record);
        // Compared with the mark taken just before the call, so the sweep over all records runs
        // only after a behaviour that changed the stores itself.
        if (Interface::storeGeneration != now.store)
        {
            DropStaleRecords();
        }
    }
    return true;
}

void PhysicsSystem::Update(float dt)
{
    // A behaviour called during detection may call Update; a nested step would work on lists and
    // records still in use, so it does nothing.
    if (detecting)
    {
        return;
    }
    // The order matters: resolution works on the records of this detection and sets the collided
    // flags, and integration reads both the flags and the records.
    CollisionDetection(dt);
    ResolveRecords(dt);
    IntegrateBodies(dt);
    DebugDraw();
}

void PhysicsSystem::ResolveRecords(float dt)
{
    for (std::size_t k = 0; k < collisions.size(); ++k)
    {
        Collision& record = collisions[k];
        // A trigger pair stays in the records, but it pushes nothing and marks no body as
        // collided.
        if (record.colliderA->isTrigger || record.colliderB->isTrigger)
        {
            continue;
        }
        switch (record.type)
        {
        case 10:
            ResolveBoxBox(record, dt);
            break;
        case 11:
            ResolveBoxSphere(record);
            break;
        case 12:
            ResolveSphereSphere(record, dt);
            break;
        default:
            break;
        }
        // Also reached by record types that have no resolver above. Integrate reads the flag later
        // in the same step.
        if (record.bodyA != nullptr && record.bodyB != nullptr)
        {
            record.bodyA->collided = true;
            record.bodyB->collided = true;
        }
    }
}

std::vector<int> PhysicsSystem::BodiesInContact()
{
    std::vector<int> ids;
    for (const Collision& record : collisions)
    {
        if (record.colliderA->isTrigger || record.colliderB->isTrigger)
        {
            continue;
        }
        if (record.bodyA != nullptr && record.bodyB != nullptr)
        {
            ids.push_back(record.bodyA->componentID);
            ids.push_back(record.bodyB->componentID);
        }
        // A collider that applies to its parent also puts the body of its topmost object in
        // contact, even when the record itself holds no pair of bodies.
        for (const Collider* const collider : { record.colliderA, record.colliderB })
        {
            GameObject* const root = collider->mApplyToParent ? RootOf(collider->owner) : nullptr;
            Rigidbody* const rootBody = ComponentOf<Rigidbody>(root);
            if (rootBody != nullptr)
            {
                ids.push_back(rootBody->componentID);
            }
        }
    }
    // IntegrateBodies uses a binary search, which needs ascending ids. Ids 7, 3, 7 become 3, 7.
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

// Ascending component ids, over a copy of the store's bodies.
void PhysicsSystem::IntegrateBodies(float dt)
{
    ComponentMap& store = GetFactory()->GetComponentMap();
    const ComponentMap::iterator group = store.find("Rigidbody");
    if (group == store.end())
    {
        return;
    }
    // Built once before any body moves, so all bodies are judged by the same records.
    const std::vector<int> inContact = BodiesInContact();
    const std::vector<std::pair<int, Component*>> bodies(group->second.begin(), group->second.end());
    for (const std::pair<int, Component*>& entry : bodies)
    {
        Rigidbody* const body = dynamic_cast<Rigidbody*>(entry.second);
        Transform* const transform = body != nullptr ? body->OwnerTransform() : nullptr;
        if (transform == nullptr)
        {
            continue;
        }
        body->Integrate(*transform, dt, std::binary_search(inContact.begin(), inContact.end(), body->componentID));
    }
}

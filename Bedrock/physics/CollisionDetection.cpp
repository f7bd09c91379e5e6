#include "physics/PhysicsSystem.h"

#include "physics/BoxCollider.h"
#include "physics/MeshCollider.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using MathLib::ZVector3;

namespace
{

// Past this a reach box says nothing useful in floats: such a collider
// pairs with every other.
const double cFarthest = 1e9;
// Reach boxes grow by this share of their size and place, far more than
// the rounding of the tests they stand for.
const double cRelativeMargin = 1e-3;
const double cAbsoluteMargin = 1e-6;
// Box axes within this of unit length and of square are taken as a true box.
const float cAxisTolerance = 1e-4f;
// The early rejection's slack, a share of the reach and of the place.
const float cRejectionMargin = 1e-4f;

bool Finite(const ZVector3& v)
{
    return v.Valid();
}

bool Finite(const Sphere& sphere)
{
    return Finite(sphere.mCenter) && std::isfinite(sphere.mRadius);
}

bool Finite(const OBB& box)
{
    return Finite(box.c) && Finite(box.e) && Finite(box.u[0]) && Finite(box.u[1]) && Finite(box.u[2]);
}

bool TrueBox(const OBB& box)
{
    for (int i = 0; i < 3; ++i)
    {
        if (std::fabs(box.u[i].LengthSq() - 1.0f) > cAxisTolerance)
        {
            return false;
        }
        for (int j = i + 1; j < 3; ++j)
        {
            if (std::fabs(box.u[i].Dot(box.u[j])) > cAxisTolerance)
            {
                return false;
            }
        }
    }
    return true;
}

// A growing box in doubles, turned into floats once it is done.
class ReachBounds
{
public:
    // Everything within radius of the segment from a to b.
    void Cover(const ZVector3& a, const ZVector3& b, double radius)
    {
        double place = 0.0;
        for (unsigned k = 0; k < 3; ++k)
        {
            place = std::max({ place, std::fabs(static_cast<double>(a[k])), std::fabs(static_cast<double>(b[k])) });
        }
        const double grown = radius + cRelativeMargin * (radius + place) + cAbsoluteMargin;
        for (unsigned k = 0; k < 3; ++k)
        {
            low[k] = std::min(low[k], std::min<double>(a[k], b[k]) - grown);
            high[k] = std::max(high[k], std::max<double>(a[k], b[k]) + grown);
        }
    }

    bool Bounded() const
    {
        for (int k = 0; k < 3; ++k)
        {
            if (!(low[k] >= -cFarthest && high[k] <= cFarthest))
            {
                return false;
            }
        }
        return true;
    }

    Aabb ToAabb() const
    {
        return Aabb{ ZVector3(static_cast<float>(low[0]), static_cast<float>(low[1]), static_cast<float>(low[2])),
                     ZVector3(static_cast<float>(high[0]), static_cast<float>(high[1]), static_cast<float>(high[2])) };
    }

private:
    double low[3] = { cFarthest * 10.0, cFarthest * 10.0, cFarthest * 10.0 };
    double high[3] = { -cFarthest * 10.0, -cFarthest * 10.0, -cFarthest * 10.0 };
};

double PreciseLength(const ZVector3& v)
{
    const double x = v.x;
    const double y = v.y;
    const double z = v.z;
    return std::sqrt(x * x + y * y + z * z);
}

// How far a mesh's box reaches from its centre: the sum of its half axes.
double HalfAxesLength(const OBB& box)
{
    double reach = 0.0;
    for (int i = 0; i < 3; ++i)
    {
        reach += std::fabs(static_cast<double>(box.e[i])) * PreciseLength(box.u[i]);
    }
    return reach;
}

// Two shapes within these spheres may touch: the squared distance of the
// centres against the square of the summed radii, grown a little for the
// rounding of the exact tests, so only pairs that cannot touch are dropped.
bool MayTouch(const ZVector3& a, float radiusA, const ZVector3& b, float radiusB)
{
    const float place = std::max({ std::fabs(a.x), std::fabs(a.y), std::fabs(a.z), std::fabs(b.x), std::fabs(b.y),
                                   std::fabs(b.z) });
    const float reach = std::fabs(radiusA) + std::fabs(radiusB);
    const float grown = reach + cRejectionMargin * (reach + place);
    return (a - b).LengthSq() <= grown * grown;
}

// A box's corners lie at the length of its half-extent vector.
float BoxRadius(const OBB& box)
{
    return box.e.Length();
}

// About the centre of a mesh's sphere: the sphere reaches only the face
// centres of the mesh's box, so the box's corners are taken in as well.
float MeshRadius(const Sphere& sphere, const OBB& box)
{
    const double corners = PreciseLength(sphere.mCenter - box.c) + HalfAxesLength(box);
    return std::max(std::fabs(sphere.mRadius), static_cast<float>(corners));
}

bool SameBounds(const Aabb& a, const Aabb& b)
{
    return std::memcmp(&a, &b, sizeof(Aabb)) == 0;
}

const std::size_t cCacheLine = 64;

void Prefetch(const void* object, std::size_t bytes)
{
    const char* const start = static_cast<const char*>(object);
    for (std::size_t offset = 0; object != nullptr && offset < bytes; offset += cCacheLine)
    {
        __builtin_prefetch(start + offset);
    }
}

// Colliders, their objects and Transforms lie scattered over the heap, and
// in a large scene each one the refresh reaches is a wait for memory: the
// colliders a few places ahead are fetched while this one is worked on, and
// the parts of their owners the refresh reads a little later.
void PrefetchAhead(const std::vector<Collider*>& list, std::size_t position)
{
    const std::size_t farAhead = position + 8;
    const std::size_t nearAhead = position + 4;
    if (farAhead < list.size())
    {
        Prefetch(list[farAhead], sizeof(BoxCollider));
    }
    if (nearAhead < list.size() && list[nearAhead] != nullptr)
    {
        Collider* const collider = list[nearAhead];
        Prefetch(collider->owner, sizeof(GameObject));
        Prefetch(collider->transform, sizeof(Transform));
        Prefetch(collider->OwnerBody(), sizeof(Rigidbody));
    }
}

} // namespace

// A step: refresh, the pairs of the list, the player-only colliders, then
// the lists close up over the slots that colliders left during it.
void PhysicsSystem::CollisionDetection(float dt)
{
    if (detecting)
    {
        return;
    }
    detecting = true;
    stepDt = dt;
    collisions.clear();
    recordedPairs.clear();
    playerBox = nullptr;
    ForgetPairSearch();
    RefreshList(colliderList, true);
    RefreshList(playerOnlyList, false);

    const unsigned long long storeBefore = Interface::storeGeneration;
    TestListPairs();
    TestPlayerOnly();
    if (Interface::storeGeneration != storeBefore)
    {
        DropStaleRecords();
    }
    Compact(colliderList);
    Compact(playerOnlyList);
    ForgetPairSearch();
    detecting = false;
}

void PhysicsSystem::ForgetPairSearch()
{
    entries.clear();
    wild.clear();
    broadPhase.Clear();
    treePairs.clear();
    pairCursor = 0;
    treeBuilt = false;
}

// The last "Player" collider of the list decides the player box; when it is
// no box there is none this step. Colliders whose object or Transform is gone
// drop out, the others close up in order; the main list gets its entries as
// it goes.
void PhysicsSystem::RefreshList(std::vector<Collider*>& list, bool mainList)
{
    std::size_t kept = 0;
    for (std::size_t position = 0; position < list.size(); ++position)
    {
        PrefetchAhead(list, position);
        Collider* const collider = list[position];
        if (collider == nullptr || collider->owner == nullptr || collider->OwnerTransform() == nullptr)
        {
            continue;
        }
        collider->transform = collider->OwnerTransform();
        collider->colliding = false;
        if (mainList && collider->owner->tag == "Player")
        {
            playerBox = dynamic_cast<BoxCollider*>(collider);
        }
        collider->Update();
        list[kept++] = collider;
        if (mainList)
        {
            entries.push_back(MakeEntry(collider));
        }
    }
    list.resize(kept);
    // A collider that left while the others were refreshed leaves a slot.
    if (std::find(list.begin(), list.end(), nullptr) != list.end())
    {
        Compact(list);
        if (mainList)
        {
            entries.clear();
            SyncEntries();
        }
    }
}

void PhysicsSystem::Compact(std::vector<Collider*>& list)
{
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

void PhysicsSystem::TestListPairs()
{
    SyncEntries();
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        if (entries[i].reach == ReachState::Wild)
        {
            wild.push_back(i);
        }
    }
    if (useBroadPhase)
    {
        for (std::size_t i = 0; i < entries.size(); ++i)
        {
            if (entries[i].reach == ReachState::Boxed)
            {
                broadPhase.Add(i, entries[i].bounds);
            }
        }
        broadPhase.Build();
        broadPhase.Pairs(treePairs);
        pairCursor = 0;
    }
    treeBuilt = true;
    // The length is read again every time: colliders that join on the way
    // are tested in this step.
    for (std::size_t i = 0; i < colliderList.size(); ++i)
    {
        // Only a behaviour call can change what decides this, and a
        // collider that takes part in no test makes none.
        SyncEntries();
        if (colliderList[i] == nullptr || !entries[i].takesPart)
        {
            continue;
        }
        if (useBroadPhase)
        {
            TestCandidates(i);
            continue;
        }
        for (std::size_t j = i + 1; j < colliderList.size(); ++j)
        {
            TestPair(i, j);
        }
    }
}

// The partners the plain loop would test that could touch, in its order.
// After a behaviour call the search starts again behind the last partner.
void PhysicsSystem::TestCandidates(std::size_t i)
{
    while (pairCursor < treePairs.size() && BroadPhase::Lower(treePairs[pairCursor]) < i)
    {
        ++pairCursor;
    }
    FindCandidates(i, i + 1);
    for (std::size_t k = 0; k < candidates.size(); ++k)
    {
        const std::size_t j = candidates[k];
        if (TestPair(i, j))
        {
            FindCandidates(i, j + 1);
            k = static_cast<std::size_t>(-1);
        }
    }
}

// Every later position for a collider outside the tree; else those whose
// boxes meet its box, and those outside the tree.
void PhysicsSystem::FindCandidates(std::size_t i, std::size_t from)
{
    candidates.clear();
    if (entries[i].reach != ReachState::Boxed)
    {
        for (std::size_t j = from; j < colliderList.size(); ++j)
        {
            candidates.push_back(j);
        }
        return;
    }
    for (std::size_t p = pairCursor; p < treePairs.size() && BroadPhase::Lower(treePairs[p]) == i; ++p)
    {
        if (BroadPhase::Higher(treePairs[p]) >= from)
        {
            candidates.push_back(BroadPhase::Higher(treePairs[p]));
        }
    }
    const std::vector<std::size_t>::const_iterator wildFrom = std::lower_bound(wild.begin(), wild.end(), from);
    if (wildFrom == wild.end())
    {
        return;
    }
    const std::size_t fromTree = candidates.size();
    candidates.insert(candidates.end(), wildFrom, wild.cend());
    std::inplace_merge(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(fromTree),
                       candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
}

// Colliders that join during the pair tests are in no tree: they pair with
// every other, as the plain loop has them.
void PhysicsSystem::SyncEntries()
{
    while (entries.size() < colliderList.size())
    {
        const std::size_t i = entries.size();
        entries.push_back(colliderList[i] != nullptr ? MakeEntry(colliderList[i]) : PairEntry());
        if (!treeBuilt)
        {
            continue;
        }
        if (entries[i].reach == ReachState::Boxed)
        {
            entries[i].reach = ReachState::Wild;
        }
        if (entries[i].reach == ReachState::Wild)
        {
            wild.push_back(i);
        }
    }
}

// Behaviour code may have changed any collider: what no longer matches the
// tree leaves it and pairs with every other from now on.
void PhysicsSystem::RefreshEntries()
{
    SyncEntries();
    for (std::size_t i = 0; i < entries.size() && i < colliderList.size(); ++i)
    {
        if (colliderList[i] == nullptr)
        {
            continue;
        }
        PairEntry fresh = MakeEntry(colliderList[i]);
        const PairEntry& before = entries[i];
        if (before.reach == ReachState::Wild)
        {
            fresh.reach = ReachState::Wild;
        }
        else if (before.reach == ReachState::Boxed &&
                 (fresh.reach == ReachState::Excluded ||
                  (fresh.reach == ReachState::Boxed && SameBounds(fresh.bounds, before.bounds))))
        {
            // Still bounded by its box in the tree, or tested with nothing.
            fresh.reach = ReachState::Boxed;
            fresh.bounds = before.bounds;
        }
        else if (fresh.reach != ReachState::Excluded || before.reach != ReachState::Excluded)
        {
            fresh.reach = ReachState::Wild;
            wild.insert(std::lower_bound(wild.begin(), wild.end(), i), i);
        }
        entries[i] = fresh;
    }
}

PhysicsSystem::PairEntry PhysicsSystem::MakeEntry(Collider* collider)
{
    PairEntry entry;
    entry.takesPart = collider->enabled && collider->owner != nullptr && collider->OwnerBody() != nullptr;
    if (collider->colliderType == 0)
    {
        if (BoxCollider* const box = dynamic_cast<BoxCollider*>(collider))
        {
            entry.kind = 0;
            entry.box = &box->m_box;
        }
    }
    else if (collider->colliderType == 1)
    {
        if (SphereCollider* const sphere = dynamic_cast<SphereCollider*>(collider))
        {
            entry.kind = 1;
            entry.sphere = &sphere->m_sphere;
        }
    }
    else if (collider->colliderType == 2)
    {
        if (MeshCollider* const mesh = dynamic_cast<MeshCollider*>(collider))
        {
            entry.kind = 2;
            entry.box = &mesh->bc;
            entry.sphere = &mesh->sc;
        }
    }
    entry.finite = (entry.box == nullptr || Finite(*entry.box)) && (entry.sphere == nullptr || Finite(*entry.sphere));
    if (entry.kind < 0 || !entry.finite)
    {
        return entry;
    }

    // What each kind can touch: a box within its early-rejection sphere,
    // which holds the box; a sphere along this step's sweep; a mesh within
    // its sphere and, for its box test against a true box, within the sum
    // of its half axes.
    ReachBounds reach;
    if (entry.kind == 0)
    {
        reach.Cover(entry.box->c, entry.box->c, PreciseLength(entry.box->e));
    }
    else if (entry.kind == 1)
    {
        const Rigidbody* const body = collider->OwnerBody();
        const ZVector3 sweep = body != nullptr ? body->velocity * stepDt : ZVector3();
        reach.Cover(entry.sphere->mCenter, entry.sphere->mCenter + sweep, std::fabs(entry.sphere->mRadius));
    }
    else
    {
        reach.Cover(entry.sphere->mCenter, entry.sphere->mCenter, std::fabs(entry.sphere->mRadius));
        reach.Cover(entry.box->c, entry.box->c, HalfAxesLength(*entry.box));
    }
    // A mesh's box test against a box bounds the pair only through the
    // box's own faces, which takes a true box.
    const bool bounded = reach.Bounded() && (entry.kind != 0 || TrueBox(*entry.box));
    entry.reach = bounded ? ReachState::Boxed : ReachState::Wild;
    entry.bounds = reach.ToAabb();
    return entry;
}

bool PhysicsSystem::TestPair(std::size_t i, std::size_t j)
{
    // A behaviour may have emptied the list by hand.
    if (j >= colliderList.size())
    {
        return false;
    }
    Collider* const a = colliderList[i];
    if (a == nullptr || !a->enabled || a->owner == nullptr)
    {
        return false;
    }
    Rigidbody* const bodyA = a->OwnerBody();
    Collider* const b = colliderList[j];
    if (bodyA == nullptr || b == nullptr || !b->enabled || b == a || b->owner == nullptr ||
        b->owner->familyID == a->owner->familyID)
    {
        return false;
    }
    Rigidbody* const bodyB = b->OwnerBody();
    if (bodyB == nullptr)
    {
        return false;
    }
    SyncEntries();
    const PairEntry& entryA = entries[i];
    const PairEntry& entryB = entries[j];
    PairHit hit;
    if (!entryA.finite || !entryB.finite || !TestShapes(entryA, *bodyA, entryB, *bodyB, hit))
    {
        return false;
    }
    if (!Record(a, b, hit))
    {
        return false;
    }
    RefreshEntries();
    return true;
}

// The pair table: early rejection of pairs that cannot touch, then the test.
bool PhysicsSystem::TestShapes(const PairEntry& a, const Rigidbody& bodyA, const PairEntry& b,
                               const Rigidbody& bodyB, PairHit& hit) const
{
    ZVector3 closest;
    if (a.kind == 1 && b.kind == 1)
    {
        float distance = 0.0f;
        if (!MovingSphereSphere(*a.sphere, *b.sphere, bodyA.velocity * stepDt, bodyB.velocity * stepDt, distance))
        {
            return false;
        }
        hit = PairHit{ true, 12, distance };
        return true;
    }
    if (a.kind == 1 && b.kind == 0)
    {
        if (!MayTouch(a.sphere->mCenter, a.sphere->mRadius, b.box->c, BoxRadius(*b.box)) ||
            !SphereObb(*a.sphere, *b.box, closest))
        {
            return false;
        }
        hit = PairHit{ false, 11, 0.0f };
        return true;
    }
    if ((a.kind == 0 || a.kind == 2) && b.kind == 1)
    {
        // A mesh rejects by a sphere about its own that holds its box, a box
        // by its half-extent vector.
        const float reach = a.kind == 0 ? BoxRadius(*a.box) : MeshRadius(*a.sphere, *a.box);
        const ZVector3& centre = a.kind == 0 ? a.box->c : a.sphere->mCenter;
        if (!MayTouch(b.sphere->mCenter, b.sphere->mRadius, centre, reach) || !SphereObb(*b.sphere, *a.box, closest))
        {
            return false;
        }
        hit = PairHit{ true, 11, 0.0f };
        return true;
    }
    if (a.kind == 2 && b.kind == 2)
    {
        if (!MayTouch(a.sphere->mCenter, MeshRadius(*a.sphere, *a.box), b.sphere->mCenter,
                      MeshRadius(*b.sphere, *b.box)) ||
            !ObbObb(*a.box, *b.box))
        {
            return false;
        }
        hit = PairHit{ true, 10, 0.0f };
        return true;
    }
    if (a.kind == 0 && b.kind == 0)
    {
        if (!MayTouch(a.box->c, BoxRadius(*a.box), b.box->c, BoxRadius(*b.box)) || !ObbObb(*a.box, *b.box))
        {
            return false;
        }
        hit = PairHit{ true, 10, 0.0f };
        return true;
    }
    // A mesh before a box has no early rejection; a box before a mesh, a
    // sphere before a mesh and every other kind are never tested.
    if (a.kind == 2 && b.kind == 0 && ObbObb(*a.box, *b.box))
    {
        hit = PairHit{ true, 10, 0.0f };
        return true;
    }
    return false;
}

// Returns whether behaviour code ran. The second object hears of the pair
// only while the record still stands after the first object's behaviours.
bool PhysicsSystem::Record(Collider* testedFirst, Collider* testedSecond, const PairHit& hit)
{
    Collider* const first = hit.firstIsA ? testedFirst : testedSecond;
    Collider* const second = hit.firstIsA ? testedSecond : testedFirst;
    Collision record;
    record.colliderA = first;
    record.colliderB = second;
    record.bodyA = first->OwnerBody();
    record.bodyB = second->OwnerBody();
    record.transformA = first->OwnerTransform();
    record.transformB = second->OwnerTransform();
    record.type = hit.type;
    record.timeOfImpact = hit.type == 12 ? hit.timeOfImpact : 0.0f;
    const Collision added = AddCollision(record);
    testedFirst->colliding = true;
    testedSecond->colliding = true;
    if (added.type == 16 || !updateBehaviours)
    {
        return false;
    }
    GameObject* const secondObject = testedSecond->owner;
    const ChangeMark since = Mark();
    const unsigned long long callsBefore = behaviourCalls;
    if (Tell(testedFirst->owner, added, since))
    {
        Tell(secondObject, added, since);
    }
    return behaviourCalls != callsBefore;
}

// Against the player box only, never against each other.
void PhysicsSystem::TestPlayerOnly()
{
    for (std::size_t k = 0; k < playerOnlyList.size(); ++k)
    {
        BoxCollider* const player = playerBox;
        if (player == nullptr || player->owner == nullptr || player->OwnerBody() == nullptr || !Finite(player->m_box))
        {
            return;
        }
        Collider* const other = playerOnlyList[k];
        if (other == nullptr || other == player || !other->enabled || other->owner == nullptr ||
            other->OwnerBody() == nullptr || other->owner->familyID == player->owner->familyID)
        {
            continue;
        }
        const OBB& playerShape = player->m_box;
        PairHit hit;
        BoxCollider* const box = other->colliderType == 0 ? dynamic_cast<BoxCollider*>(other) : nullptr;
        SphereCollider* const sphere = other->colliderType == 1 ? dynamic_cast<SphereCollider*>(other) : nullptr;
        if (box != nullptr && Finite(box->m_box))
        {
            if (!MayTouch(box->m_box.c, BoxRadius(box->m_box), playerShape.c, BoxRadius(playerShape)) ||
                !ObbObb(playerShape, box->m_box))
            {
                continue;
            }
            hit.type = 10;
        }
        else if (sphere != nullptr && Finite(sphere->m_sphere))
        {
            const Sphere& shape = sphere->m_sphere;
            ZVector3 closest;
            if (!MayTouch(shape.mCenter, shape.mRadius, playerShape.c, BoxRadius(playerShape)) ||
                !SphereObb(shape, playerShape, closest))
            {
                continue;
            }
            hit.type = 11;
        }
        else
        {
            continue;
        }
        Record(other, player, hit);
    }
}

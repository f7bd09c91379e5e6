#pragma once

#include "physics/BroadPhase.h"
#include "physics/Collision.h"

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

class BoxCollider;
class Collider;
class ColliderOctree;
class GameObject;
class InputManager;
class SoundManager;
class Transform;

// Colliders and the camera frustum are drawn as lines while set; ctrl+q
// toggles it.
extern bool debugDrawOn;

// The physics service. Colliders put themselves into its lists and take
// themselves out; it never owns them. One step: refresh every collider's
// world shape, record the touching pairs and tell the behaviours of both
// objects, resolve the solid pairs, integrate every Rigidbody.
class PhysicsSystem
{
public:
    static PhysicsSystem&   GetInstance();

    ~PhysicsSystem();
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // Refreshes both lists, records the touching pairs of this step and,
    // while updateBehaviours is set, calls the behaviours of both objects.
    void                    CollisionDetection(float dt);
    // Detection, resolution, integration of every live Rigidbody by dt,
    // debug drawing.
    void                    Update(float dt);
    // While drawing is on, the camera frustum and every listed collider go
    // to the renderer as line batches. Ctrl+q toggles it; a press acts once
    // however often this runs in the frame. Without a stored input manager no
    // key is read.
    void                    DebugDraw();
    // Valid until the next detection.
    std::vector<Collision>& GetCollisions();
    void                    setUpdateBehaviours(bool on);
    void                    SetInputAndSoundMgr(InputManager* input, SoundManager* sound);
    // Empties colliderList; the player-only list stays.
    void                    ClearColliders();
    std::vector<Transform*> GetInFrustum();
    // Sorts colliderList into the collider octree, made on first use.
    void                    BuildTrees();
    // Empties the octree, if there is one.
    void                    DelTree();
    // The empty record (type 16) when the pair is recorded already, in
    // either order; else the record as added.
    Collision               AddCollision(const Collision& record);
    // OnCollisionEnter on the object's started behaviours, class names
    // ascending. Each component is looked up again before its call, so a
    // behaviour may remove components, its own included; once the record no
    // longer stands (below), the rest hear nothing of it.
    void                    DispatchCollision(GameObject* object, const Collision& record);

    // The solid pairs of each record type: both objects pushed a small step
    // apart, velocities exchanged along a contact normal as between two point
    // masses (approaching or not), inelastic bodies sharing one velocity,
    // accelerations cleared. A record of other kinds or without bodies is left
    // as it is, and so is everything when a result would not be finite.
    void                    ResolveBoxBox(Collision& record, float dt);
    void                    ResolveBoxSphere(Collision& record);
    void                    ResolveSphereSphere(Collision& record, float dt);

    // A collider joins one list once. One that leaves during detection
    // leaves an empty slot behind until detection ends, so no other is
    // skipped or tested twice; its records go with it.
    void                    Join(Collider* collider);
    void                    Leave(Collider* collider);

    std::vector<Collider*>  colliderList;
    // Colliders tested only against the player's box.
    std::vector<Collider*>  playerOnlyList;
    std::vector<Collision>  collisions;
    bool                    updateBehaviours = false;
    InputManager*           inputManager = nullptr;
    // Kept for the behaviours; physics plays nothing.
    SoundManager*           soundManager = nullptr;
    ColliderOctree*         octree = nullptr;
    // No step fills it.
    std::vector<Transform*> inFrustum;
    // Off, detection tests every later collider of the list against each
    // one; on, only those whose reach boxes meet. Both give the same records.
    bool                    useBroadPhase = true;

private:
    // What detection knows of one position of colliderList during the step:
    // the kind of test it takes part in, its shapes, and its reach box.
    struct PairEntry
    {
        // Enabled, with an owner that has a Rigidbody.
        bool           takesPart = false;
        int            kind = -1;
        bool           finite = false;
        const OBB*     box = nullptr;
        const Sphere*  sphere = nullptr;
        ReachState     reach = ReachState::Excluded;
        Aabb           bounds;
    };
    // Which collider of a hit is the record's first, its type and its time.
    struct PairHit
    {
        bool           firstIsA = true;
        int            type = 16;
        float          timeOfImpact = 0.0f;
    };
    // What a behaviour may have changed since: the stores, or a collider
    // that left.
    struct ChangeMark
    {
        unsigned long long store = 0;
        unsigned long long leaves = 0;
    };
    using PairKey = std::pair<const Collider*, const Collider*>;
    struct PairKeyHash
    {
        std::size_t operator()(const PairKey& key) const;
    };

    PhysicsSystem();

    // The last object up the parent links; the object itself without parent.
    static GameObject*      RootOf(GameObject* object);
    bool                    ToggleKeyPressed();
    void                    DrawColliders(const std::vector<Collider*>& list);

    void                    RefreshList(std::vector<Collider*>& list, bool mainList);
    void                    ForgetPairSearch();
    void                    Compact(std::vector<Collider*>& list);
    void                    TestListPairs();
    void                    TestCandidates(std::size_t i);
    void                    FindCandidates(std::size_t i, std::size_t from);
    void                    TestPlayerOnly();
    // Fills entries for colliders that joined since; after behaviour code
    // ran, refreshes every entry and leaves the broad phase for any whose
    // reach changed.
    void                    SyncEntries();
    void                    RefreshEntries();
    PairEntry               MakeEntry(Collider* collider);
    // Returns whether behaviour code ran.
    bool                    TestPair(std::size_t i, std::size_t j);
    bool                    TestShapes(const PairEntry& a, const Rigidbody& bodyA, const PairEntry& b,
                                       const Rigidbody& bodyB, PairHit& hit) const;
    bool                    Record(Collider* testedFirst, Collider* testedSecond, const PairHit& hit);
    // False once the record stopped standing.
    bool                    Tell(GameObject* object, const Collision& record, const ChangeMark& since);
    ChangeMark              Mark() const;
    // A record stands while both colliders are listed and its bodies and
    // Transforms are still their owners'.
    bool                    Stands(const Collision& record);
    void                    DropRecord(const Collider* a, const Collider* b);
    void                    DropRecordsOf(const Collider* collider);
    void                    DropStaleRecords();
    bool                    Recorded(const Collider* a, const Collider* b);
    void                    ResolveRecords(float dt);
    void                    IntegrateBodies(float dt);
    // Component ids of the bodies that some solid record of the step touches.
    std::vector<int>        BodiesInContact();

    // Set from the first refresh to the end of detection.
    bool                    detecting = false;
    float                   stepDt = 0.0f;
    BoxCollider*            playerBox = nullptr;
    std::vector<PairEntry>  entries;
    // Set once the tree of this step holds its colliders.
    bool                    treeBuilt = false;
    // Positions outside the broad phase that pair with every collider,
    // ascending: unbounded or skewed reaches, those changed by a behaviour,
    // colliders that joined during the step.
    std::vector<std::size_t> wild;
    BroadPhase              broadPhase;
    // The meeting pairs of the tree, and the first of those of the collider
    // under test.
    std::vector<std::uint64_t> treePairs;
    std::size_t             pairCursor = 0;
    std::vector<std::size_t> candidates;
    std::unordered_set<PairKey, PairKeyHash> recordedPairs;
    // Counts the OnCollisionEnter calls made, and the colliders that left.
    unsigned long long      behaviourCalls = 0;
    unsigned long long      leaves = 0;
    // The input frame of the last ctrl+q acted on.
    bool                    toggleHandled = false;
    unsigned long long      toggleFrame = 0;
};

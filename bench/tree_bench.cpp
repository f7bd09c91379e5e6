// One frame of enemy fighters under their trees against a hand-written state
// machine making the same decisions.
//
// Stub leaves: 1,000 fighters, and 50 whose trees stay in the cache. Each
// fighter is a T_Fighter whose tree has the fighter's 22 nodes (the same
// composites and decorators) with stub leaves that read and write the
// blackboard keys the real leaves use; the machine keeps its keys in a plain
// struct. The leaves' work and statuses are the same functions on both sides,
// so the difference is what the tree costs. Before timing, both sides run 600
// frames and must agree on every leaf call.
//
// Real fighters: one behaviour pass over 1,000 ships carrying a T_Fighter
// built by its Start, the player out of range, against the same machine
// ticking those ships' own leaf objects in the tree's order. Before timing,
// both fleets fly side by side, the player far and then among them, and must
// agree on every velocity, position and key.

#include "Compare.h"

#include "ai/Composites.h"
#include "ai/DecoratorNode.h"
#include "ai/Decorators.h"
#include "ai/LeafNode.h"
#include "ai/T_Fighter.h"
#include "math/Random.h"
#include "math/Vector3.h"
#include "physics/Rigidbody.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace
{

using MathLib::ZVector3;

constexpr int   cFighters = 1000;
constexpr int   cCheckedFrames = 600;
constexpr float cFrameTime = 1.0f / 60.0f;
constexpr float cLaserDelay = 0.2f;
constexpr float cMissileDelay = 5.0f;

// The leaves, in the order a frame reaches them.
enum Slot
{
    cHealth, cClose, cDisengage, cFront, cChase, cSight, cInRange, cLaser, cMissiles, cAvoid, cSteer, cDeath,
    cSlotCount
};

// Each leaf's statuses, each held for its number of frames and cycled; the
// fighter's index shifts them. The hull check fails for 10 frames in 400, so
// the 5 s missile wait can end before combat is left.
constexpr int cHolds[cSlotCount] = { 10, 1, 1, 1, 1, 2, 4, 1, 1, 1, 1, 1 };
constexpr std::string_view cPatterns[cSlotCount] = {
    "SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSF", // hull above the threshold, now and then not
    "FFFFFFFSFFFFFFFFFFFFFFFSFFFF",             // something close ahead
    "RRRRS",                                    // disengage: turn away until far enough
    "RRRRRRS",                                  // get in front of the player
    "RRRRRRRRRRRRRRRS",                         // chase until arrival
    "SSSSFFSSSSSSSFFF",                         // player in sight
    "SSFSSSSFSSSSSSSS",                         // player in laser range
    "S",                                        // laser shot
    "S",                                        // missile volley
    "R",                                        // obstacle avoidance
    "R",                                        // steering
    "R",                                        // death check
};

int frame = 0;

// What the rigid body and the weapons of one fighter see of its leaves, and
// a record of every leaf call in order.
struct Body
{
    int          index = 0;
    ZVector3     position;
    ZVector3     velocity;
    int          lasers = 0;
    int          missiles = 0;
    unsigned int calls = 0;
};

// A leaf runs: the call is recorded and the leaf's pattern gives its status.
// Out of line on both sides: a leaf object holds its slot as data, while the
// machine names it as a constant, which, inlined, would turn the two
// divisions here into multiplications and spare the machine work no leaf can
// skip.
[[gnu::noinline]] NodeStatus Decide(Body& body, const int slot)
{
    body.calls = body.calls * 31u + static_cast<unsigned int>(slot) + 1u;
    const std::string_view pattern = cPatterns[slot];
    const int at = frame / cHolds[slot] + body.index * 3 + slot * 5;
    const char letter = pattern[static_cast<std::size_t>(at) % pattern.size()];
    return letter == 'R' ? BTBaseNode::RUNNING : letter == 'S' ? BTBaseNode::SUCCESS : BTBaseNode::FAILURE;
}

// The leaves' work on their keys, shared by both sides.
void MoveWork(const Body& body, const int slot, const float reference, ZVector3& moveTarget, bool& withArrival,
              float& arrivalRad)
{
    moveTarget = body.position + ZVector3(static_cast<float>(slot), reference * 0.01f, static_cast<float>(frame & 7));
    withArrival = slot == cFront;
    arrivalRad = 20.0f;
}

void Fire(Body& body, const int slot)
{
    ++(slot == cLaser ? body.lasers : body.missiles);
}

void AvoidWork(const Body& body, const float maxSpeed, ZVector3& avoidance)
{
    avoidance = body.velocity * (-0.5f / maxSpeed);
}

void SteerWork(Body& body, const ZVector3& moveTarget, const ZVector3& avoidance, const bool withArrival,
               const float arrivalRad, float& maxSpeed, float& maxSteeringForce)
{
    const ZVector3 toTarget = moveTarget - body.position;
    const float distanceSq = toTarget.LengthSq();
    maxSpeed = distanceSq > 100.0f * 100.0f ? 70.0f : 10.0f;
    maxSteeringForce = 0.4f;
    const float slow = withArrival && distanceSq < arrivalRad * arrivalRad ? 0.5f : 1.0f;
    body.velocity += (toTarget * (0.001f * slow) + avoidance) * maxSteeringForce;
    body.position += body.velocity * cFrameTime;
}

// Ours: stub leaves on the real nodes. Each looks its keys up once.
class StubLeaf : public LeafNode
{
public:
    StubLeaf(BehaviourTree* owner, Body& fighter, const int leafSlot)
        : LeafNode(owner, NodeKind::L_Alignment), body(fighter), slot(leafSlot)
    {
    }

    NodeStatus Update() override { return Decide(body, slot); }

protected:
    template<typename T>
    T* Key(T*& cached, const char* key)
    {
        if (cached == nullptr)
        {
            cached = OwnBlackboard()->Read<T>(key);
        }
        return cached;
    }

    Body& body;
    int   slot;
};

class StubMover : public StubLeaf
{
public:
    StubMover(BehaviourTree* owner, Body& fighter, const int leafSlot, const char* readKey)
        : StubLeaf(owner, fighter, leafSlot), referenceKey(readKey)
    {
        bool noArrival = false;
        float radius = 20.0f;
        AddBlackboardKey("withArrival", &noArrival);
        AddBlackboardKey("arrivalRad", &radius);
    }

    NodeStatus Update() override
    {
        const NodeStatus result = Decide(body, slot);
        float* const reference = Key(referenceValue, referenceKey);
        ZVector3* const target = Key(moveTarget, "moveTarget");
        if (reference != nullptr && target != nullptr)
        {
            MoveWork(body, slot, *reference, *target, *Key(withArrival, "withArrival"), *Key(arrivalRad, "arrivalRad"));
        }
        return result;
    }

private:
    const char* referenceKey;
    float*      referenceValue = nullptr;
    ZVector3*   moveTarget = nullptr;
    bool*       withArrival = nullptr;
    float*      arrivalRad = nullptr;
};

class StubWeapon : public StubLeaf
{
public:
    using StubLeaf::StubLeaf;

    NodeStatus Update() override
    {
        Fire(body, slot);
        return Decide(body, slot);
    }
};

class StubAvoidance : public StubLeaf
{
public:
    StubAvoidance(BehaviourTree* owner, Body& fighter) : StubLeaf(owner, fighter, cAvoid)
    {
        ZVector3 zero;
        AddBlackboardKey("obsAvoidanceVec", &zero);
    }

    NodeStatus Update() override
    {
        float* const speed = Key(maxSpeed, "maxSpeed");
        AvoidWork(body, *speed, *Key(avoidance, "obsAvoidanceVec"));
        return Decide(body, slot);
    }

private:
    float*    maxSpeed = nullptr;
    ZVector3* avoidance = nullptr;
};

class StubSteering : public StubLeaf
{
public:
    StubSteering(BehaviourTree* owner, Body& fighter) : StubLeaf(owner, fighter, cSteer)
    {
        ZVector3 zero;
        float speed = 20.0f;
        float force = 0.4f;
        AddBlackboardKey("moveTarget", &zero);
        AddBlackboardKey("maxSpeed", &speed);
        AddBlackboardKey("maxSteeringForce", &force);
    }

    NodeStatus Update() override
    {
        SteerWork(body, *Key(moveTarget, "moveTarget"), *Key(avoidance, "obsAvoidanceVec"),
                  *Key(withArrival, "withArrival"), *Key(arrivalRad, "arrivalRad"), *Key(maxSpeed, "maxSpeed"),
                  *Key(maxSteeringForce, "maxSteeringForce"));
        return Decide(body, slot);
    }

private:
    ZVector3* moveTarget = nullptr;
    ZVector3* avoidance = nullptr;
    bool*     withArrival = nullptr;
    float*    arrivalRad = nullptr;
    float*    maxSpeed = nullptr;
    float*    maxSteeringForce = nullptr;
};

template<typename Node>
Node* Named(Node* node, const char* nodeName)
{
    node->name = nodeName;
    return node;
}

C_Parallel* BothPolicies(C_Parallel* parallel)
{
    parallel->successPolicy = 1;
    parallel->failurePolicy = 1;
    return parallel;
}

D_Delay* Delayed(D_Delay* delay, const float seconds, BTBaseNode* child)
{
    delay->delay = seconds;
    delay->AddChild(child);
    return delay;
}

// The fighter's tree, node for node, built depth first as its Start does.
void BuildFighter(T_Fighter& tree, Body& body)
{
    float fleeDistance = 50.0f;
    tree.blackboard.Publish("disengageFleeDistance", fleeDistance);
    C_Parallel* const root = BothPolicies(Named(new C_Parallel(&tree), "C_Parallel2"));
    tree.root = root;
    C_ActiveSequencer* const engaged = Named(new C_ActiveSequencer(&tree), "C_ActiveSequencer2");
    root->AddChild(engaged);
    engaged->AddChild(Named(new StubLeaf(&tree, body, cHealth), "L_HealthShieldDetection"));
    C_Parallel* const combat = BothPolicies(Named(new C_Parallel(&tree), "C_Parallel"));
    engaged->AddChild(combat);

    C_ActiveSelector* const manoeuvre = Named(new C_ActiveSelector(&tree), "C_ActiveSelector");
    combat->AddChild(manoeuvre);
    C_Sequencer* const evade = Named(new C_Sequencer(&tree), "C_Sequencer");
    manoeuvre->AddChild(evade);
    evade->AddChild(Named(new StubLeaf(&tree, body, cClose), "L_ProximityDetection"));
    evade->AddChild(Named(new StubMover(&tree, body, cDisengage, "disengageFleeDistance"), "L_Disengage"));
    evade->AddChild(Named(new StubMover(&tree, body, cFront, "maxSpeed"), "L_MoveToObjFront"));
    manoeuvre->AddChild(Named(new StubMover(&tree, body, cChase, "maxSpeed"), "L_Chase"));

    C_Sequencer* const attack = Named(new C_Sequencer(&tree), "C_Sequencer2");
    combat->AddChild(attack);
    attack->AddChild(Named(new StubLeaf(&tree, body, cSight), "L_ProximityDetection2"));
    C_Selector* const weapon = Named(new C_Selector(&tree), "C_Selector");
    attack->AddChild(weapon);
    C_ActiveSequencer* const laser = Named(new C_ActiveSequencer(&tree), "C_ActiveSequencer");
    weapon->AddChild(laser);
    laser->AddChild(Named(new StubLeaf(&tree, body, cInRange), "L_ProximityDetection3"));
    laser->AddChild(Delayed(Named(new D_Delay(&tree), "D_Delay"), cLaserDelay,
                            Named(new StubWeapon(&tree, body, cLaser), "L_LaserProj")));
    weapon->AddChild(Delayed(Named(new D_Delay(&tree), "D_Delay2"), cMissileDelay,
                             Named(new StubWeapon(&tree, body, cMissiles), "L_FighterMissiles")));

    combat->AddChild(Named(new StubAvoidance(&tree, body), "L_ObsAvoidance"));
    combat->AddChild(Named(new StubSteering(&tree, body), "L_DistBasedSteering"));
    root->AddChild(Named(new StubLeaf(&tree, body, cDeath), "L_CheckDeath"));
}

struct TreeFighters
{
    std::vector<Body>                       bodies;
    std::vector<std::unique_ptr<T_Fighter>> trees;

    explicit TreeFighters(const int count) : bodies(static_cast<std::size_t>(count))
    {
        for (int i = 0; i < count; ++i)
        {
            bodies[i].index = i;
            trees.push_back(std::make_unique<T_Fighter>());
            BuildFighter(*trees.back(), bodies[i]);
        }
    }

    void Frame()
    {
        for (const std::unique_ptr<T_Fighter>& tree : trees)
        {
            tree->Update();
        }
    }
};

// Theirs: the same fighter as a hand-written state machine. Leaves runs a
// leaf by slot and stops one that is running, as a tree aborts it.
struct FighterKeys
{
    float    disengageFleeDistance = 50.0f;
    bool     withArrival = false;
    float    arrivalRad = 20.0f;
    ZVector3 obsAvoidanceVec;
    ZVector3 moveTarget;
    float    maxSpeed = 20.0f;
    float    maxSteeringForce = 0.4f;
};

template<typename Leaves>
class FighterMachine
{
public:
    void Frame()
    {
        if (leaves.Run(cHealth) != BTBaseNode::SUCCESS)
        {
            // Leaving combat drops every manoeuvre and wait in progress.
            leaves.StopCombat();
            evadeStep = 0;
            attacking = false;
            missileChosen = false;
            laserWaiting = false;
            missileWaiting = false;
        }
        else
        {
            Manoeuvre();
            Attack();
            leaves.Run(cAvoid);
            leaves.Run(cSteer);
        }
        leaves.Run(cDeath);
    }

    Leaves leaves;

private:
    // Evade when something is close: disengage, then get in front; else
    // chase. A chase in progress stops once evading has had its turn.
    void Manoeuvre()
    {
        if (evadeStep == 0)
        {
            evadeStep = leaves.Run(cClose) == BTBaseNode::SUCCESS ? 1 : 0;
        }
        if (evadeStep == 0)
        {
            leaves.Run(cChase);
            return;
        }
        if (evadeStep == 1 && leaves.Run(cDisengage) == BTBaseNode::SUCCESS)
        {
            evadeStep = 2;
        }
        if (evadeStep == 2 && leaves.Run(cFront) == BTBaseNode::SUCCESS)
        {
            evadeStep = 0;
        }
        leaves.Stop(cChase);
    }

    // The laser every 0.2 s while in range; out of range, a missile volley
    // after a 5 s wait that nothing interrupts.
    void Attack()
    {
        if (!attacking)
        {
            missileChosen = false;
            if (leaves.Run(cSight) != BTBaseNode::SUCCESS)
            {
                return;
            }
        }
        attacking = true;
        if (!missileChosen)
        {
            if (leaves.Run(cInRange) == BTBaseNode::SUCCESS)
            {
                attacking = Wait(laserWaiting, laserElapsed, cLaserDelay, cLaser);
                return;
            }
            laserWaiting = false;
            missileChosen = true;
        }
        attacking = Wait(missileWaiting, missileElapsed, cMissileDelay, cMissiles);
    }

    // True while still waiting; fires when the wait is over.
    bool Wait(bool& waiting, float& elapsed, const float seconds, const int slot)
    {
        if (!waiting)
        {
            elapsed = 0.0f;
        }
        elapsed += ZTime::GetInstance().deltaTime;
        waiting = !(elapsed >= seconds);
        if (!waiting)
        {
            leaves.Run(slot);
        }
        return waiting;
    }

    int   evadeStep = 0;
    bool  attacking = false;
    bool  missileChosen = false;
    bool  laserWaiting = false;
    float laserElapsed = 0.0f;
    bool  missileWaiting = false;
    float missileElapsed = 0.0f;
};

// The stub leaves' work on the machine's own keys; nothing runs between
// frames, so stopping a leaf does nothing.
struct StubLeaves
{
    NodeStatus Run(const int slot)
    {
        switch (slot)
        {
        case cDisengage:
            return Move(slot, keys.disengageFleeDistance);
        case cFront:
        case cChase:
            return Move(slot, keys.maxSpeed);
        case cLaser:
        case cMissiles:
            Fire(body, slot);
            return Decide(body, slot);
        case cAvoid:
            AvoidWork(body, keys.maxSpeed, keys.obsAvoidanceVec);
            return Decide(body, slot);
        case cSteer:
            SteerWork(body, keys.moveTarget, keys.obsAvoidanceVec, keys.withArrival, keys.arrivalRad, keys.maxSpeed,
                      keys.maxSteeringForce);
            return Decide(body, slot);
        default:
            return Decide(body, slot);
        }
    }

    void Stop(int) {}
    void StopCombat() {}

    NodeStatus Move(const int slot, const float reference)
    {
        const NodeStatus result = Decide(body, slot);
        MoveWork(body, slot, reference, keys.moveTarget, keys.withArrival, keys.arrivalRad);
        return result;
    }

    FighterKeys keys;
    Body        body;
};

// One object per fighter, as the trees are.
struct MachineFighters
{
    std::vector<std::unique_ptr<FighterMachine<StubLeaves>>> fighters;

    explicit MachineFighters(const int count)
    {
        for (int i = 0; i < count; ++i)
        {
            fighters.push_back(std::make_unique<FighterMachine<StubLeaves>>());
            fighters.back()->leaves.body.index = i;
        }
    }

    void Frame()
    {
        for (const std::unique_ptr<FighterMachine<StubLeaves>>& fighter : fighters)
        {
            fighter->Frame();
        }
    }
};

bool SameBodies(const Body& tree, const Body& machine)
{
    return tree.calls == machine.calls && tree.lasers == machine.lasers && tree.missiles == machine.missiles &&
           tree.position == machine.position && tree.velocity == machine.velocity;
}

// Both sides for one fighter count, made once: building a second set after
// freeing a first would time the heap's reuse order rather than the fighters.
struct Fleet
{
    explicit Fleet(const int count) : trees(count), machines(count) {}

    // Both sides from the start, frame by frame: the same leaf calls in the
    // same order, the same shots and the same flight. Both weapons must have
    // fired, or the comparison would not cover them.
    bool SameDecisions()
    {
        for (frame = 0; frame < cCheckedFrames; ++frame)
        {
            trees.Frame();
            machines.Frame();
            for (std::size_t i = 0; i < trees.bodies.size(); ++i)
            {
                if (!SameBodies(trees.bodies[i], machines.fighters[i]->leaves.body))
                {
                    return false;
                }
            }
        }
        int lasers = 0;
        int missiles = 0;
        for (const Body& body : trees.bodies)
        {
            lasers += body.lasers;
            missiles += body.missiles;
        }
        return lasers > 0 && missiles > 0;
    }

    TreeFighters    trees;
    MachineFighters machines;
};

Fleet& FleetOf(const int count)
{
    static std::map<int, std::unique_ptr<Fleet>> fleets;
    std::unique_ptr<Fleet>& fleet = fleets[count];
    if (fleet == nullptr)
    {
        ZTime::GetInstance().deltaTime = cFrameTime;
        fleet = std::make_unique<Fleet>(count);
        if (!fleet->SameDecisions())
        {
            std::fprintf(stderr, "the state machine and the tree decide differently, or a weapon never fired\n");
            std::exit(1);
        }
    }
    return *fleet;
}

void FighterFrameOurs(benchmark::State& state)
{
    TreeFighters& fighters = FleetOf(static_cast<int>(state.range(0))).trees;
    for (auto _ : state)
    {
        fighters.Frame();
        ++frame;
    }
    benchmark::DoNotOptimize(fighters.bodies.data());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void FighterFrameTheirs(benchmark::State& state)
{
    MachineFighters& fighters = FleetOf(static_cast<int>(state.range(0))).machines;
    for (auto _ : state)
    {
        fighters.Frame();
        ++frame;
    }
    benchmark::DoNotOptimize(fighters.fighters.data());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Real fighters.

constexpr int   cRealFrames = 120;
constexpr float cGridSpacing = 6.0f;

// The leaves of a fighter's tree by slot, found by name.
const char* const cLeafNames[cSlotCount] = {
    "L_HealthShieldDetection", "L_ProximityDetection",  "L_Disengage",       "L_MoveToObjFront",
    "L_Chase",                 "L_ProximityDetection2", "L_ProximityDetection3", "L_LaserProj",
    "L_FighterMissiles",       "L_ObsAvoidance",        "L_DistBasedSteering",   "L_CheckDeath",
};

BTBaseNode* FindNode(BTBaseNode* const node, const std::string& name)
{
    if (node == nullptr || node->name == name)
    {
        return node;
    }
    if (CompositeNode* const composite = dynamic_cast<CompositeNode*>(node))
    {
        for (BTBaseNode* const child : composite->children)
        {
            if (BTBaseNode* const found = FindNode(child, name))
            {
                return found;
            }
        }
        return nullptr;
    }
    DecoratorNode* const decorator = dynamic_cast<DecoratorNode*>(node);
    return decorator != nullptr ? FindNode(decorator->child, name) : nullptr;
}

// A ship's own leaves, ticked by the tick rule as its tree ticks them; a
// leaf the tree would abort is aborted.
struct ShipLeaves
{
    NodeStatus Run(const int slot) { return nodes[static_cast<std::size_t>(slot)]->Tick(); }

    void Stop(const int slot)
    {
        BTBaseNode* const node = nodes[static_cast<std::size_t>(slot)];
        if (node->status == BTBaseNode::RUNNING)
        {
            node->Abort();
        }
    }

    // Every leaf below the combat parallel, in the tree's order.
    void StopCombat()
    {
        for (int slot = cClose; slot <= cSteer; ++slot)
        {
            Stop(slot);
        }
    }

    std::array<BTBaseNode*, cSlotCount> nodes{};
};

Interface::Factory& Factory()
{
    return *Interface::Factory::GetInstance();
}

Transform& TransformOf(GameObject* const object)
{
    return *object->GetComponent<Transform>();
}

void Refresh(Transform& transform)
{
    transform.m_matrixValid = false;
    transform.ApplyTRS();
}

// Ships of a cube of 10 a side around the origin, each with a Rigidbody, a
// CommonShipSys, a T_Fighter built by its Start and the probe child its
// avoidance looks for.
struct ShipFleet
{
    explicit ShipFleet(const int count)
    {
        for (int i = 0; i < count; ++i)
        {
            GameObject* const ship = Factory().CreateGameObject("Fighter", false);
            ship->tag = "Enemy";
            for (const char* const component : { "Transform", "Rigidbody", "CommonShipSys" })
            {
                Factory().AddComponent(ship, component, false);
            }
            TransformOf(ship).m_scale = ZVector3(1.0f, 1.0f, 1.0f);
            GameObject* const probe = Factory().CreateGameObject("ObsCol", false);
            Factory().AddComponent(probe, "Transform", false);
            TransformOf(probe).m_scale = ZVector3(1.0f, 1.0f, 1.0f);
            probe->SetParent(ship->id);
            T_Fighter* const tree = dynamic_cast<T_Fighter*>(Factory().AddComponent(ship, "T_Fighter", false));
            tree->CallStartFn();
            ships.push_back(ship);
            trees.push_back(tree);
        }
        Place();
    }

    void Place()
    {
        for (std::size_t i = 0; i < ships.size(); ++i)
        {
            const float x = static_cast<float>(i % 10);
            const float y = static_cast<float>(i / 10 % 10);
            const float z = static_cast<float>(i / 100);
            Transform& transform = TransformOf(ships[i]);
            transform.m_position = (ZVector3(x, y, z) - ZVector3(4.5f, 4.5f, 4.5f)) * cGridSpacing;
            ships[i]->GetComponent<Rigidbody>()->velocity = ZVector3();
            Refresh(transform);
        }
    }

    // What the physics step does to them: positions by velocity.
    void Fly()
    {
        for (GameObject* const ship : ships)
        {
            Transform& transform = TransformOf(ship);
            transform.m_position += ship->GetComponent<Rigidbody>()->velocity * cFrameTime;
            Refresh(transform);
        }
    }

    std::vector<GameObject*> ships;
    std::vector<T_Fighter*>  trees;
};

bool SameKeys(const Blackboard& a, const Blackboard& b)
{
    return *a.Read<ZVector3>("moveTarget") == *b.Read<ZVector3>("moveTarget") &&
           *a.Read<ZVector3>("obsAvoidanceVec") == *b.Read<ZVector3>("obsAvoidanceVec") &&
           *a.Read<float>("maxSpeed") == *b.Read<float>("maxSpeed") &&
           *a.Read<float>("maxSteeringForce") == *b.Read<float>("maxSteeringForce") &&
           *a.Read<float>("arrivalRad") == *b.Read<float>("arrivalRad") &&
           *a.Read<bool>("withArrival") == *b.Read<bool>("withArrival");
}

struct RealFleets
{
    explicit RealFleets(const int count) : treeShips(count), machineShips(count)
    {
        player = Factory().CreateGameObject("PlayerShip", false);
        player->tag = "Player";
        Factory().AddComponent(player, "Transform", false);
        Factory().AddComponent(player, "Rigidbody", false);
        for (T_Fighter* const tree : machineShips.trees)
        {
            machines.push_back(std::make_unique<FighterMachine<ShipLeaves>>());
            for (int slot = 0; slot < cSlotCount; ++slot)
            {
                machines.back()->leaves.nodes[static_cast<std::size_t>(slot)] = FindNode(tree->root, cLeafNames[slot]);
            }
        }
        PlacePlayer(ZVector3(0.0f, 0.0f, -1000.0f));
    }

    void PlacePlayer(const ZVector3& position)
    {
        TransformOf(player).m_position = position;
        Refresh(TransformOf(player));
    }

    void TreePass()
    {
        for (T_Fighter* const tree : treeShips.trees)
        {
            tree->Update();
        }
    }

    void MachinePass()
    {
        for (const std::unique_ptr<FighterMachine<ShipLeaves>>& machine : machines)
        {
            machine->Frame();
        }
    }

    // Each side flies on its own from the same random sequence: the player
    // far, then among the ships, where they evade, shoot and fire volleys.
    bool SameFlights()
    {
        const ZVector3 stations[] = { ZVector3(0.0f, 0.0f, -1000.0f), ZVector3(0.0f, 0.0f, 0.0f) };
        for (const ZVector3& station : stations)
        {
            PlacePlayer(station);
            MathLib::SeedRand(1);
            for (int f = 0; f < cRealFrames; ++f)
            {
                TreePass();
                treeShips.Fly();
            }
            MathLib::SeedRand(1);
            for (int f = 0; f < cRealFrames; ++f)
            {
                MachinePass();
                machineShips.Fly();
            }
            for (std::size_t i = 0; i < treeShips.ships.size(); ++i)
            {
                GameObject* const a = treeShips.ships[i];
                GameObject* const b = machineShips.ships[i];
                if (a->GetComponent<Rigidbody>()->velocity != b->GetComponent<Rigidbody>()->velocity ||
                    TransformOf(a).m_position != TransformOf(b).m_position ||
                    !SameKeys(treeShips.trees[i]->blackboard, machineShips.trees[i]->blackboard))
                {
                    return false;
                }
            }
        }
        return true;
    }

    ShipFleet                                              treeShips;
    ShipFleet                                              machineShips;
    std::vector<std::unique_ptr<FighterMachine<ShipLeaves>>> machines;
    GameObject*                                            player = nullptr;
};

RealFleets& TheRealFleets()
{
    static std::unique_ptr<RealFleets> fleets;
    if (fleets == nullptr)
    {
        ZTime::GetInstance().deltaTime = cFrameTime;
        Factory().RegisterCoreComponents();
        fleets = std::make_unique<RealFleets>(cFighters);
        // Among the ships the weapons find no prefabs and say so; the
        // comparison needs none.
        std::ostringstream silenced;
        std::streambuf* const console = std::cout.rdbuf(silenced.rdbuf());
        const bool same = fleets->SameFlights();
        std::cout.rdbuf(console);
        if (!same)
        {
            std::fprintf(stderr, "the real fighters fly differently under the tree and the state machine\n");
            std::exit(1);
        }
        fleets->treeShips.Place();
        fleets->machineShips.Place();
        fleets->PlacePlayer(ZVector3(0.0f, 0.0f, -1000.0f));
    }
    return *fleets;
}

void FighterPassOurs(benchmark::State& state)
{
    RealFleets& fleets = TheRealFleets();
    for (auto _ : state)
    {
        fleets.TreePass();
    }
    state.SetItemsProcessed(state.iterations() * cFighters);
}

void FighterPassTheirs(benchmark::State& state)
{
    RealFleets& fleets = TheRealFleets();
    for (auto _ : state)
    {
        fleets.MachinePass();
    }
    state.SetItemsProcessed(state.iterations() * cFighters);
}

} // namespace

// Other programs on the machine share its caches and slow the fleets by
// bursts: repetitions in random order, the fastest standing for each side.
void Repeated(benchmark::internal::Benchmark* const side)
{
    side->Unit(benchmark::kMicrosecond)->Repetitions(15)->ComputeStatistics("min", bench::Fastest)->ReportAggregatesOnly(true);
}

BENCHMARK(FighterFrameOurs)->Name("FighterFrame1000/ours")->Arg(cFighters)->Apply(Repeated);
BENCHMARK(FighterFrameTheirs)->Name("FighterFrame1000/theirs")->Arg(cFighters)->Apply(Repeated);
BENCHMARK(FighterFrameOurs)->Name("FighterFrame50/ours")->Arg(50)->Apply(Repeated);
BENCHMARK(FighterFrameTheirs)->Name("FighterFrame50/theirs")->Arg(50)->Apply(Repeated);
BENCHMARK(FighterPassOurs)->Name("FighterPass1000/ours")->Apply(Repeated);
BENCHMARK(FighterPassTheirs)->Name("FighterPass1000/theirs")->Apply(Repeated);

int main(int argc, char** argv)
{
    // Repetitions interleaved unless the command line says otherwise.
    std::vector<char*> arguments(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    double passMicroseconds = 0.0;
    if (reporter.OursSeconds("FighterPass1000", passMicroseconds))
    {
        std::printf("\nreal T_Fighter, player out of range: %.1f ns per fighter per frame\n",
                    passMicroseconds * 1000.0 / cFighters);
    }
    benchmark::Shutdown();
    return 0;
}

#pragma once

#include "ai/BTBaseNode.h"

#include "math/Vector3.h"
#include "physics/OwnerComponents.h"
#include "runtime/ComponentOf.h"
#include "runtime/GameObject.h"

#include <string>
#include <vector>

class Rigidbody;
class Transform;

// A node without children. Its helpers are what every leaf shares: the owner
// (the object carrying the tree), targets found by tag, the External
// Blackboard's target override, and one message per node for each thing a
// step finds missing, whose step is then skipped. Leaves reach the keys of
// the own blackboard through slots (BlackboardSlot).
class LeafNode : public BTBaseNode
{
public:
    LeafNode(BehaviourTree* owner, int nodeType);

    bool          Abort() override;

protected:
    // Null when the tree has no object: the tree editor builds trees alone.
    GameObject*   OwnerObject() const;
    // Both reported when missing.
    Transform*    OwnerTransform();
    Rigidbody*    OwnerBody();
    // The first object with the tag, when it has a Transform, which parts
    // then holds; null, reported, otherwise.
    GameObject*   FindPlaced(const std::string& tag, OwnerComponents& parts);
    // With useExternal set, a string "targetTag" of the External Blackboard
    // replaces targetTag.
    void          ApplyExternalTarget(bool useExternal, std::string& targetTag) const;

    // "<kind> "<name>": no <what>", once per node and what.
    void          ReportMissingOnce(const std::string& what);

private:
    std::vector<std::string> reportedMissing;
};

// The keys the leaves share.
namespace BlackboardKey
{
extern const std::string moveTarget;
extern const std::string withArrival;
extern const std::string arrivalRad;
extern const std::string maxSpeed;
extern const std::string maxSteeringForce;
extern const std::string obsAvoidanceVec;
extern const std::string disengageFleeDistance;
extern const std::string targetTag;
// What L_Steering adds to its steering, in this order, when present.
extern const std::string steeringVectors[5];
}

// Raised by the factory after every change of its stores: what was found in
// them stays valid while it holds.
unsigned long long StoreGeneration();

// A component of an object as a leaf asks for it on every tick: looked up
// again only after the stores changed, or for another object.
template<typename T>
class ComponentSlot
{
public:
    // Null without the object or its component.
    T*                 Get(GameObject* object);

private:
    unsigned long long generation = 0;
    const GameObject*  seenFor = nullptr;
    T*                 component = nullptr;
};

template<typename T>
T* ComponentSlot<T>::Get(GameObject* const object)
{
    if (generation != StoreGeneration() || seenFor != object)
    {
        component = ComponentOf<T>(object);
        generation = StoreGeneration();
        seenFor = object;
    }
    return component;
}

// The leaves' up: (0, 1, 0).
extern const MathLib::ZVector3 cLeafUp;

// v turned about a unit axis by degrees.
MathLib::ZVector3 RotatedAbout(const MathLib::ZVector3& v, const MathLib::ZVector3& axis, float degrees);

#pragma once

#include "ai/BTBaseNode.h"

#include "math/Vector3.h"

#include <string>
#include <vector>

class GameObject;
class Rigidbody;
class Transform;

// A node without children. Its helpers are what every leaf shares: the owner
// (the object carrying the tree), targets found by tag, the External
// Blackboard's target override, the keys of the own blackboard, and one
// message per node for each thing a step finds missing, whose step is then
// skipped.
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
    // The first object with the tag; null, reported, when none has it.
    GameObject*   FindTagged(const std::string& tag);
    // With useExternal set, a string "targetTag" of the External Blackboard
    // replaces targetTag.
    void          ApplyExternalTarget(bool useExternal, std::string& targetTag) const;

    // The own blackboard's value of key, or fallback without one.
    template<typename T>
    T             ReadKey(const std::string& key, const T& fallback) const;
    template<typename T>
    void          WriteKey(const std::string& key, const T& value);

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

// The leaves' up: (0, 1, 0).
extern const MathLib::ZVector3 cLeafUp;

// v turned about a unit axis by degrees.
MathLib::ZVector3 RotatedAbout(const MathLib::ZVector3& v, const MathLib::ZVector3& axis, float degrees);

template<typename T>
T LeafNode::ReadKey(const std::string& key, const T& fallback) const
{
    const Blackboard* const blackboard = OwnBlackboard();
    const T* const value = blackboard != nullptr ? blackboard->Read<T>(key) : nullptr;
    return value != nullptr ? *value : fallback;
}

template<typename T>
void LeafNode::WriteKey(const std::string& key, const T& value)
{
    if (Blackboard* const blackboard = OwnBlackboard())
    {
        blackboard->Write(key, value);
    }
}

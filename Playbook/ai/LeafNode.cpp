/*
 * Gives leaves their way to the world outside the tree: the object that carries it, that object's
 * components, and other objects found by tag. Lookups return null when something is missing and
 * report it themselves, so a leaf only has to test the result and give up. Tagged objects are
 * remembered in one list that all leaves share, while the record of what was reported belongs to
 * each leaf.
 */
#include "ai/LeafNode.h"

#include "ai/BehaviourTree.h"
#include "infrastructure/Missing.h"
#include "math/MathFunctions.h"
#include "math/Matrix3.h"
#include "runtime/Factory.h"
#include "runtime/GameObject.h"

#include <algorithm>
#include <vector>

namespace BlackboardKey
{
// A BlackboardSlot keeps a reference to its key, not a copy, so these strings have to outlive the
// slots made from them.
const std::string moveTarget = "moveTarget";
const std::string withArrival = "withArrival";
const std::string arrivalRad = "arrivalRad";
const std::string maxSpeed = "maxSpeed";
const std::string maxSteeringForce = "maxSteeringForce";
const std::string obsAvoidanceVec = "obsAvoidanceVec";
const std::string disengageFleeDistance = "disengageFleeDistance";
const std::string targetTag = "targetTag";
// The first entry spells out the same key as obsAvoidanceVec above; the two have to change
// together.
const std::string steeringVectors[5] = {
    "obsAvoidanceVec", "unalignedAvoidanceVec", "alignmentVec", "cohesionVec", "seperationVec",
};
}

const MathLib::ZVector3 cLeafUp(0.0f, 1.0f, 0.0f);

unsigned long long StoreGeneration()
{
    return Interface::storeGeneration;
}

namespace
{

// The first object of a tag as the factory finds it, remembered while the
// stores stay as they were and it keeps the tag: every leaf of every ship
// asks each frame, and the factory walks its id table for each question.
// A miss is asked again every time.
struct TaggedObject
{
    std::string        tag;
    unsigned long long generation = 0;
    GameObject*        found = nullptr;
};

GameObject* FirstTagged(const std::string& tag)
{
    static std::vector<TaggedObject> remembered;
    std::vector<TaggedObject>::iterator entry = std::find_if(
        remembered.begin(), remembered.end(), [&tag](const TaggedObject& known) { return known.tag == tag; });
    // The order matters: the remembered pointer is followed only once the generation shows that
    // the stores have not changed, since the object might be gone otherwise. The tag is compared
    // last because an object can be retagged without a new generation.
    if (entry != remembered.end() && entry->generation == StoreGeneration() && entry->found->tag == tag)
    {
        return entry->found;
    }
    GameObject* const found = GetFactory()->FindGameObjectWithTag(tag);
    if (found == nullptr)
    {
        return nullptr;
    }
    if (entry == remembered.end())
    {
        // Inserting may move the whole vector, so entry is taken from the returned iterator. The 0
        // and null are overwritten just below.
        entry = remembered.insert(remembered.end(), TaggedObject{ tag, 0, nullptr });
    }
    entry->generation = StoreGeneration();
    entry->found = found;
    return found;
}

} // namespace

MathLib::ZVector3 RotatedAbout(const MathLib::ZVector3& v, const MathLib::ZVector3& axis, const float degrees)
{
    MathLib::ZMatrix3 rotation;
    rotation.Rotate(axis, MathLib::DegToRad(degrees));
    return MathLib::Transform(rotation, v);
}

LeafNode::LeafNode(BehaviourTree* const tree, const int kind) : BTBaseNode(tree, cLeaf, kind)
{
}

bool LeafNode::Abort()
{
    if (notAbortable)
    {
        return false;
    }
    status = FAILURE;
    OnTerminate();
    return true;
}

GameObject* LeafNode::OwnerObject() const
{
    // The first owner is the tree, the second the object that carries the tree.
    return owner != nullptr ? owner->owner : nullptr;
}

Transform* LeafNode::OwnerTransform()
{
    Transform* const transform = owner != nullptr ? owner->OwnerTransform() : nullptr;
    if (transform == nullptr)
    {
        ReportMissingOnce(OwnerObject() == nullptr ? "object carrying the tree" : "Transform on its object");
    }
    return transform;
}

Rigidbody* LeafNode::OwnerBody()
{
    Rigidbody* const body = owner != nullptr ? owner->OwnerBody() : nullptr;
    if (body == nullptr)
    {
        ReportMissingOnce(OwnerObject() == nullptr ? "object carrying the tree" : "Rigidbody on its object");
    }
    return body;
}

// The caller hands in its own component cache, which is asked for the Transform here. A non-null
// result therefore means that the object has a Transform as well.
GameObject* LeafNode::FindPlaced(const std::string& tag, OwnerComponents& parts)
{
    GameObject* const found = FirstTagged(tag);
    if (found == nullptr)
    {
        ReportMissingOnce("object tagged \"" + tag + "\"");
        return nullptr;
    }
    if (parts.GetTransform(found) == nullptr)
    {
        ReportMissingOnce("Transform on the object tagged \"" + tag + "\"");
        return nullptr;
    }
    return found;
}

void LeafNode::ApplyExternalTarget(const bool useExternal, std::string& targetTag) const
{
    // The caller's tag is left as it was when the external blackboard is not wanted, is not set,
    // or holds no string under targetTag.
    const Blackboard* const external = useExternal ? ExternalBlackboard() : nullptr;
    const std::string* const tag = external != nullptr ? external->Read<std::string>(BlackboardKey::targetTag) : nullptr;
    if (tag != nullptr)
    {
        targetTag = *tag;
    }
}

void LeafNode::ReportMissingOnce(const std::string& what)
{
    // Messages are told apart by their full text, so one leaf can report several different things,
    // but each of them once, even if it turns up and goes missing again.
    if (std::find(reportedMissing.begin(), reportedMissing.end(), what) != reportedMissing.end())
    {
        return;
    }
    reportedMissing.push_back(what);
    ReportMissing(std::string(NodeKindName(nodeType)) + " \"" + name + "\"", what);
}

/*
 * Puts a target on a blackboard before a child node runs and restores saved values at the end.
 * D_SetTarget saves the four target keys, looks the target up, writes the keys and ticks its
 * child; OnTerminate puts the saved values back. D_FindClosestTarget scans the objects in the
 * factory, copies the nearest match into the search fields and leaves the rest to the base Update.
 */
#include "ai/TargetDecorators.h"

#include "ai/BehaviourTree.h"
#include "platform/MessageBox.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <limits>

namespace
{

} // namespace

D_SetTarget::D_SetTarget(BehaviourTree* const tree) : D_SetTarget(tree, NodeKind::D_SetTarget)
{
}

D_SetTarget::D_SetTarget(BehaviourTree* const tree, const int kind) : DecoratorNode(tree, kind)
{
    AddBlackboardKey("targetID", &searchID);
    AddBlackboardKey("targetName", &searchName);
    AddBlackboardKey("targetTag", &searchTag);
    AddBlackboardKey("targetPos", &fixedPos);
}

Blackboard* D_SetTarget::TargetBlackboard()
{
    if (!useExternal)
    {
        return OwnBlackboard();
    }
    Blackboard* const external = ExternalBlackboard();
    if (external == nullptr && !missingExternalReported)
    {
        // A box on every tick would stop the game.
        missingExternalReported = true;
        platform::ShowMessageBox("External Blackboard not found", "Behavior Tree Error");
    }
    return external;
}

void D_SetTarget::SaveTargetKeys(const Blackboard& blackboard)
{
    // A key that is not found leaves its saved field unchanged, so OnTerminate then writes an
    // older value or the default, such as -1 for the ID.
    if (const int* const id = blackboard.Read<int>("targetID"))
    {
        savedID = *id;
    }
    if (const std::string* const targetName = blackboard.Read<std::string>("targetName"))
    {
        savedName = *targetName;
    }
    if (const std::string* const tag = blackboard.Read<std::string>("targetTag"))
    {
        savedTag = *tag;
    }
    if (const MathLib::ZVector3* const position = blackboard.Read<MathLib::ZVector3>("targetPos"))
    {
        savedPos = *position;
    }
}

GameObject* D_SetTarget::FindTarget() const
{
    Interface::FactoryInterface* const factory = GetFactory();
    switch (targetMode)
    {
    case cByID:
        return factory->GetGameObjectByID(searchID);
    case cByName:
        return factory->FindGameObject(searchName);
    case cByTag:
        return factory->FindGameObjectWithTag(searchTag);
    // A fixed position has no object; Update handles that mode before it gets here.
    default:
        return nullptr;
    }
}

NodeStatus D_SetTarget::Update()
{
    Blackboard* const blackboard = TargetBlackboard();
    if (blackboard == nullptr)
    {
        return FAILURE;
    }
    // Must precede the writes below: OnTerminate restores what is saved here.
    SaveTargetKeys(*blackboard);
    if (targetMode == cFixedPosition)
    {
        // The ID, name and tag keys keep what they held; this mode sets a point, not an object.
        blackboard->Write("targetPos", fixedPos);
    }
    else if (targetMode >= cByID && targetMode <= cByTag)
    {
        GameObject* const target = FindTarget();
        // The object must also be registered under its own ID; otherwise the node fails and the
        // child is not ticked.
        if (target == nullptr || GetFactory()->GetGameObjectByID(target->id) == nullptr)
        {
            return FAILURE;
        }
        blackboard->Write("targetID", target->id);
        blackboard->Write("targetName", target->name);
        blackboard->Write("targetTag", target->tag);
        // Without a Transform the position stays what it was.
        if (const Transform* const placed = ComponentOf<Transform>(target))
        {
            blackboard->Write("targetPos", placed->m_position);
        }
    }
    // A targetMode outside the four constants gets here too, with no key written.
    return TickChild();
}

void D_SetTarget::OnTerminate()
{
    // Asks for the external blackboard directly, since TargetBlackboard could raise its message
    // box.
    Blackboard* const blackboard = useExternal ? ExternalBlackboard() : OwnBlackboard();
    if (blackboard == nullptr)
    {
        return;
    }
    blackboard->Write("targetID", savedID);
    blackboard->Write("targetName", savedName);
    blackboard->Write("targetTag", savedTag);
    blackboard->Write("targetPos", savedPos);
}

D_FindClosestTarget::D_FindClosestTarget(BehaviourTree* const tree)
    : D_SetTarget(tree, NodeKind::D_FindClosestTarget)
{
}

GameObject* D_FindClosestTarget::FindClosest() const
{
    const Transform* const own = owner != nullptr ? ComponentOf<Transform>(owner->owner) : nullptr;
    if (own == nullptr)
    {
        return nullptr;
    }
    GameObject* closest = nullptr;
    // Starting at infinity lets the first match in, whatever its finite distance.
    float closestDistance = std::numeric_limits<float>::infinity();
    for (GameObjectMap::value_type& group : GetFactory()->GetGameObjectMap())
    {
        for (GameObjectGroup::value_type& entry : group.second)
        {
            GameObject* const object = entry.second;
            const Transform* const placed = ComponentOf<Transform>(object);
            if (placed == nullptr)
            {
                continue;
            }
            for (const std::string& tag : searchTags)
            {
                if (object->tag != tag)
                {
                    continue;
                }
                // Only a strictly nearer object replaces: of equals the first met wins.
                const float distance = (placed->m_position - own->m_position).LengthSq();
                // These are squared lengths, which order the same as lengths without a square
                // root: 3 and 4 compare as 9 and 16.
                if (distance < closestDistance)
                {
                    closest = object;
                    closestDistance = distance;
                }
            }
        }
    }
    return closest;
}

NodeStatus D_FindClosestTarget::Update()
{
    GameObject* const closest = FindClosest();
    // Also the result when searchTags is empty or the owner has no Transform.
    if (closest == nullptr)
    {
        return FAILURE;
    }
    // The three fields are filled so that the lookup by ID, name or tag has a value from the found
    // object.
    searchID = closest->id;
    searchName = closest->name;
    searchTag = closest->tag;
    return D_SetTarget::Update();
}

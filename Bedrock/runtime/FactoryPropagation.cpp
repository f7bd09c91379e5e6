/*
 * Carries edits between a prefab template and its live instances without overwriting what an
 * instance has changed for itself. ApplyChangesToInstances compares the last two undo snapshots
 * and passes on the template's edit. ApplyChangesToPrefab goes the other way: it copies one
 * instance into the template, then spreads the result over the group, with the newest snapshot as
 * the earlier state. Both depend on which snapshots exist when they are called, and both remove
 * components the template does not have.
 */
#include "runtime/Factory.h"

#include "runtime/Component.h"
#include "runtime/GameObject.h"

#include <iterator>
#include <string>
#include <vector>

namespace
{

// Uses find at both levels, so a missing class or id gives null and the store gains no empty
// group.
Component* FiledComponent(const ComponentMap& store, const std::string& className, int componentId)
{
    const ComponentMap::const_iterator group = store.find(className);
    if (group == store.end())
    {
        return nullptr;
    }
    const ComponentGroup::const_iterator found = group->second.find(componentId);
    return found != group->second.end() ? found->second : nullptr;
}

// The pointer leads into the component's own varMap and is good only as long as that entry exists.
VarEntry* FindVariable(Component* component, const std::string& name)
{
    const VarMap::iterator found = component->varMap.find(name);
    return found != component->varMap.end() ? &found->second.second : nullptr;
}

// Each variable of the receiver that still holds the earlier value takes the
// newer one.
void CarryUnchangedValues(Component* receiver, Component* earlier, Component* newer, bool keepPosition)
{
    // If the template went from 5 to 8, an instance still at 5 becomes 8, while one set to 6 keeps
    // its 6.
    for (VarMap::value_type& variable : earlier->varMap)
    {
        // Instances stand in different places, so a position that happens to equal the template's
        // is still the instance's own.
        if (keepPosition && variable.first == "m_position")
        {
            continue;
        }
        // A variable that either side lacks is passed over; nothing is added to the receiver.
        VarEntry* const received = FindVariable(receiver, variable.first);
        VarEntry* const newValue = FindVariable(newer, variable.first);
        if (received != nullptr && newValue != nullptr && received->ValueEquals(variable.second.second))
        {
            received->CopyValue(*newValue);
        }
    }
}

} // namespace

namespace Interface
{

// The snapshot of the current state, or back snapshots before it; null when
// the list does not reach that far.
const UndoState* Factory::SnapshotBefore(int back) const
{
    // With undoIndex 3 and undoTrimOffset 0, back 1 gives position 2, the third snapshot. With
    // undoIndex 0 it gives -1, and there is none.
    const int position = undoIndex + undoTrimOffset - back;
    if (position < 0 || position >= static_cast<int>(undoList.size()))
    {
        return nullptr;
    }
    // Points into undoList, so it must not be kept beyond the life of that snapshot.
    return &*std::next(undoList.begin(), position);
}

void Factory::RemoveComponentsNotIn(GameObject* object, const GameObject* prefab)
{
    // The names are gathered first, because removing a component while walking object->components
    // could invalidate the iterator.
    std::vector<std::string> extra;
    for (const std::map<std::string, int>::value_type& entry : object->components)
    {
        if (prefab->components.count(entry.first) == 0)
        {
            extra.push_back(entry.first);
        }
    }
    for (const std::string& className : extra)
    {
        RemoveComponent(object, className, false);
    }
}

// The edit has to be in the newest snapshot already and the state before it in the one behind.
// With fewer than two snapshots, or no instances, nothing changes and the result is still true.
bool Factory::ApplyChangesToInstances(GameObject* prefab)
{
    const UndoState* const newest = SnapshotBefore(0);
    const UndoState* const earlier = SnapshotBefore(1);
    if (prefab == nullptr || newest == nullptr || earlier == nullptr)
    {
        return true;
    }
    // Live objects are grouped by the prefabName they carry, so one lookup finds all instances of
    // the template.
    const GameObjectMap::iterator group = gameObjectMap.find(prefab->prefabName);
    if (group == gameObjectMap.end())
    {
        return true;
    }
    for (GameObjectGroup::value_type& entry : group->second)
    {
        GameObject* const instance = entry.second;
        if (instance == nullptr)
        {
            continue;
        }
        for (const std::map<std::string, int>::value_type& listed : prefab->components)
        {
            // Both snapshots are searched with the template's present component id. A component
            // the template has only just gained is missing from the earlier one and is skipped
            // here.
            Component* const newer = FiledComponent(newest->prefabComponents, listed.first, listed.second);
            Component* const older = FiledComponent(earlier->prefabComponents, listed.first, listed.second);
            Component* const own = instance->GetComponent(listed.first, &componentMap);
            if (newer != nullptr && older != nullptr && own != nullptr)
            {
                CarryUnchangedValues(own, older, newer, true);
            }
        }
        // Runs after the values are carried, so a component class the template has lost goes from
        // its instances as well.
        RemoveComponentsNotIn(instance, prefab);
    }
    ++storeGeneration;
    return true;
}

// Here the newest snapshot supplies the template's earlier values. If it holds 5 and the instance
// was set to 8, the template becomes 8, and so does each other instance still at 5.
bool Factory::ApplyChangesToPrefab(GameObject* instance)
{
    const UndoState* const newest = SnapshotBefore(0);
    if (instance == nullptr || newest == nullptr)
    {
        return true;
    }
    const PrefabMap::iterator found = prefabMap.find(instance->prefabName);
    if (found == prefabMap.end() || found->second == nullptr)
    {
        return true;
    }
    GameObject* const prefab = found->second;
    // Comes before the loop over the group, since CarryTemplateInto reads the new values from the
    // live template.
    TakeInstanceIntoTemplate(instance, prefab);

    const GameObjectMap::iterator group = gameObjectMap.find(instance->prefabName);
    if (group != gameObjectMap.end())
    {
        for (GameObjectGroup::value_type& entry : group->second)
        {
            if (entry.second != nullptr)
            {
                CarryTemplateInto(entry.second, prefab, *newest);
            }
        }
    }
    ++storeGeneration;
    return true;
}

// Every value travels here, the Transform's included.
void Factory::TakeInstanceIntoTemplate(GameObject* instance, GameObject* prefab)
{
    for (const std::map<std::string, int>::value_type& listed : instance->components)
    {
        Component* const own = FiledComponent(componentMap, listed.first, listed.second);
        if (own == nullptr)
        {
            continue;
        }
        // The template lacks this class, so it gets a clone of the whole component. Only the
        // clone's id goes into its list; the component itself is looked up in prefabComponentMap.
        if (prefab->components.count(listed.first) == 0)
        {
            Component* const clone = CloneComponent(prefab, own, prefabComponentMap, componentMap, false);
            if (clone != nullptr)
            {
                // Only clones made for the template take this step; those made for live objects in
                // CarryTemplateInto do not.
                CheckAndRemoveFromPhysics(clone);
                prefab->components[listed.first] = clone->componentID;
            }
            continue;
        }
        Component* const held = prefab->GetComponent(listed.first, &prefabComponentMap);
        if (held == nullptr)
        {
            continue;
        }
        for (VarMap::value_type& variable : own->varMap)
        {
            // No comparison here: the instance's value replaces the template's wherever both have
            // the variable.
            VarEntry* const target = FindVariable(held, variable.first);
            if (target != nullptr)
            {
                target->CopyValue(variable.second.second);
            }
        }
    }
}

// An object that already has a component of a class the template has just
// gained keeps it: there is no earlier template value to compare with.
void Factory::CarryTemplateInto(GameObject* object, GameObject* prefab, const UndoState& newest)
{
    for (const std::map<std::string, int>::value_type& listed : prefab->components)
    {
        // The template takes over the Transform of the edited instance, but it is not passed on,
        // so the other objects stay where they are.
        if (listed.first == "Transform")
        {
            continue;
        }
        Component* const held = FiledComponent(prefabComponentMap, listed.first, listed.second);
        if (held == nullptr)
        {
            continue;
        }
        Component* const own = object->GetComponent(listed.first, &componentMap);
        if (own == nullptr)
        {
            // The two stores change places compared with TakeInstanceIntoTemplate: the clone is
            // made from the template's store for the live one.
            Component* const clone = CloneComponent(object, held, componentMap, prefabComponentMap, true);
            if (clone != nullptr)
            {
                object->components[listed.first] = clone->componentID;
            }
            continue;
        }
        Component* const before = FiledComponent(newest.prefabComponents, listed.first, listed.second);
        if (before != nullptr)
        {
            // Position is not held back here: the Transform was skipped above, and an m_position
            // in another component travels like any other value.
            CarryUnchangedValues(own, before, held, false);
        }
    }
    RemoveComponentsNotIn(object, prefab);
}

} // namespace Interface

/*
 * Makes, attaches, removes and clones components from the prototypes registered under their class
 * names. A component is filed by class name and id in the live or the prefab store, while its
 * object's component list maps the class name to that id. Adding and removing change both sides so
 * that they agree; cloning files only the clone and leaves the owner's list to the caller. These
 * changes raise storeGeneration, so pointers cached before them count as stale.
 */
#include "runtime/Factory.h"

#include "factory/graphics/components/TextComponent.h"
#include "physics/BoxCollider.h"
#include "physics/MeshCollider.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"
#include "reflection/ClassRegistry.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <iostream>

namespace Interface
{

// These six have no start-up registrar in any library; a second call finds
// them registered and changes nothing.
void Factory::RegisterCoreComponents()
{
    RegisterComponentType<Transform>();
    RegisterComponentType<Rigidbody>();
    RegisterComponentType<SphereCollider>();
    RegisterComponentType<BoxCollider>();
    RegisterComponentType<MeshCollider>();
    RegisterComponentType<TextComponent>();
}

// Null covers three cases: an unknown name, a name registered with a null prototype, and a
// prototype whose GetClass returns null. The new component is in no store yet, so the caller has
// to file it.
Component* Factory::MakeFromPrototype(const std::string& className, const char* operation)
{
    const ClassDataMap& registry = GetClassDataMap();
    const ClassDataMap::const_iterator prototype = registry.find(className);
    Component* const made =
        prototype != registry.end() && prototype->second != nullptr ? prototype->second->GetClass() : nullptr;
    if (made == nullptr)
    {
        std::cout << operation << ": no registered class makes a \"" << className << "\"" << std::endl;
    }
    return made;
}

// An unregistered class name makes nothing and leaves the object as it was.
Component* Factory::AddComponent(GameObject* object, const std::string& className, bool toPrefab)
{
    if (object == nullptr)
    {
        return nullptr;
    }
    const std::map<std::string, int>::const_iterator listed = object->components.find(className);
    // An object holds at most one component of a class; asking again returns the one it has and
    // uses up no id.
    if (listed != object->components.end())
    {
        // Looked up in the live store even for a prefab.
        return object->GetComponent(className, &componentMap);
    }

    Component* const component = MakeFromPrototype(className, "AddComponent");
    if (component == nullptr)
    {
        return nullptr;
    }
    // Live and prefab components draw on one counter: with it at 7, this component gets 7 and the
    // next new one gets 8, whichever store it goes into.
    const int id = componentCounter;
    ++componentCounter;
    object->components[className] = id;
    if (toPrefab)
    {
        prefabComponentMap[className][id] = component;
        CheckAndRemoveFromPhysics(component);
    }
    component->owner = object;
    component->componentID = id;
    component->className = className;
    // The prefab path returns before the raise that follows the live filing, so it needs this one.
    ++storeGeneration;
    if (toPrefab)
    {
        return component;
    }
    componentMap[className][id] = component;
    ++storeGeneration;
    // Of the live components only this class is initialised at once; others are returned without a
    // call to Init.
    if (className == "TextComponent")
    {
        component->Init();
    }
    return component;
}

void Factory::RemoveComponent(GameObject* object, const std::string& className, bool fromPrefab)
{
    if (object == nullptr)
    {
        return;
    }
    const std::map<std::string, int>::iterator listed = object->components.find(className);
    if (listed == object->components.end())
    {
        return;
    }
    ComponentMap& store = fromPrefab ? prefabComponentMap : componentMap;
    const ComponentMap::iterator group = store.find(className);
    ComponentGroup::iterator found;
    // The assignment runs only when the group exists, so found is set wherever it is read below.
    // On a miss the object's list keeps its entry.
    if (group == store.end() || (found = group->second.find(listed->second)) == group->second.end())
    {
        if (!fromPrefab)
        {
            std::cout << "Cannot find gameobj's comp" << std::endl;
        }
        return;
    }
    Component* const component = found->second;
    // Erasing invalidates found, hence the pointer taken first. The list entry goes last and by
    // iterator, since className may refer to the deleted component's own string.
    group->second.erase(found);
    ForgetLateStart(component);
    delete component;
    object->components.erase(listed);
    ++storeGeneration;
}

// The clone's variables designate its own members; the values come over by
// name.
Component* Factory::CloneComponent(GameObject* owner, Component* source, ComponentMap& destination, ComponentMap&,
                                   bool newID)
{
    if (source == nullptr)
    {
        return nullptr;
    }
    Component* const clone = MakeFromPrototype(source->className, "CloneComponent");
    if (clone == nullptr)
    {
        return nullptr;
    }
    clone->className = source->className;
    // A kept id suits only a store other than the source's: in the same one the clone would take
    // over the source's entry.
    if (newID)
    {
        clone->componentID = componentCounter;
        ++componentCounter;
    }
    else
    {
        clone->componentID = source->componentID;
    }
    destination[clone->className][clone->componentID] = clone;
    clone->owner = owner;
    ++storeGeneration;
    // Both tables are sorted by name: one walk over the two matches them,
    // where a look-up per variable would compare names again and again.
    VarMap::const_iterator original = source->varMap.begin();
    // With source names a, c and clone names b, c: for b the walk passes a and stops at c, so b
    // keeps the value it was made with; for c the names match and the value is copied.
    for (VarMap::value_type& variable : clone->varMap)
    {
        while (original != source->varMap.end() && original->first < variable.first)
        {
            ++original;
        }
        if (original == source->varMap.end())
        {
            break;
        }
        if (original->first == variable.first)
        {
            variable.second.second.CopyValue(original->second.second);
        }
    }
    return clone;
}

} // namespace Interface

/*
 * Rebuilds script classes while the program runs and replaces their live instances with ones from
 * the new library copy. RecompileScripts collects the class names, has Recompile build and load
 * them, then lets SwapReloadedBehaviours exchange the instances class by class. Old prototypes
 * must outlive the swap, because their defaults decide which values are carried over. Earlier
 * copies stay loaded afterwards, and CopyInUse tells whether a given copy still has objects
 * running its code.
 */
#include "runtime/Factory.h"

#include "runtime/Component.h"
#include "runtime/FactoryReload.h"
#include "runtime/FileWatcher.h"
#include "runtime/Monobehaviour.h"

#include <algorithm>
#include <cstddef>

namespace
{

// With more copies than this loaded, the next rebuild replaces every class.
const std::size_t FULL_REBUILD_COPIES = 50;

bool Listed(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A component's code lives where its virtual table does.
bool ComesFrom(const Component* component, Interface::Factory::LibraryHandle copy)
{
    // Reads the first pointer-sized word of the object, where the common C++ ABIs keep the virtual
    // table pointer. This holds only while Component is polymorphic and that pointer comes first.
    return component != nullptr
        && platform::AddressInLibrary(*reinterpret_cast<const void* const*>(component), copy);
}

bool AnyComesFrom(const ComponentMap& components, Interface::Factory::LibraryHandle copy)
{
    for (const ComponentMap::value_type& group : components)
    {
        for (const ComponentGroup::value_type& entry : group.second)
        {
            if (ComesFrom(entry.second, copy))
            {
                return true;
            }
        }
    }
    return false;
}

} // namespace

namespace Interface
{

const std::vector<Factory::LoadedLibrary>& Factory::GetLoadedLibraries() const
{
    return loadedLibraries;
}

// Passing true for all rebuilds each registered class. The result is true even when the build
// fails; a longer GetLoadedLibraries list is the sign of success.
bool Factory::RecompileScripts(bool all)
{
    FileWatcher& watcher = FileWatcher::GetInstance();
    recompiling = true;
    changedClasses = watcher.CopyChangedClasses();
    allChangedClasses = changedClasses;
    // With 50 copies loaded a normal rebuild still happens; the 51st makes the next one full.
    const bool full = all || loadedLibraries.size() > FULL_REBUILD_COPIES;
    if (full)
    {
        for (const ClassDataMap::value_type& entry : GetClassDataMap())
        {
            if (Listed(allChangedClasses, entry.first))
            {
                continue;
            }
            // Two lists with two uses: changedClasses names what is rebuilt, allChangedClasses
            // what is swapped. In a full rebuild a class that is no Monobehaviour enters only the
            // first, so its live instances stay as they are.
            if (dynamic_cast<Monobehaviour*>(entry.second) != nullptr)
            {
                allChangedClasses.push_back(entry.first);
            }
            changedClasses.push_back(entry.first);
        }
    }

    // The count rises whether or not the build succeeds, so a number is not used again after a
    // failure.
    const int number = buildCount;
    buildCount = number + 1;
    LibraryHandle copy = nullptr;
    Recompile(copy, number);
    recompiling = false;

    // With nothing loaded no registrar ran: nothing was replaced, so this
    // swaps nothing and deletes nothing.
    SwapReloadedBehaviours(&copy, reloadFlag, false);
    // Deleted after the swap has read their defaults and before any copy is unloaded, since their
    // destructors may lie in an old copy.
    for (ClassDataMap::value_type& entry : oldPrototypes)
    {
        delete entry.second;
    }
    oldPrototypes.clear();

    if (copy != nullptr)
    {
        // Only a rebuild forced by the number of copies unloads old ones. It happens before the
        // new copy joins the list, so the new one is not among those to unload.
        if (full && !all)
        {
            UnloadLibraryCopies();
        }
        loadedLibraries.push_back({ copy, number });
        watcher.ClearChangedClasses();
    }
    // A failed build keeps the watcher's list, so the next one tries again.
    changedClasses.clear();
    allChangedClasses.clear();
    return true;
}

bool Factory::SwapReloadedBehaviours(void*, bool, bool selected)
{
    // Only the classes of the rebuild are ever asked for.
    if (selected)
    {
        return true;
    }
    const ClassDataMap& registry = GetClassDataMap();
    for (const std::string& className : allChangedClasses)
    {
        const ClassDataMap::const_iterator oldPrototype = oldPrototypes.find(className);
        const ClassDataMap::const_iterator newPrototype = registry.find(className);
        // A class without an old prototype was not replaced by this build, and one without a new
        // prototype has nothing to swap in. Both keep their instances.
        if (oldPrototype == oldPrototypes.end() || newPrototype == registry.end() || newPrototype->second == nullptr)
        {
            continue;
        }
        SwapLiveInstances(className, oldPrototype->second, newPrototype->second);
    }
    ++storeGeneration;
    return true;
}

// Each new instance takes over the values that differ from the old class
// defaults, where the new class still has that variable with the same type
// word. It is neither initialised nor started.
void Factory::SwapLiveInstances(const std::string& className, Component* oldPrototype, Component* newPrototype)
{
    const ComponentMap::iterator group = componentMap.find(className);
    if (group == componentMap.end())
    {
        return;
    }
    for (ComponentGroup::value_type& entry : group->second)
    {
        Component* const old = entry.second;
        if (old == nullptr)
        {
            continue;
        }
        Component* const fresh = newPrototype->GetClass();
        // The new instance takes over id and owner, so lookups by component id find it where the
        // old one was.
        fresh->className = newPrototype->className;
        fresh->componentID = old->componentID;
        fresh->owner = old->owner;
        for (const VarMap::value_type& variable : old->varMap)
        {
            if (oldPrototype != nullptr)
            {
                // If the old default was 5 and the new one is 7, an instance at 5 becomes 7, while
                // one set to 6 keeps its 6.
                const VarMap::const_iterator byDefault = oldPrototype->varMap.find(variable.first);
                if (byDefault != oldPrototype->varMap.end() && variable.second.second.ValueEquals(byDefault->second.second))
                {
                    continue;
                }
            }
            const VarMap::iterator target = fresh->varMap.find(variable.first);
            // A variable whose type word has changed, say from int to float, starts from the new
            // default instead of a value of the wrong type.
            if (target != fresh->varMap.end() && target->second.first == variable.second.first)
            {
                target->second.second.CopyValue(variable.second.second);
            }
        }
        // The late start list holds plain pointers, so it has to be redirected before the old
        // instance is deleted.
        std::replace(lateStartList.begin(), lateStartList.end(), old, fresh);
        delete old;
        // Only the value of the entry changes, not the map's structure, so the loop over the group
        // can go on.
        entry.second = fresh;
    }
}

// Looks through the registered prototypes, the live, backup and template components, and the undo
// snapshots. One object found is enough for true: with the copy unloaded, its next virtual call
// would jump into memory that is gone.
bool Factory::CopyInUse(LibraryHandle copy)
{
    for (const ClassDataMap::value_type& entry : GetClassDataMap())
    {
        if (ComesFrom(entry.second, copy))
        {
            return true;
        }
    }
    if (AnyComesFrom(componentMap, copy) || AnyComesFrom(backupComponentMap, copy)
        || AnyComesFrom(prefabComponentMap, copy))
    {
        return true;
    }
    // Snapshots hold components of their own, so an old copy can stay in use through undo after
    // its live instances have been swapped.
    for (const UndoState& state : undoList)
    {
        if (AnyComesFrom(state.components, copy) || AnyComesFrom(state.prefabComponents, copy))
        {
            return true;
        }
    }
    return false;
}

} // namespace Interface

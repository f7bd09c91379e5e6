#include "runtime/Factory.h"

#include "factory/graphics/components/MaterialComponent.h"
#include "runtime/Component.h"
#include "runtime/FactoryReload.h"
#include "runtime/FileWatcher.h"
#include "runtime/GameObject.h"
#include "runtime/ResourceDirectory.h"
#include "platform/Process.h"

namespace Interface
{

Factory::~Factory()
{
    Teardown();
}

// Runs at most once: at exit, before the services it uses are released, and
// then again from the destructor, which finds nothing left to do.
void Factory::Teardown()
{
    if (tornDown)
    {
        return;
    }
    tornDown = true;

    DeleteComponents(componentMap);
    DeleteComponents(backupComponentMap);
    DeleteObjects(gameObjectMap);
    DeleteObjects(backupGameObjectMap);
    DeleteComponents(prefabComponentMap);
    for (PrefabMap::value_type& entry : prefabMap)
    {
        delete entry.second;
        entry.second = nullptr;
    }
    for (MaterialMap::value_type& entry : materialMap)
    {
        delete entry.second;
        entry.second = nullptr;
    }
    for (ClassDataMap::value_type& entry : GetClassDataMap())
    {
        delete entry.second;
        entry.second = nullptr;
    }
    // Nothing else frees these, and the process is ending.
    for (ClassDataMap::value_type& entry : oldPrototypes)
    {
        delete entry.second;
        entry.second = nullptr;
    }
    DeleteUndoCopies();
    ++storeGeneration;

    FileWatcher::GetInstance().Stop();
    UnloadLibraryCopies();
    StartCleanUpProgram();
}

void Factory::DeleteComponents(ComponentMap& components)
{
    for (ComponentMap::value_type& group : components)
    {
        for (ComponentGroup::value_type& entry : group.second)
        {
            delete entry.second;
            entry.second = nullptr;
        }
    }
}

void Factory::DeleteObjects(GameObjectMap& objects)
{
    for (GameObjectMap::value_type& group : objects)
    {
        for (GameObjectGroup::value_type& entry : group.second)
        {
            delete entry.second;
            entry.second = nullptr;
        }
    }
}

void Factory::DeleteUndoCopies()
{
    for (UndoState& state : undoList)
    {
        DeleteComponents(state.components);
        DeleteObjects(state.objects);
        DeleteComponents(state.prefabComponents);
        for (PrefabMap::value_type& entry : state.prefabs)
        {
            delete entry.second;
            entry.second = nullptr;
        }
    }
}

// Each copy goes by the number it was loaded under. One whose code something
// still runs stays loaded, and its file stays.
void Factory::UnloadLibraryCopies()
{
    std::vector<LoadedLibrary> kept;
    for (LoadedLibrary& library : loadedLibraries)
    {
        if (CopyInUse(library.handle))
        {
            kept.push_back(library);
        }
        else
        {
            UnloadOldDLL(library.handle, library.number);
        }
    }
    loadedLibraries = kept;
}

// Started without waiting, from beside the program's folder; a failure to
// start goes unnoticed.
void Factory::StartCleanUpProgram()
{
    static_cast<void>(platform::StartProcess(RunTreePath("../Sweepling"), {}, false));
}

} // namespace Interface

#pragma once

#include "runtime/Factory.h"

#include <vector>

// What tests reach inside the process's one factory.
class FactoryTestAccess
{
public:
    // Every store, prefab and log empty, the id table retired, the counters
    // back at 0, no reload under way: as a new start has it. The class
    // registry stays.
    static void Reset();
    // The state a reload of the behaviours library holds while its copy loads.
    static void SetRecompiling(bool recompiling);
    // The objects a scene load leaves for ResolveParentLinks.
    static std::vector<GameObject*>& PendingParentLinks();
    // The reload's record of loaded behaviours-library copies, its next copy
    // number, and the unload that the teardown runs.
    static std::vector<Interface::Factory::LoadedLibrary>& LoadedLibraries();
    static int&  BuildCount();
    static void  UnloadLibraryCopies();
    // The scene the end-of-frame flush is to load; empty when none.
    static const std::string& PendingSceneName();
    // Grows by one with every undo snapshot pushed.
    static int   UndoIndex();
};

#pragma once

#include "runtime/StoreTypes.h"

#include <vector>

// One snapshot of the live scene and the prefab templates. It owns the copies
// its maps point to, but releasing it releases only the maps: whoever drops a
// snapshot deletes its copies.
class UndoState
{
public:
    int              unused = 0;
    GameObjectMap    objects;
    ComponentMap     components;
    PrefabMap        prefabs;
    ComponentMap     prefabComponents;
    std::vector<int> familyIDs;
};

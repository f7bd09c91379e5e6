#pragma once

#include "reflection/ReflectedVariable.h"

#include <list>
#include <map>
#include <string>
#include <vector>

// The scene object. Not polymorphic; the Factory owns every instance.
class GameObject
{
public:
    GameObject();

    // Unlike a component's, never changes show.
    template<typename T>
    void AddVariable(const char* name, T* member);

    GameObject*                parent = nullptr;
    std::map<std::string, int> components;
    VarMap                     varMap;
    std::string                prefabName = "NONE";
    std::string                tag = "NONE";
    std::list<GameObject*>     children;
    std::list<int>             childrenID;
    long                       familyID = -1;
    int                        parentID = -1;
    int                        isActive = 1;
    int                        toBeDestroyed = 0;
    bool                       dontDestroyOnLoad = false;
    std::vector<std::string>   pendingChildSceneIDs;
    std::string                name = "NONE";
    std::string                sceneID;
    int                        id = 0;
};

template<typename T>
void GameObject::AddVariable(const char* name, T* member)
{
    AssignVariable(varMap[name], std::pair<std::string, T*>(VariableTypeWord<T>(), member));
}

#pragma once

#include "reflection/ReflectedVariable.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <string>

class GameObject;

// Base of every component and behaviour.
class Component
{
public:
    Component() = default;
    // Copies both maps as they are: the copied variables still designate the
    // source's members until the copy registers its own.
    Component(const Component& other) = default;

    virtual Component* GetClass() = 0;
    virtual Component* Clone() = 0;
    virtual void       AddToImGUIPlusPlus() = 0;
    virtual void       PrintVariable(std::ostream& out);
    virtual void       Init();
    virtual            ~Component();

    // The last registration of a name wins, show included.
    template<typename T>
    void AddVariable(const char* name, T* member, int show = 1);

    std::string                                   className;
    GameObject*                                   owner = nullptr;
    int                                           componentID = -1;
    VarMap                                        varMap;
    std::map<std::string, std::function<void()>> namedActions;
};

template<typename T>
void Component::AddVariable(const char* name, T* member, int show)
{
    AssignVariable(varMap[name], std::pair<std::string, T*>(VariableTypeWord<T>(), member));
    varMap[name].second.show = show;
}

#pragma once

#include "reflection/ReflectedVariable.h"

#include <functional>
#include <iosfwd>
#include <map>
#include <string>

class GameObject;

// Base of every component and behaviour. The factory sets the class name, the
// owner and the id, files the component in a store and deletes it; releasing
// a component touches neither its owner nor the stores.
class Component
{
public:
    Component() = default;
    // Copies both maps as they are: the copied variables still designate the
    // source's members and the copied actions still act on the source. Working
    // instances come from GetClass, with values copied by name.
    Component(const Component& other) = default;

    // A new default instance of the object's own class, owned by the caller.
    virtual Component* GetClass() = 0;
    // A new copy of this one, owned by the caller.
    virtual Component* Clone() = 0;
    // The class's own inspector widgets, below the generic ones.
    virtual void       AddToImGUIPlusPlus() = 0;
    virtual void       PrintVariable(std::ostream& out);
    // Called once the reflected variables hold their loaded values.
    virtual void       Init();
    virtual            ~Component();

    // The generic inspector widgets, then AddToImGUIPlusPlus; see PropertyPanel.h.
    void               AddToImGUI();

    // The show value of a variable the property panel leaves out.
    static constexpr int cHidden = 0;

    // The last registration of a name wins, show included.
    template<typename T>
    void AddVariable(const char* name, T* member, int show = 1);

    std::string                                   className;
    GameObject*                                   owner = nullptr;
    // The key inside its class's group of a component store; -1 until stored.
    int                                           componentID = -1;
    VarMap                                        varMap;
    // Called by name from buttons.
    std::map<std::string, std::function<void()>> namedActions;
};

template<typename T>
void Component::AddVariable(const char* name, T* member, int show)
{
    AssignVariable(varMap[name], std::pair<std::string, T*>(VariableTypeWord<T>(), member));
    varMap[name].second.show = show;
}

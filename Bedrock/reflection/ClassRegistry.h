#pragma once

#include "reflection/TypeName.h"

#include <string>

class Component;

// Makes a new, value-initialised component of one class, owned by the caller.
using PrototypeMaker = Component* (*)();

// The registrar's rules for the class named typeName. Outside a reload the
// first registrant of a name wins; during a reload a class of the changed
// list gets a new prototype and its old one waits in the old-prototype map.
// A prototype has id 9999, no owner, and takes no part in physics.
void RegisterPrototype(const std::string& typeName, PrototypeMaker make);

// The registrar of component class T. Each library runs those of its classes
// while it is loaded.
template<typename T>
void RegisterComponentType()
{
    RegisterPrototype(GetTypeName<T>(), []() -> Component* { return new T(); });
}

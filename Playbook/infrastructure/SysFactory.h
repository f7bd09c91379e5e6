#pragma once

#include <string>

class TestDllBehaviour;

namespace Sys
{

class System
{
};

// Makes behaviours by a name of its own; lives as long as the library.
class Factory : public System
{
public:
    // A new TestDllBehaviour, owned by the caller, without owner or id, for
    // exactly "transform"; null for any other name.
    virtual TestDllBehaviour* Create(std::string name);
};

}

// The library's one Sys::Factory, made on the first call.
extern "C" Sys::Factory* getFactory();

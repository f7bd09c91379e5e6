/*
 * Offers, through a C-linkage accessor, a factory that builds one kind of behaviour for one exact
 * name.
 */
#include "infrastructure/SysFactory.h"

#include "infrastructure/TestDllBehaviour.h"

TestDllBehaviour* Sys::Factory::Create(const std::string name)
{
    if (name != "transform")
    {
        return nullptr;
    }
    return new TestDllBehaviour();
}

extern "C" Sys::Factory* getFactory()
{
    static Sys::Factory factory;
    return &factory;
}

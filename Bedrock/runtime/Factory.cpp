#include "runtime/Factory.h"

#include "physics/Collider.h"
#include "physics/PhysicsSystem.h"
#include "runtime/Component.h"
#include "runtime/FactoryReload.h"
#include "runtime/FileWatcher.h"

#include <iostream>

namespace Interface
{

int objectCounter = 0;
int componentCounter = 0;
int undoTrimOffset = 0;
// Starts above zero, the value no cache is ever valid for.
unsigned long long storeGeneration = 1;
unsigned long long quietStoreRaises = 0;

} // namespace Interface

Interface::FactoryInterface* GetFactory()
{
    static Interface::Factory factory;
    static const bool teardownRegistered = Interface::Factory::RegisterTeardown();
    static_cast<void>(teardownRegistered);
    return &factory;
}

namespace Interface
{

Factory* Factory::GetInstance()
{
    return dynamic_cast<Factory*>(GetFactory());
}

// The teardown deletes components (colliders leave physics as they go), walks
// the class registry and stops the watcher. C++ would release those services
// before the factory, which is built first, so they are made here and the
// teardown runs in the destructor of a static made after them: it runs while
// they all still exist. A static rather than an atexit handler, because
// statics are released in one order with each other on every runtime, while
// ThreadSanitizer's runs atexit handlers registered at start-up after them.
// None of the services may ask for the factory while it is being built.
bool Factory::RegisterTeardown()
{
    GetClassDataMap();
    PhysicsSystem::GetInstance();
    FileWatcher::GetInstance();
    struct TeardownAtExit
    {
        ~TeardownAtExit() { RunTeardown(); }
    };
    static const TeardownAtExit teardown;
    return true;
}

void Factory::RunTeardown()
{
    GetInstance()->Teardown();
}

bool Factory::Init()
{
    LoadResourceFolder("Prefabs", "Resources");
    LoadResourceFolder("Materials", "Resources");
    for (const ComponentMap::value_type& group : componentMap)
    {
        for (const ComponentGroup::value_type& entry : group.second)
        {
            if (entry.second != nullptr)
            {
                entry.second->Init();
            }
        }
    }
    // A second watcher thread would end the program; the first one stays.
    if (!FileWatcher::GetInstance().Start(WatchedFolderPath()))
    {
        std::cout << "Init: the folder watcher runs already" << std::endl;
    }
    return false;
}

void Factory::CheckAndRemoveFromPhysics(Component* component)
{
    Collider* const collider = dynamic_cast<Collider*>(component);
    if (collider != nullptr)
    {
        collider->RemoveFromPhysics();
    }
}

std::ostream& Factory::PrintObjectCount()
{
    std::cout << "Obj Count : " << objectCounter << std::endl;
    return std::cout;
}

int& Factory::GetPlayState()
{
    return playState;
}

int& Factory::GetObjectCounter()
{
    return objectCounter;
}

void Factory::PushLogMessage(const std::string& message)
{
    logMessages.push_back(message);
}

void Factory::ResetLogMessages()
{
    logMessages.clear();
}

std::vector<std::string>& Factory::GetLogMessages()
{
    return logMessages;
}

void Factory::ClearLogMessages()
{
    logMessages.clear();
}

bool Factory::IsRecompiling()
{
    return recompiling;
}

std::vector<std::string>& Factory::GetChangedClasses()
{
    return changedClasses;
}

ClassDataMap& Factory::GetOldPrototypes()
{
    return oldPrototypes;
}

std::vector<Component*>& Factory::GetLateStartList()
{
    return lateStartList;
}

} // namespace Interface

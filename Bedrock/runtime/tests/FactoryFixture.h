#pragma once

#include "runtime/Factory.h"
#include "runtime/GameObject.h"
#include "runtime/Monobehaviour.h"
#include "tests/OutputCapture.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

// While one lives, no file this process writes grows beyond the given size:
// a write past it fails, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous);
        previousAction = signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        signal(SIGXFSZ, previousAction);
    }

    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit          previous {};
    sighandler_t    previousAction = SIG_DFL;
};

// Tests share the process's one factory: each starts and ends with its stores
// empty, its id table retired and its counters back at 0.
class FactoryTest : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    // A live object filed under its prefab group and id, not yet in the id
    // table: ReassignDeletedPtrs enters every live object.
    GameObject* AddLive(const std::string& objectName, int objectId, const std::string& group = "",
                        const std::string& objectTag = "NONE");
    // A component filed in the live store and entered in the owner's map.
    template<typename T>
    T* AddLiveComponent(GameObject* owner, const std::string& className, int componentId);
    // The state a reload of the behaviours library holds while its copy loads.
    void SetRecompiling(bool recompiling);
    // The objects a scene load leaves for ResolveParentLinks.
    std::vector<GameObject*>& PendingParentLinks();
    // The reload's record of loaded behaviours-library copies, its next copy
    // number, and the unload that the teardown runs.
    std::vector<Interface::Factory::LoadedLibrary>& LoadedLibraries();
    int&                      BuildCount();
    void                      UnloadLibraryCopies();

    Interface::Factory& factory = *Interface::Factory::GetInstance();

private:
    void Reset();
};

template<typename T>
T* FactoryTest::AddLiveComponent(GameObject* owner, const std::string& className, int componentId)
{
    T* const component = new T();
    component->className = className;
    component->componentID = componentId;
    component->owner = owner;
    factory.GetComponentMap()[className][componentId] = component;
    owner->components[className] = componentId;
    ++Interface::storeGeneration;
    return component;
}

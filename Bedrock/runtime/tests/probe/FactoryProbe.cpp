/*
 * Registers two component types from this library's own code while its namespace-scope objects are
 * initialised, and keeps the registry pointers seen around that step. The remaining functions
 * forward to the shared factory through GetFactory and the interface, so a caller can compare
 * addresses and results obtained here with its own.
 */
#include "runtime/tests/probe/FactoryProbe.h"

#include "factory/graphics/components/MeshComponent.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/GameObject.h"
#include "runtime/Monobehaviour.h"

namespace
{

// Uses find rather than operator[], so asking for an unregistered name gives null and leaves no
// empty entry in the registry.
Component* Registered(const std::string& name)
{
    const ClassDataMap& registry = Interface::FactoryInterface::GetClassDataMap();
    const ClassDataMap::const_iterator found = registry.find(name);
    return found != registry.end() ? found->second : nullptr;
}

ProbeRegistrations RegisterFromProbe()
{
    ProbeRegistrations seen;
    // Must be read before the second registration of MeshComponent; otherwise meshBefore and
    // meshAfter could not show whether that registration replaced the entry.
    seen.meshBefore = Registered("MeshComponent");
    RegisterComponentType<ProbeWidget>();
    RegisterComponentType<MeshComponent>();
    seen.widget = Registered("ProbeWidget");
    seen.meshAfter = Registered("MeshComponent");
    return seen;
}

// Initialised with the library's other namespace-scope objects, so the registrations happen
// without a call from outside; ProbeStartUpRegistrations later hands out a copy.
const ProbeRegistrations cProbeRegistrations = RegisterFromProbe();

} // namespace

Interface::FactoryInterface* ProbeFactory()
{
    return GetFactory();
}

ClassDataMap* ProbeClassDataMap()
{
    return &Interface::FactoryInterface::GetClassDataMap();
}

ProbeView ProbeViewOfFactory()
{
    Interface::FactoryInterface* const factory = GetFactory();
    ProbeView view;
    view.liveObjects = &factory->GetGameObjectMap();
    view.liveComponents = &factory->GetComponentMap();
    view.familyIDs = &factory->GetFamilyIDList();
    view.playState = &factory->GetPlayState();
    view.objectCounter = &factory->GetObjectCounter();
    view.logMessages = &factory->GetLogMessages();
    return view;
}

GameObjectHolder ProbeFindHandle(const std::string& name)
{
    return GetFactory()->FindGameObjectHandle(name);
}

std::string ProbeReadName(const GameObjectHolder& holder)
{
    if (holder == nullptr)
    {
        return "<empty>";
    }
    return holder->name;
}

Component* ProbeBehaviourOf(const std::string& name)
{
    GameObject* const object = GetFactory()->FindGameObject(name);
    return ComponentOf<Monobehaviour>(object);
}

void ProbeLog(const std::string& message)
{
    GetFactory()->PushLogMessage(message);
}

ProbeRegistrations ProbeStartUpRegistrations()
{
    return cProbeRegistrations;
}

void ProbeDestroy(const std::string& name)
{
    GameObject* const object = GetFactory()->FindGameObject(name);
    if (object != nullptr)
    {
        // Marks the object; ProbeFlush is the separate step that applies pending changes.
        object->Destroy(nullptr);
    }
}

void ProbeFlush()
{
    GetFactory()->FlushPendingChanges();
}

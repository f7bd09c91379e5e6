#include "runtime/tests/probe/FactoryProbe.h"

#include "runtime/GameObject.h"
#include "runtime/Monobehaviour.h"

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
    return object != nullptr ? object->GetComponent<Monobehaviour>() : nullptr;
}

void ProbeLog(const std::string& message)
{
    GetFactory()->PushLogMessage(message);
}

/*
 * Builds a small live world by hand and steps it frame by frame for the coroutine tests. Objects
 * and components go straight into the factory's maps, where the coroutine code looks them up. The
 * factory and the coroutine system outlast a test, so both are emptied before and after it. Each
 * frame advances the counter, then the clock, then the coroutines.
 */
#include "infrastructure/tests/CoroutineFixture.h"

#include "runtime/CoroutineSystem.h"

ZEnum<void> Script::Segments(const float seconds, Recorder* const log)
{
    log->Mark();
    co_yield WaitSeconds(seconds);
    log->Mark();
}

ZEnum<void> Script::AwaitFlag(Recorder* const log)
{
    log->Mark();
    // The flag is read through its address at each check, while the value true is stored in the
    // condition.
    co_yield MakeCompare<bool, std::equal_to<bool>, 1>(&flag, true);
    log->Mark();
}

void CoroutineTest::SetUp()
{
    Reset();
    ZTime::SetFixedStep(0.1f);
}

void CoroutineTest::TearDown()
{
    Reset();
    ZTime::ClearFixedStep();
    ZTime::GetInstance().deltaTime = 0.0f;
}

void CoroutineTest::Reset()
{
    // Coroutines go first, so that no frame is left holding pointers to the components and objects
    // deleted below.
    coroutines.ClearCoroutines();
    for (ComponentMap::value_type& group : factory.GetComponentMap())
    {
        for (ComponentGroup::value_type& entry : group.second)
        {
            delete entry.second;
        }
    }
    factory.GetComponentMap().clear();
    for (GameObjectMap::value_type& group : factory.GetGameObjectMap())
    {
        for (GameObjectGroup::value_type& entry : group.second)
        {
            delete entry.second;
        }
    }
    factory.GetGameObjectMap().clear();
    factory.GetFamilyIDList().clear();
    factory.ClearDeletedPtrs();
    factory.GetObjectCounter() = 0;
}

GameObject* CoroutineTest::AddLive(const std::string& objectName)
{
    GameObject* const object = new GameObject();
    object->name = objectName;
    object->prefabName = objectName;
    object->id = nextObjectID++;
    factory.GetGameObjectMap()[object->prefabName][object->id] = object;
    factory.ReassignDeletedPtrs();
    return object;
}

Script* CoroutineTest::AddScript(GameObject* const owner)
{
    Script* const script = new Script();
    script->className = "Script";
    // The name and id must be set before a coroutine of the script is called, because its promise
    // looks the component up by these two when it is created.
    script->componentID = nextComponentID++;
    script->owner = owner;
    factory.GetComponentMap()[script->className][script->componentID] = script;
    // The owner keeps one id per class name, so give an owner at most one script.
    owner->components[script->className] = script->componentID;
    return script;
}

void CoroutineTest::DeleteLive(GameObject* const object)
{
    for (const std::map<std::string, int>::value_type& entry : object->components)
    {
        ComponentGroup& group = factory.GetComponentMap()[entry.first];
        delete group[entry.second];
        group.erase(entry.second);
    }
    *factory.GetGameObjectHandleByID(object->id) = nullptr;
    // The map keys are read from the object itself, so it is deleted last.
    factory.GetGameObjectMap()[object->prefabName].erase(object->id);
    delete object;
}

void CoroutineTest::RemoveLive(Component* const component)
{
    component->owner->components.erase(component->className);
    factory.GetComponentMap()[component->className].erase(component->componentID);
    delete component;
}

void CoroutineTest::RunFrame()
{
    // Counted before the pass, so segments of the first pass are recorded as frame 1.
    ++frame;
    ZTime::GetInstance().CalculateDeltaTime();
    coroutines.UpdateCoroutines();
}

void CoroutineTest::RunFrames(const int count)
{
    for (int i = 0; i < count; ++i)
    {
        RunFrame();
    }
}

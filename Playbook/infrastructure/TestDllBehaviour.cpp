/*
 * Registers the type with the component registry, ties the reflected variables to each instance's
 * own members, and creates one prefab instance at Start to destroy it again.
 */
#include "infrastructure/TestDllBehaviour.h"

#include "infrastructure/Missing.h"
#include "reflection/ClassRegistry.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"

namespace
{

// The comma expression yields a bool, so the registration runs while static data is initialised.
[[maybe_unused]] const bool cRegistered = (RegisterComponentType<TestDllBehaviour>(), true);

} // namespace

TestDllBehaviour::TestDllBehaviour()
{
    Reflect();
}

TestDllBehaviour::TestDllBehaviour(const TestDllBehaviour& other)
    : Monobehaviour(other)
    , j(other.j)
    , k(other.k)
    , pos(other.pos)
    , vec2(other.vec2)
    , x(other.x)
    , isPauseMenu(other.isPauseMenu)
    , holder(other.holder)
    , pathPoint(other.pathPoint)
{
    // The list above copies values only, so the copy registers the addresses of its own members.
    Reflect();
}

void TestDllBehaviour::Reflect()
{
    AddVariable("j", &j);
    AddVariable("k", &k);
    AddVariable("pos", &pos);
    AddVariable("vec2", &vec2);
    AddVariable("x", &x);
    AddVariable("isPauseMenu", &isPauseMenu);
}

Component* TestDllBehaviour::GetClass()
{
    return new TestDllBehaviour();
}

Component* TestDllBehaviour::Clone()
{
    return new TestDllBehaviour(*this);
}

TestDllBehaviour::~TestDllBehaviour() = default;

void TestDllBehaviour::Start()
{
    pathPoint = GetFactory()->InstantiatePrefabHandle("PathPt");
    // The handle points to a table entry, so both the entry and the object in it are tested before
    // use.
    if (pathPoint == nullptr || *pathPoint == nullptr)
    {
        ReportMissing("TestDllBehaviour", "prefab \"PathPt\"");
        return;
    }
    (*pathPoint)->Destroy();
}

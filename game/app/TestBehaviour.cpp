/*
 * Implements two behaviours that expose their fields by name. Every constructor ends in Reflect,
 * which registers the addresses of the fields of the object being built. GetClass makes a new
 * object with default values, while Clone copies the current ones.
 */
#include "app/TestBehaviour.h"

#include "runtime/GameObject.h"

TestBehaviour::TestBehaviour()
{
    Reflect();
}

TestBehaviour::TestBehaviour(const TestBehaviour& other)
    : Monobehaviour(other)
    , hp(other.hp)
    , maxWeapons(other.maxWeapons)
    , name(other.name)
    , vec(other.vec)
    , damage(other.damage)
{
    // The copy needs its own call, since the addresses have to be those of its own fields.
    Reflect();
}

void TestBehaviour::Reflect()
{
    AddVariable("vec", &vec);
    AddVariable("damage", &damage);
    AddVariable("hp", &hp);
    AddVariable("maxWeapons", &maxWeapons);
    AddVariable("name", &name);
}

Component* TestBehaviour::GetClass()
{
    return new TestBehaviour();
}

Component* TestBehaviour::Clone()
{
    return new TestBehaviour(*this);
}

TestBehaviour::~TestBehaviour() = default;

TestBehaviourContainerGO::TestBehaviourContainerGO()
{
    Reflect();
}

// The vector go is copied pointer by pointer, so both containers name the same GameObjects.
TestBehaviourContainerGO::TestBehaviourContainerGO(const TestBehaviourContainerGO& other)
    : Monobehaviour(other)
    , damage(other.damage)
    , hp(other.hp)
    , maxWeapons(other.maxWeapons)
    , name(other.name)
    , vec(other.vec)
    , go(other.go)
{
    Reflect();
}

void TestBehaviourContainerGO::Reflect()
{
    AddVariable("vec", &vec);
    AddVariable("go", &go);
    AddVariable("damage", &damage);
    AddVariable("hp", &hp);
    AddVariable("maxWeapons", &maxWeapons);
    AddVariable("name", &name);
}

Component* TestBehaviourContainerGO::GetClass()
{
    return new TestBehaviourContainerGO();
}

Component* TestBehaviourContainerGO::Clone()
{
    return new TestBehaviourContainerGO(*this);
}

TestBehaviourContainerGO::~TestBehaviourContainerGO() = default;

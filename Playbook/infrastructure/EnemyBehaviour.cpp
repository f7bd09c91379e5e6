/*
 * Defines a component that exists to carry reflected data: two integers, two string lists and two
 * integer lists, which both constructors register and the copy constructor copies.
 */
#include "infrastructure/EnemyBehaviour.h"

#include "reflection/ClassRegistry.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<EnemyBehaviour>(), true);

} // namespace

EnemyBehaviour::EnemyBehaviour()
{
    Reflect();
}

EnemyBehaviour::EnemyBehaviour(const EnemyBehaviour& other)
    : Monobehaviour(other)
    , x(other.x)
    , y(other.y)
    , vecStr(other.vecStr)
    , vecStr2(other.vecStr2)
    , vecInt(other.vecInt)
    , vecInt2(other.vecInt2)
{
    // Registration stores addresses of members, so a copy has to register its own fields after
    // they are initialised from the other object.
    Reflect();
}

void EnemyBehaviour::Reflect()
{
    AddVariable("x", &x);
    AddVariable("y", &y);
    AddVariable("vecStr", &vecStr);
    AddVariable("vecStr2", &vecStr2);
    AddVariable("vecInt", &vecInt);
    AddVariable("vecInt2", &vecInt2);
}

Component* EnemyBehaviour::GetClass()
{
    return new EnemyBehaviour();
}

Component* EnemyBehaviour::Clone()
{
    return new EnemyBehaviour(*this);
}

EnemyBehaviour::~EnemyBehaviour() = default;

void EnemyBehaviour::Act()
{
}

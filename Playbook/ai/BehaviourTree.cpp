#include "ai/BehaviourTree.h"

#include "reflection/ClassRegistry.h"

namespace
{

bool RegisterTrees()
{
    RegisterComponentType<T_Fighter>();
    RegisterComponentType<T_FighterMissile>();
    RegisterComponentType<T_WingDrone>();
    RegisterComponentType<T_Test>();
    return true;
}

[[maybe_unused]] const bool cRegistered = RegisterTrees();

} // namespace

Component* BehaviourTree::GetClass()
{
    return new BehaviourTree();
}

Component* BehaviourTree::Clone()
{
    return new BehaviourTree(*this);
}

BehaviourTree::~BehaviourTree() = default;

void BehaviourTree::Start()
{
}

Component* T_Fighter::GetClass()
{
    return new T_Fighter();
}

Component* T_Fighter::Clone()
{
    return new T_Fighter(*this);
}

Component* T_FighterMissile::GetClass()
{
    return new T_FighterMissile();
}

Component* T_FighterMissile::Clone()
{
    return new T_FighterMissile(*this);
}

Component* T_WingDrone::GetClass()
{
    return new T_WingDrone();
}

Component* T_WingDrone::Clone()
{
    return new T_WingDrone(*this);
}

Component* T_Test::GetClass()
{
    return new T_Test();
}

Component* T_Test::Clone()
{
    return new T_Test(*this);
}

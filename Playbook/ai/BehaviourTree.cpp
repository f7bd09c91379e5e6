#include "ai/BehaviourTree.h"

BehaviourTree::BehaviourTree() = default;

BehaviourTree::BehaviourTree(const BehaviourTree& other)
    : Monobehaviour(other),
      name(other.name),
      externalBlackboard(other.externalBlackboard),
      blackboard(other.blackboard),
      treeEnabled(other.treeEnabled)
{
}

Component* BehaviourTree::GetClass()
{
    return new BehaviourTree();
}

Component* BehaviourTree::Clone()
{
    return new BehaviourTree(*this);
}

BehaviourTree::~BehaviourTree()
{
    delete root;
    root = nullptr;
}

void BehaviourTree::Initialise()
{
}

void BehaviourTree::TickRoot()
{
    if (root != nullptr)
    {
        root->Tick();
    }
}

#include "ai/BehaviourTree.h"

#include "ai/CompositeNode.h"
#include "ai/DecoratorNode.h"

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

Transform* BehaviourTree::OwnerTransform()
{
    return ownerParts.GetTransform(owner);
}

Rigidbody* BehaviourTree::OwnerBody()
{
    return ownerParts.GetBody(owner);
}

void BehaviourTree::ClearNodes()
{
    delete root;
    root = nullptr;
    blackboard = Blackboard();
}

void BehaviourTree::Link(BTBaseNode* const parent, BTBaseNode* const node)
{
    if (parent == nullptr)
    {
        root = node;
    }
    else if (CompositeNode* const composite = dynamic_cast<CompositeNode*>(parent))
    {
        composite->AddChild(node);
    }
    else if (DecoratorNode* const decorator = dynamic_cast<DecoratorNode*>(parent))
    {
        decorator->AddChild(node);
    }
}

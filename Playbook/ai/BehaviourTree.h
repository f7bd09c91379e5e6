#pragma once

#include "runtime/Monobehaviour.h"

#include <string>

// The least of the behaviour-tree component and its four trees: a name, the
// wing drone's switch and an empty Start, so that scenes, prefabs and the
// program can name the tree classes.
class BehaviourTree : public Monobehaviour
{
public:
    BehaviourTree() = default;
    BehaviourTree(const BehaviourTree& other) = default;

    Component*  GetClass() override;
    Component*  Clone() override;
                ~BehaviourTree() override;

    void        Start() override;

    std::string name;
    bool        treeEnabled = false;
};

class T_Fighter : public BehaviourTree
{
public:
    Component* GetClass() override;
    Component* Clone() override;
};

class T_FighterMissile : public BehaviourTree
{
public:
    Component* GetClass() override;
    Component* Clone() override;
};

class T_WingDrone : public BehaviourTree
{
public:
    Component* GetClass() override;
    Component* Clone() override;
};

class T_Test : public BehaviourTree
{
public:
    Component* GetClass() override;
    Component* Clone() override;
};

#pragma once

#include "runtime/Monobehaviour.h"

#include <string>
#include <vector>

class GameObject;

// Two complete behaviours the program defines and never registers: no scene
// or prefab can name them.
class TestBehaviour : public Monobehaviour
{
public:
    TestBehaviour();
    // The copy's variables are its own.
    TestBehaviour(const TestBehaviour& other);

    Component*       GetClass() override;
    Component*       Clone() override;
                     ~TestBehaviour() override;

    float            hp = 100.0f;
    int              maxWeapons = 6;
    std::string      name = "Ship";
    std::vector<int> vec = { 1, 2, 3 };
    float            damage = 10.0f;

private:
    void             Reflect();
};

class TestBehaviourContainerGO : public Monobehaviour
{
public:
    TestBehaviourContainerGO();
    // The copy's variables are its own.
    TestBehaviourContainerGO(const TestBehaviourContainerGO& other);

    Component*               GetClass() override;
    Component*               Clone() override;
                             ~TestBehaviourContainerGO() override;

    float                    damage = 20.0f;
    float                    hp = 200.0f;
    int                      maxWeapons = 2;
    std::string              name = "Ship2";
    std::vector<int>         vec = { 1, 2, 3 };
    std::vector<GameObject*> go;

private:
    void                     Reflect();
};

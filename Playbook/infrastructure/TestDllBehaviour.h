#pragma once

#include "math/Vector2.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <vector>

class GameObject;

// Reflected test data; at Start it makes an instance of the prefab "PathPt"
// and destroys it at once.
class TestDllBehaviour : public Monobehaviour
{
public:
    TestDllBehaviour();
    // The copy's variables are its own.
    TestDllBehaviour(const TestDllBehaviour& other);

    Component*                     GetClass() override;
    Component*                     Clone() override;
                                   ~TestDllBehaviour() override;

    void                           Start() override;

    int                            j = 0;
    int                            k = 1;
    MathLib::ZVector2              pos;
    std::vector<MathLib::ZVector2> vec2;
    float                          x = 3.0f;
    bool                           isPauseMenu = false;
    GameObjectHolder               holder;
    // The id-table entry of the "PathPt" instance; null when none was made.
    GameObject**                   pathPoint = nullptr;

private:
    void                           Reflect();
};

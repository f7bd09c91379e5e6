#pragma once

#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <string>

// Keeps its object at the world position of the object named "objToFollow",
// or of followHolder once DestroyTime hands it the former parent; with
// "lookAt" it faces the object named "objToLookAt".
class PiggyBack : public Monobehaviour
{
public:
    PiggyBack();
    // The copy's variables are its own; it follows the same object.
    PiggyBack(const PiggyBack& other);

    Component*       GetClass() override;
    Component*       Clone() override;
                     ~PiggyBack() override;

    void             Update() override;

    std::string      objToFollow;
    std::string      objToLookAt;
    GameObjectHolder followHolder;
    bool             lookAt = false;
    bool             flip = false;
    bool             followHolderActive = false;

private:
    void             Reflect();
};

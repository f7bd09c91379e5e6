#pragma once

#include "runtime/Monobehaviour.h"

#include <string>
#include <vector>

// Sits at the object named "posToBe" and faces the objects "objToLookAt",
// "objToLookAt2" and "objToLookAt3" in turn, moving on when the current
// one's sprite has faded out; after the last it destroys its object.
class LookAtBehaviour : public Monobehaviour
{
public:
    LookAtBehaviour();
    // The copy's variables are its own.
    LookAtBehaviour(const LookAtBehaviour& other);

    Component*               GetClass() override;
    Component*               Clone() override;
                             ~LookAtBehaviour() override;

    void                     Start() override;
    void                     Update() override;

    std::string              objToLookAt;
    std::string              objToLookAt2;
    std::string              objToLookAt3;
    std::string              posToBe;
    bool                     flip = false;
    std::vector<std::string> targets;
    int                      currentTarget = 0;

private:
    void                     Reflect();
};

#pragma once

#include "runtime/Monobehaviour.h"

#include <string>
#include <vector>

// Reflected test data of every container kind; no behaviour.
class EnemyBehaviour : public Monobehaviour
{
public:
    EnemyBehaviour();
    // The copy's variables are its own.
    EnemyBehaviour(const EnemyBehaviour& other);

    Component*               GetClass() override;
    Component*               Clone() override;
                             ~EnemyBehaviour() override;

    // Does nothing; a virtual beyond those of Monobehaviour.
    virtual void             Act();

    int                      x = 11;
    int                      y = 33;
    std::vector<std::string> vecStr;
    std::vector<std::string> vecStr2;
    std::vector<int>         vecInt;
    std::vector<int>         vecInt2;

private:
    void                     Reflect();
};

#pragma once

#include "runtime/Component.h"

// An empty component: no variables, no actions, no behaviour. No registrar
// enters it in the class registry, so no scene or prefab can make one.
class BasicAI : public Component
{
public:
    Component*  GetClass() override;
    Component*  Clone() override;
    void        AddToImGUIPlusPlus() override;
};

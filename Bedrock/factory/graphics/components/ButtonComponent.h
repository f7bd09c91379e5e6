#pragma once

#include "runtime/Component.h"

#include <string>

// Forwards its object's button events to the object's ButtonBehaviour; a
// click calls the action that the component named scriptName registered
// under functionName.
class ButtonComponent : public Component
{
public:
    ButtonComponent();
    ButtonComponent(const ButtonComponent& other) = default;

    Component*  GetClass() override;
    Component*  Clone() override;
    void        AddToImGUIPlusPlus() override;
                ~ButtonComponent() override;

    std::string functionName;
    std::string scriptName;
};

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

    // Each asks the object's ButtonBehaviour for its state, unless that is
    // already the requested one; without a ButtonBehaviour nothing happens.
    void        ButtonRollIn();
    void        ButtonRollOut();
    void        ButtonIdle();
    void        ButtonHover();
    void        ButtonClicked();
    // Calls functionName among the actions of the object's scriptName
    // component once; a missing component or name does nothing.
    void        ButtonClickedResponse();

    std::string functionName;
    std::string scriptName;

private:
    void        RequestState(const char* state);
};

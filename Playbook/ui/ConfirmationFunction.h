#pragma once

#include "runtime/Monobehaviour.h"

#include <vector>

class GameObject;

// The pause menu's "quit the game?" pop-up: yes ends the program, no or esc
// hides the pop-up again. The pause menu shows it and fills its buttons.
class ConfirmationFunction : public Monobehaviour
{
public:
    ConfirmationFunction() = default;
    ConfirmationFunction(const ConfirmationFunction& other) = default;

    Component*               GetClass() override;
    Component*               Clone() override;
                             ~ConfirmationFunction() override;

    void                     Update() override;
    void                     HandleInput();

    std::vector<GameObject*> buttons;
    int                      selectedIndex = 0;
    int                      padPort = 0;
    bool                     inactive = true;
    bool                     stickHeld = false;

private:
    void                     Confirm();
    void                     Hide();
};

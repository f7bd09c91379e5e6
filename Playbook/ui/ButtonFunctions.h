#pragma once

#include "runtime/Monobehaviour.h"

// The named actions a menu button can call through its ButtonChild:
// "ReturnToGame" resumes the game and removes the button's menu; the others
// are kept for the menus' own built-in actions and do nothing.
class ButtonFunctions : public Monobehaviour
{
public:
    ButtonFunctions();
    // The copy's actions act on the copy.
    ButtonFunctions(const ButtonFunctions& other);

    Component* GetClass() override;
    Component* Clone() override;
               ~ButtonFunctions() override;

    void       ReturnToGame();
    void       NoAction();

private:
    void       BindActions();
};

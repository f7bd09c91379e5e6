#pragma once

#include "runtime/Monobehaviour.h"

#include <string>

// Data of a menu button: its place in the menu and the named action of a
// component on the same object that confirming it calls.
class ButtonChild : public Monobehaviour
{
public:
    ButtonChild();
    ButtonChild(const ButtonChild& other);

    Component*  GetClass() override;
    Component*  Clone() override;
                ~ButtonChild() override;

    int         btnPosition = 0;
    std::string scriptToCall;
    std::string functionToCall;

private:
    void        Reflect();
};

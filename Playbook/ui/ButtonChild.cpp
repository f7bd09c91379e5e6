/*
 * Only carries data: the three values are registered under their names and nothing here acts on
 * them. ButtonSelectorMgr reads the two action names when the button is confirmed.
 */
#include "ui/ButtonChild.h"

#include "reflection/ClassRegistry.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<ButtonChild>(), true);

} // namespace

ButtonChild::ButtonChild()
{
    Reflect();
}

ButtonChild::ButtonChild(const ButtonChild& other)
    : Monobehaviour(other)
    , btnPosition(other.btnPosition)
    , scriptToCall(other.scriptToCall)
    , functionToCall(other.functionToCall)
{
    // Registers the copy's own members, since AddVariable is given their addresses.
    Reflect();
}

void ButtonChild::Reflect()
{
    AddVariable("btnPosition", &btnPosition);
    AddVariable("scriptToCall", &scriptToCall);
    AddVariable("functionToCall", &functionToCall);
}

Component* ButtonChild::GetClass()
{
    return new ButtonChild();
}

Component* ButtonChild::Clone()
{
    return new ButtonChild(*this);
}

ButtonChild::~ButtonChild() = default;

/*
 * Fills namedActions with callbacks that ButtonSelectorMgr finds by the name stored in a
 * ButtonChild and then calls. The keys are therefore part of the menu data: renaming one here
 * leaves the buttons that use the old name without an action.
 */
#include "ui/ButtonFunctions.h"

#include "reflection/ClassRegistry.h"
#include "runtime/GameObject.h"
#include "runtime/PauseMenuSystem.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<ButtonFunctions>(), true);

} // namespace

ButtonFunctions::ButtonFunctions()
{
    BindActions();
}

ButtonFunctions::ButtonFunctions(const ButtonFunctions& other)
    : Monobehaviour(other)
{
    // Each callback captures this, so the copy has to bind its own; one taken over from other
    // would act on other.
    BindActions();
}

void ButtonFunctions::BindActions()
{
    namedActions["ReturnToGame"] = [this] { ReturnToGame(); };
    namedActions["ReturnToMainMenu"] = [this] { NoAction(); };
    namedActions["PopupConfirm"] = [this] { NoAction(); };
    namedActions["PopupSettings"] = [this] { NoAction(); };
}

Component* ButtonFunctions::GetClass()
{
    return new ButtonFunctions();
}

Component* ButtonFunctions::Clone()
{
    return new ButtonFunctions(*this);
}

ButtonFunctions::~ButtonFunctions() = default;

// A button outside any menu only resumes: the frame removes the menu it
// keeps once the game runs again.
void ButtonFunctions::ReturnToGame()
{
    PauseMenuSystem::GetInstance().UnpauseGame();
    // The menu is taken to be the button's direct parent; a deeper nesting would destroy only the
    // nearest level.
    GameObject* const menu = owner != nullptr ? owner->GetParent() : nullptr;
    if (menu != nullptr)
    {
        menu->Destroy();
    }
}

void ButtonFunctions::NoAction()
{
}

#include "ui/ConfirmationFunction.h"

#include "reflection/ClassRegistry.h"
#include "runtime/GameObject.h"
#include "runtime/PauseMenuSystem.h"
#include "ui/MenuRule.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<ConfirmationFunction>(), true);

const MenuLayout& Layout()
{
    static const MenuLayout layout{ { "confirmation_yes", "confirmation_no" }, 1, -1, true, "" };
    return layout;
}

} // namespace

Component* ConfirmationFunction::GetClass()
{
    return new ConfirmationFunction();
}

Component* ConfirmationFunction::Clone()
{
    return new ConfirmationFunction(*this);
}

ConfirmationFunction::~ConfirmationFunction() = default;

// Input is read before the pop-up is found shown, so the press that opened
// it is not taken as a confirm.
void ConfirmationFunction::Update()
{
    ApplyMenuSelection(buttons, selectedIndex, Layout());
    if (!inactive)
    {
        HandleInput();
    }
    if (SpriteAlpha(owner) > 0.0f)
    {
        inactive = false;
    }
}

void ConfirmationFunction::HandleInput()
{
    const MenuInput asked = ReadMenuInput(Layout(), padPort, stickHeld);
    if (asked.confirm)
    {
        Confirm();
        return;
    }
    if (asked.close)
    {
        Hide();
        buttons.clear();
        inactive = true;
        return;
    }
    selectedIndex += asked.step;
}

// Without buttons the index is 0: enter quits. A third button counts as no.
void ConfirmationFunction::Confirm()
{
    PlayMenuSound("Btn_start_pressed");
    if (selectedIndex == 0)
    {
        PauseMenuSystem::GetInstance().quitRequested = true;
    }
    else
    {
        Hide();
    }
    buttons.clear();
    inactive = true;
}

void ConfirmationFunction::Hide()
{
    SetSpriteAlpha(owner, 0.0f);
    for (GameObject* const child : owner->GetChildren())
    {
        SetSpriteAlpha(child, 0.0f);
    }
}

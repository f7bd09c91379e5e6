/*
 * Runs a two-choice menu over the children tagged "LoseChild", using the shared menu rules. Each
 * frame Update first puts the selection in range and shows it, then reads input, so a step becomes
 * visible on the next frame. Confirm acts on the selected index.
 */
#include "ui/LoseMenu.h"

#include "infrastructure/SceneChange.h"
#include "platform/SoundManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/PauseMenuSystem.h"
#include "ui/MenuRule.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<LoseMenu>(), true);

const MenuLayout& Layout()
{
    static const MenuLayout layout{ { "confirmation_yes", "confirmation_no" }, 1, -1, false, "" };
    return layout;
}

} // namespace

Component* LoseMenu::GetClass()
{
    return new LoseMenu();
}

Component* LoseMenu::Clone()
{
    return new LoseMenu(*this);
}

LoseMenu::~LoseMenu() = default;

void LoseMenu::Start()
{
    // Clearing keeps a repeated Start from listing buttons twice. The order of the children
    // decides which button is index 0, the retry.
    buttons.clear();
    for (GameObject* const child : owner->GetChildren())
    {
        if (child->tag == "LoseChild")
        {
            buttons.push_back(child);
        }
    }
}

void LoseMenu::Update()
{
    ApplyMenuSelection(buttons, selectedIndex, Layout());
    HandleInput();
}

void LoseMenu::HandleInput()
{
    const MenuInput asked = ReadMenuInput(Layout(), padPort, stickHeld);
    // A confirmation wins over a step made in the same frame.
    if (asked.confirm)
    {
        Confirm();
        return;
    }
    selectedIndex += asked.step;
}

// With a pad the scene load unpauses and removes the menu; a further button
// only sounds.
void LoseMenu::Confirm()
{
    // Also covers a menu without buttons, where index 0 has nothing behind it.
    if (MenuButtonAt(buttons, selectedIndex) == nullptr)
    {
        return;
    }
    PlayMenuSound("Btn_start_pressed");
    if (selectedIndex > 1)
    {
        return;
    }
    SoundManager::GetInstance().FadeOutAllAudio(3.0f);
    const std::string scene = selectedIndex == 0 ? GetFactory()->GetCurrentSceneName() : "ZQ_MainMenu";
    // Without a pad the menu unpauses the game itself before asking for the scene, and destroys
    // itself afterwards.
    if (padPort <= 0)
    {
        PauseMenuSystem::GetInstance().UnpauseGame();
    }
    RequestScene(scene);
    if (padPort <= 0)
    {
        owner->Destroy();
    }
}

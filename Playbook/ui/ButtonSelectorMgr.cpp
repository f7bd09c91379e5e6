/*
 * Runs the pause menu as a small state machine inside Update. While no pop-up is open and no
 * return to the main menu is under way, it reads input and may confirm a button; otherwise it dims
 * the buttons and ignores input. Confirming picks the built-in behaviour from the button's texture
 * name, then calls the action named in its ButtonChild. Pop-ups are separate components on child
 * objects, and the sprite alpha of their screens tells this menu whether they are still open.
 */
#include "ui/ButtonSelectorMgr.h"

#include "factory/graphics/components/SpriteComponent.h"
#include "infrastructure/SceneChange.h"
#include "platform/InputManager.h"
#include "platform/SoundManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/PauseMenuSystem.h"
#include "runtime/ZTime.h"
#include "ui/ButtonChild.h"
#include "ui/ConfirmationFunction.h"
#include "ui/HowToPlayFunction.h"
#include "ui/MenuRule.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<ButtonSelectorMgr>(), true);

const char* const cName = "ButtonSelectorMgr";
const std::vector<std::string> cButtonNames = { "ResumeBtn", "SettingBtn", "ReturnMainBtn", "ExitBtn" };
const float cDimmed = 0.5f;

// ConfirmSelected compares against these base texture names, so a name changed here has to be
// changed there too.
const MenuLayout& Layout()
{
    static const MenuLayout layout{ { "resumegame", "howtoplay", "toMainMenu", "quitgame" }, -1, 1, true, "start" };
    return layout;
}

// The pad the menu was opened with: the last one connected.
int LastConnectedPort()
{
    int port = 0;
    for (const Gamepad& pad : InputManager::GetInstance().GetAllController())
    {
        // A later connected pad replaces an earlier one: ports 1 and 3, listed in that order, give
        // 3. With no pad connected the result stays 0.
        port = pad.connected ? pad.GetPort() : port;
    }
    return port;
}

} // namespace

Component* ButtonSelectorMgr::GetClass()
{
    return new ButtonSelectorMgr();
}

Component* ButtonSelectorMgr::Clone()
{
    return new ButtonSelectorMgr(*this);
}

ButtonSelectorMgr::~ButtonSelectorMgr() = default;

// The pad for the close hint is read here, not at construction: the class's
// prototype is built while the program starts, before any pad is probed.
void ButtonSelectorMgr::Start()
{
    selectedIndex = 0;
    // Has to run before the hint is set, because it fills closeMenuText.
    FindChildren();
    if (SpriteComponent* const hint = ComponentOf<SpriteComponent>(closeMenuText))
    {
        hint->textureName = LastConnectedPort() > 0 ? "closepause_con" : "closepause_kb";
    }
    InputManager& input = InputManager::GetInstance();
    padPort = input.GetFirstControllerPort();
    if (padPort > 0)
    {
        input.GetController(padPort).SetRumble(0.0f, 0.0f);
    }
}

// A menu built from what it finds: a missing button is left out of the
// selection, a missing pop-up counts as closed.
void ButtonSelectorMgr::FindChildren()
{
    // Looks at direct children only; if two share a tag, the later one is kept.
    for (GameObject* const child : owner->GetChildren())
    {
        if (child->tag == "CloseMenuText")
        {
            closeMenuText = child;
        }
        else if (child->tag == "ConfirmScreen")
        {
            confirmScreen = child;
        }
        else if (child->tag == "HowToScreen")
        {
            howToScreen = child;
        }
    }
    buttons = CollectNamedButtons(owner, cButtonNames, cName, missing);
    if (confirmScreen == nullptr)
    {
        missing.Report(cName, "child tagged \"ConfirmScreen\": quitting is not asked for");
    }
    if (howToScreen == nullptr)
    {
        missing.Report(cName, "child tagged \"HowToScreen\": the how-to-play page is not shown");
    }
}

void ButtonSelectorMgr::Update()
{
    // Drawn before input is read, so a step made in this frame shows in the next one.
    ApplyMenuSelection(buttons, selectedIndex, Layout());
    if (!popupOpen && !returningToMainMenu)
    {
        // Cleared before HandleInput, which may set it again in the same frame by opening a
        // pop-up.
        PauseMenuSystem::GetInstance().popupOpen = false;
        HandleInput();
        SetButtonsAlpha(1.0f);
        return;
    }
    // A pop-up counts as closed once its screen's alpha is down to 0. Input is read again from the
    // next Update on, not in this one.
    if (SpriteAlpha(confirmScreen) <= 0.0f && SpriteAlpha(howToScreen) <= 0.0f)
    {
        popupOpen = false;
    }
    SetButtonsAlpha(cDimmed);
    if (returningToMainMenu)
    {
        FadeToMainMenu();
    }
}

void ButtonSelectorMgr::HandleInput()
{
    const MenuInput asked = ReadMenuInput(Layout(), padPort, stickHeld);
    // Confirm wins when both are asked for in the same frame.
    if (asked.confirm)
    {
        ConfirmSelected();
    }
    else if (asked.close)
    {
        PauseMenuSystem::GetInstance().UnpauseGame();
        owner->Destroy();
        return;
    }
    // The index is not bounded here; the next Update hands it to ApplyMenuSelection as it is.
    selectedIndex += asked.step;
}

void ButtonSelectorMgr::ConfirmSelected()
{
    GameObject* const button = MenuButtonAt(buttons, selectedIndex);
    if (button == nullptr)
    {
        return;
    }
    PlayMenuSound("Btn_start_pressed");
    const SpriteComponent* const sprite = ComponentOf<SpriteComponent>(button);
    const std::string base = sprite != nullptr ? MenuBaseTexture(Layout(), sprite->textureName) : "";
    // The flags are set only if the screen really opened, so a missing component leaves the menu
    // taking input.
    if (base == "quitgame" && OpenConfirmation())
    {
        popupOpen = true;
        PauseMenuSystem::GetInstance().popupOpen = true;
    }
    else if (base == "howtoplay" && OpenHowToPlay())
    {
        popupOpen = true;
        PauseMenuSystem::GetInstance().popupOpen = true;
    }
    else if (base == "toMainMenu")
    {
        // From the next Update on this blocks input and runs the fade.
        returningToMainMenu = true;
    }
    // Called whichever branch ran, and also when none did, so a button can have both a built-in
    // behaviour and a named action.
    CallNamedAction(button);
}

bool ButtonSelectorMgr::OpenConfirmation()
{
    ConfirmationFunction* const confirmation = ComponentOf<ConfirmationFunction>(confirmScreen);
    if (confirmation == nullptr)
    {
        missing.Report(cName, "ConfirmationFunction on \"" + (confirmScreen != nullptr ? confirmScreen->GetName() : "") + "\"");
        return false;
    }
    // Besides showing the screen, an alpha above 0 is what keeps Update from taking the pop-up as
    // closed.
    SetSpriteAlpha(confirmScreen, 1.0f);
    for (GameObject* const child : confirmScreen->GetChildren())
    {
        SetSpriteAlpha(child, 1.0f);
        if (child->tag == "ConfirmChild")
        {
            confirmation->buttons.push_back(child);
        }
    }
    confirmation->selectedIndex = 1;
    return true;
}

bool ButtonSelectorMgr::OpenHowToPlay()
{
    HowToPlayFunction* const howTo = ComponentOf<HowToPlayFunction>(howToScreen);
    if (howTo == nullptr)
    {
        missing.Report(cName, "HowToPlayFunction on \"" + (howToScreen != nullptr ? howToScreen->GetName() : "") + "\"");
        return false;
    }
    // Asked for afresh, as a pad may have been connected since Start.
    howTo->padPort = InputManager::GetInstance().GetFirstControllerPort();
    SetSpriteAlpha(howToScreen, 1.0f);
    SpriteComponent* const page = ComponentOf<SpriteComponent>(howToScreen);
    // Without a pad the page keeps the texture it has.
    if (page != nullptr && howTo->padPort > 0)
    {
        page->textureName = "howtoplay_con";
    }
    return true;
}

void ButtonSelectorMgr::CallNamedAction(GameObject* const button)
{
    const ButtonChild* const child = button->GetComponent<ButtonChild>();
    // Both names are needed; a button lacking either simply has no named action, which is not
    // reported.
    if (child == nullptr || child->scriptToCall.empty() || child->functionToCall.empty())
    {
        return;
    }
    // The component is looked up on the button itself, not on the menu.
    Component* const target = button->GetComponent(child->scriptToCall);
    if (target == nullptr)
    {
        return;
    }
    // find adds no entry for an unknown name, as [] would, and the second test keeps an empty
    // callback from being called.
    const auto action = target->namedActions.find(child->functionToCall);
    if (action != target->namedActions.end() && action->second)
    {
        action->second();
    }
}

// Without the white to fade in the menu would wait for ever: the scene
// changes at once instead.
void ButtonSelectorMgr::FadeToMainMenu()
{
    SpriteComponent* const white = ComponentOf<SpriteComponent>(GetFactory()->FindGameObject("WhiteBg"));
    if (white == nullptr)
    {
        missing.Report(cName, "sprite \"WhiteBg\": the main menu comes without the fade");
    }
    else
    {
        // Alpha grows by the frame time: starting from 0 with frames of 0.25 it reaches 1 on the
        // fourth call, and only then does the code below run.
        white->color.w += ZTime::GetInstance().deltaTime;
        if (white->color.w < 1.0f)
        {
            return;
        }
    }
    SoundManager::GetInstance().FadeOutAllAudio(3.0f);
    RequestScene("ZQ_MainMenu");
}

void ButtonSelectorMgr::SetButtonsAlpha(const float alpha)
{
    for (GameObject* const button : buttons)
    {
        SetSpriteAlpha(button, alpha);
    }
}

#pragma once

#include "infrastructure/Missing.h"
#include "runtime/Monobehaviour.h"

#include <vector>

class GameObject;

// The in-game pause menu on the root of its prefab: moves the selection
// over its four buttons, opens the quit confirmation and the how-to-play
// page, fades to the main menu, and calls each button's named action.
class ButtonSelectorMgr : public Monobehaviour
{
public:
    ButtonSelectorMgr() = default;
    ButtonSelectorMgr(const ButtonSelectorMgr& other) = default;

    Component*               GetClass() override;
    Component*               Clone() override;
                             ~ButtonSelectorMgr() override;

    void                     Start() override;
    void                     Update() override;
    void                     HandleInput();
    void                     ConfirmSelected();

    std::vector<GameObject*> buttons;
    GameObject*              closeMenuText = nullptr;
    GameObject*              confirmScreen = nullptr;
    GameObject*              howToScreen = nullptr;
    int                      selectedIndex = 0;
    int                      padPort = 0;
    bool                     popupOpen = false;
    bool                     returningToMainMenu = false;
    bool                     stickHeld = false;

private:
    void                     FindChildren();
    bool                     OpenConfirmation();
    bool                     OpenHowToPlay();
    void                     CallNamedAction(GameObject* button);
    void                     FadeToMainMenu();
    void                     SetButtonsAlpha(float alpha);

    MissingReports           missing;
};

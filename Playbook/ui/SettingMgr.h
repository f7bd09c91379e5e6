#pragma once

#include "infrastructure/Missing.h"
#include "runtime/Monobehaviour.h"
#include "ui/ChangeReso.h"

#include <vector>

class GameObject;

// The main menu's settings panel: Show makes its sprites visible and builds
// its six buttons, from the next frame on it moves the selection, changes
// the render size through the panel's ChangeReso, toggles the mute and
// hides itself again on back, esc or pad "b", which tells the main menu the
// panel is closed.
class SettingMgr : public Monobehaviour
{
public:
    SettingMgr() = default;
    SettingMgr(const SettingMgr& other) = default;

    Component*               GetClass() override;
    Component*               Clone() override;
                             ~SettingMgr() override;

    void                     Update() override;
    void                     Show();
    void                     HandleInput();
    void                     ActivateSelected();

    std::vector<GameObject*> buttons;
    int                      selectedIndex = 0;
    int                      padPort = 0;
    bool                     inactive = true;
    bool                     stickHeld = false;
    // How a resolution button changes the render size.
    ChangeReso::Change       changeResolution = ChangeReso::RenderAt;

private:
    void                     Hide();
    void                     SetChildrenAlpha(float alpha);
    void                     ChooseResolution(int row);

    MissingReports           missing;
};

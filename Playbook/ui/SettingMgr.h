#pragma once

#include "runtime/Monobehaviour.h"

// The main menu's settings panel, so far only shown and closed: Show makes
// every direct child of its object visible, and "esc" (pad "b") on a later
// frame hides them again, which tells the main menu the panel is closed.
// The resolution and mute buttons come with the panel's own behaviour.
class SettingMgr : public Monobehaviour
{
public:
    SettingMgr() = default;
    SettingMgr(const SettingMgr& other) = default;

    Component* GetClass() override;
    Component* Clone() override;
               ~SettingMgr() override;

    void       Update() override;
    void       Show();

    int        shownCount = 0;
    bool       inactive = true;

private:
    void       SetChildrenAlpha(float alpha);
};

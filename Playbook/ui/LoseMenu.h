#pragma once

#include "runtime/Monobehaviour.h"

#include <vector>

class GameObject;

// The death screen's choice, on the root of its prefab: the first button
// plays the scene again, the second goes back to the main menu. It has no
// way to close without choosing.
class LoseMenu : public Monobehaviour
{
public:
    LoseMenu() = default;
    LoseMenu(const LoseMenu& other) = default;

    Component*               GetClass() override;
    Component*               Clone() override;
                             ~LoseMenu() override;

    void                     Start() override;
    void                     Update() override;
    void                     HandleInput();

    std::vector<GameObject*> buttons;
    int                      selectedIndex = 0;
    int                      padPort = 0;
    bool                     stickHeld = false;

private:
    void                     Confirm();
};

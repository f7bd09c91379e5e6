/*
 * Holds the rules that menus share: showing a selection through texture names, merging keyboard
 * and pad input into one request, and finding buttons. The functions keep no state of their own;
 * the selected index, pad port and stick flag belong to the calling menu and are updated by
 * reference. A menu normalises its index with ApplyMenuSelection and adds the step from
 * ReadMenuInput to it.
 */
#include "ui/MenuRule.h"

#include "factory/graphics/components/SpriteComponent.h"
#include "infrastructure/Missing.h"
#include "platform/Gamepad.h"
#include "platform/InputManager.h"
#include "platform/SoundManager.h"
#include "runtime/ComponentOf.h"
#include "runtime/GameObject.h"

namespace
{

const std::string cSelected = "_selected";

} // namespace

// Maps both states of a button to one name: "confirmation_yes_selected" gives "confirmation_yes".
// An unlisted texture gives an empty string, which makes ApplyMenuSelection leave the sprite
// alone.
std::string MenuBaseTexture(const MenuLayout& layout, const std::string& texture)
{
    for (const std::string& base : layout.baseTextures)
    {
        if (texture == base || texture == base + cSelected)
        {
            return base;
        }
    }
    return "";
}

void ApplyMenuSelection(const std::vector<GameObject*>& buttons, int& selectedIndex, const MenuLayout& layout)
{
    const int count = static_cast<int>(buttons.size());
    // Wraps at both ends: with three buttons 3 becomes 0 and -1 becomes 2. An empty list gives 0,
    // which is then not a valid index.
    if (selectedIndex >= count)
    {
        selectedIndex = 0;
    }
    else if (selectedIndex < 0)
    {
        selectedIndex = count > 0 ? count - 1 : 0;
    }
    for (int index = 0; index < count; ++index)
    {
        SpriteComponent* const sprite = ComponentOf<SpriteComponent>(buttons[index]);
        if (sprite == nullptr)
        {
            continue;
        }
        const std::string base = MenuBaseTexture(layout, sprite->textureName);
        if (!base.empty())
        {
            sprite->textureName = index == selectedIndex ? base + cSelected : base;
        }
    }
}

// A pad reports a press to its first query only: every button is asked
// once here, and the answers are combined afterwards.
MenuInput ReadMenuInput(const MenuLayout& layout, int& padPort, bool& stickHeld)
{
    InputManager& input = InputManager::GetInstance();
    padPort = input.GetFirstControllerPort();
    MenuInput asked;
    asked.confirm = input.GetKeyDown("enter");
    asked.close = layout.closeByEsc && input.GetKeyDown("esc");
    // Counts of up moves and down moves; keyboard and pad can each add one.
    int moves[2] = { input.GetKeyDown("up") ? 1 : 0, input.GetKeyDown("down") ? 1 : 0 };
    if (padPort > 0)
    {
        Gamepad& pad = input.GetController(padPort);
        // The pad is asked on the left of the operator, since a true left side would skip the
        // query and leave the press unread.
        asked.confirm = pad.IsPressedDown("a") || asked.confirm;
        if (!layout.closePadButton.empty())
        {
            asked.close = pad.IsPressedDown(layout.closePadButton) || asked.close;
        }
        const float y = pad.LeftStick_Y();
        const float deadZone = pad.deadZoneY;
        const bool up = pad.IsPressedDown("dup") || y > deadZone;
        const bool down = pad.IsPressedDown("ddown") || y < -deadZone;
        // A stick held over counts once: the flag blocks further moves until y is back inside the
        // dead zone. A press of "dup" sets it too, but a centred stick clears it again below.
        if (up && !stickHeld)
        {
            ++moves[0];
        }
        stickHeld = stickHeld || up;
        if (down && !stickHeld)
        {
            ++moves[1];
        }
        stickHeld = stickHeld || down;
        if (y >= -deadZone && y <= deadZone)
        {
            stickHeld = false;
        }
    }
    for (int move = 0; move < moves[0] + moves[1]; ++move)
    {
        PlayMenuSound("Btn_hover");
    }
    // Opposite moves cancel if the steps are opposite, though each has already sounded.
    asked.step = moves[0] * layout.upStep + moves[1] * layout.downStep;
    return asked;
}

// The result follows the order of names, not of the children, and takes every child that matches.
// A missing name leaves no gap: if B of A, B, C is absent, C lands at index 1.
std::vector<GameObject*> CollectNamedButtons(GameObject* const menu, const std::vector<std::string>& names,
                                             const std::string& behaviour, MissingReports& missing)
{
    std::vector<GameObject*> buttons;
    for (const std::string& name : names)
    {
        const size_t before = buttons.size();
        for (GameObject* const child : menu->GetChildren())
        {
            if (child->GetName() == name)
            {
                buttons.push_back(child);
            }
        }
        if (buttons.size() == before)
        {
            missing.Report(behaviour, "button \"" + name + "\"");
        }
    }
    return buttons;
}

GameObject* MenuButtonAt(const std::vector<GameObject*>& buttons, const int index)
{
    return index >= 0 && index < static_cast<int>(buttons.size()) ? buttons[index] : nullptr;
}

void SetSpriteAlpha(GameObject* const object, const float alpha)
{
    if (SpriteComponent* const sprite = ComponentOf<SpriteComponent>(object))
    {
        sprite->color.w = alpha;
    }
}

float SpriteAlpha(GameObject* const object)
{
    const SpriteComponent* const sprite = ComponentOf<SpriteComponent>(object);
    // An object without a sprite reads as fully transparent, so a page that waits for its alpha to
    // rise stays inactive.
    return sprite != nullptr ? sprite->color.w : 0.0f;
}

void PlayMenuSound(const std::string& name)
{
    SoundManager::GetInstance().PlayAudio(name, false, 0.0f);
}

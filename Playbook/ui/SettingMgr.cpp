/*
 * Drives a button panel whose readiness for input follows the alpha of its first child. Show
 * raises the alpha; each Update restyles the buttons, reads input if the panel is already active,
 * and only then decides whether it becomes active. Hide reverses Show and drops the button list,
 * so the next opening collects it afresh.
 */
#include "ui/SettingMgr.h"

#include "platform/SoundManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/GameObject.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "ui/MenuRule.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<SettingMgr>(), true);

const char* const cName = "SettingMgr";
// The order here is the order of selection. Six names face seven textures because the mute button
// alternates between two.
const std::vector<std::string> cButtonNames = { "1080p", "900p", "720p", "480p", "muteBtn", "Back" };

const MenuLayout& Layout()
{
    static const MenuLayout layout{ { "highestResBtn", "highResBtn", "mediumResBtn", "lowResBtn", "muteBtn",
                                      "unmuteBtn", "backBtn" },
                                    -1, 1, true, "b" };
    return layout;
}

} // namespace

Component* SettingMgr::GetClass()
{
    return new SettingMgr();
}

Component* SettingMgr::Clone()
{
    return new SettingMgr(*this);
}

SettingMgr::~SettingMgr() = default;

// A panel that lacks a button is built with the ones it has.
void SettingMgr::Show()
{
    SetChildrenAlpha(1.0f);
    if (buttons.size() < cButtonNames.size())
    {
        buttons = CollectNamedButtons(owner, cButtonNames, cName, missing);
    }
    selectedIndex = 0;
}

// Input starts on the frame after Show, so the key that opened the panel is
// not read again.
void SettingMgr::Update()
{
    ApplyMenuSelection(buttons, selectedIndex, Layout());
    if (!inactive)
    {
        HandleInput();
    }
    const std::list<GameObject*>& children = owner->GetChildren();
    // Tested after the input, so a Hide in the same pass, which has set the alpha to 0, keeps the
    // panel inactive. The first child must carry a sprite, or input never starts.
    if (!children.empty() && SpriteAlpha(children.front()) > 0.0f)
    {
        inactive = false;
    }
}

void SettingMgr::HandleInput()
{
    const MenuInput asked = ReadMenuInput(Layout(), padPort, stickHeld);
    if (asked.confirm)
    {
        PlayMenuSound("Btn_start_pressed");
        ActivateSelected();
        return;
    }
    if (asked.close)
    {
        PlayMenuSound("Btn_start_pressed");
        Hide();
        return;
    }
    // This may leave the range: up from 0 gives -1. The next Update wraps it in ApplyMenuSelection
    // before a button is looked up with it.
    selectedIndex += asked.step;
}

void SettingMgr::ActivateSelected()
{
    SpriteComponent* const sprite = ComponentOf<SpriteComponent>(MenuButtonAt(buttons, selectedIndex));
    if (sprite == nullptr)
    {
        return;
    }
    // The base texture identifies the button, so a missing button that shifts the indices does not
    // change what the others do.
    const std::string base = MenuBaseTexture(Layout(), sprite->textureName);
    const int row = ChangeReso::RowOfTexture(base);
    if (row >= 0)
    {
        ChooseResolution(row);
        sprite->textureName = base;
    }
    else if (base == "muteBtn" || base == "unmuteBtn")
    {
        // The panel keeps no mute flag; the texture records which way the button stands and
        // changes together with the sound.
        sprite->textureName = base == "muteBtn" ? "unmuteBtn_selected" : "muteBtn_selected";
        SoundManager::GetInstance().MuteToggle();
    }
    else if (base == "backBtn")
    {
        PlayMenuSound("Btn_start_pressed");
        Hide();
    }
}

void SettingMgr::ChooseResolution(const int row)
{
    ChangeReso* const reso = owner->GetComponent<ChangeReso>();
    if (reso == nullptr)
    {
        missing.Report(cName, "ChangeReso on \"" + owner->GetName() + "\": the render size stays");
        return;
    }
    reso->Choose(row, changeResolution);
}

void SettingMgr::Hide()
{
    SetChildrenAlpha(0.0f);
    // An empty list leaves ApplyMenuSelection nothing to restyle while the panel is hidden.
    buttons.clear();
    inactive = true;
}

void SettingMgr::SetChildrenAlpha(const float alpha)
{
    for (GameObject* const child : owner->GetChildren())
    {
        SetSpriteAlpha(child, alpha);
    }
}

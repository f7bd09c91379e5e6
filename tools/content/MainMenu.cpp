#include "Content.h"

#include "ContentBuilder.h"

#include "cutscenes/MainMenuCam.h"
#include "factory/graphics/components/ButtonComponent.h"
#include "factory/graphics/components/CameraComponent.h"
#include "factory/graphics/components/LightComponent.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "runtime/ButtonBehaviour.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "ui/ButtonChild.h"
#include "ui/SettingMgr.h"

using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

const ZVector3 cOrigin(0.0f, 0.0f, 0.0f);

// A sprite on the screen's vertical centre line at height y.
GameObject* ScreenSprite(ContentBuilder& builder, GameObject* parent, const std::string& name,
                         const std::string& texture, const float y, const float height, const float width)
{
    return builder.MakeSprite(parent, name, texture, ZVector3(0.0f, y, 0.0f), ZVector3(width, height, 1.0f));
}

// One menu button: its normal texture, its place in the menu, the state
// behaviour on static frames and the component that forwards its events to
// that behaviour.
void MenuButton(ContentBuilder& builder, GameObject* menu, const std::string& name, const std::string& texture,
                const int position)
{
    // "up" selects the next place, so the places rise up the screen.
    const float y = -0.55f + 0.2f * static_cast<float>(position);
    GameObject* const button = ScreenSprite(builder, menu, name, texture, y, 0.12f, 0.48f);
    button->tag = "MenuChild";
    if (ButtonChild* const child = builder.Add<ButtonChild>(button, "ButtonChild"))
    {
        child->btnPosition = position;
    }
    builder.Add<ButtonBehaviour>(button, "ButtonBehaviour");
    if (ButtonComponent* const forward = builder.Add<ButtonComponent>(button, "ButtonComponent"))
    {
        forward->scriptName = "ButtonBehaviour";
    }
}

// The settings panel, hidden until the menu shows it: its six buttons, the
// first of which tells the menu whether the panel is open, and the record of
// the render size chosen.
void SettingsPanel(ContentBuilder& builder, GameObject* menu)
{
    GameObject* const panel = builder.MakeChild(menu, "SettingsPanel", cOrigin);
    panel->tag = "MenuSetting";
    builder.Add<SettingMgr>(panel, "SettingMgr");
    builder.Add<Component>(panel, "ChangeReso");
    const char* const buttons[][2] = { { "1080p", "highestResBtn" }, { "900p", "highResBtn" },
                                       { "720p", "mediumResBtn" },   { "480p", "lowResBtn" },
                                       { "muteBtn", "muteBtn" },     { "Back", "backBtn" } };
    float y = 0.35f;
    for (const auto& button : buttons)
    {
        GameObject* const sprite = ScreenSprite(builder, panel, button[0], button[1], y, 0.1f, 0.4f);
        if (SpriteComponent* const look = sprite->GetComponent<SpriteComponent>())
        {
            look->color = ZVector4(1.0f, 1.0f, 1.0f, 0.0f);
            look->sortOrder = 1;
        }
        y -= 0.15f;
    }
}

// The logo over the four buttons and the settings panel.
void AllMainMenuButtons(ContentBuilder& builder)
{
    GameObject* const menu = builder.MakeObject("AllMainMenuButtons", cOrigin);
    GameObject* const logo = ScreenSprite(builder, menu, "Logo", "orrelune_sus", 0.55f, 0.3f, 1.2f);
    logo->tag = "MenuLogo";
    MenuButton(builder, menu, "StartBtn", "StartBtn_In", 1);
    MenuButton(builder, menu, "SettingsBtn", "settingsBtn_in", 2);
    MenuButton(builder, menu, "CreditsBtn", "creditsBtn_in", 3);
    MenuButton(builder, menu, "QuitBtn", "quitBtn_in", 0);
    SettingsPanel(builder, menu);
    builder.SavePrefab("AllMainMenuButtons", menu);
}

// The dim band behind the buttons.
void MainMenu_Panel(ContentBuilder& builder)
{
    GameObject* const panel = ScreenSprite(builder, nullptr, "MainMenu_Panel", "MenuPanel", -0.1f, 1.7f, 0.85f);
    if (SpriteComponent* const sprite = panel->GetComponent<SpriteComponent>())
    {
        sprite->sortOrder = 2;
    }
    builder.SavePrefab("MainMenu_Panel", panel);
}

GameObject* Box(ContentBuilder& builder, const std::string& name, const ZVector3& position, const ZVector3& size)
{
    GameObject* const box = builder.MakeObject(name, position);
    if (Transform* const transform = box->GetComponent<Transform>())
    {
        transform->m_scale = size;
    }
    builder.AddModel(box, "Cube", "HangarMetal");
    return box;
}

// Floor, walls and roof, and the door at the far end the fighter leaves by.
void Hangar(ContentBuilder& builder)
{
    Box(builder, "HangarFloor", ZVector3(0.0f, -0.6f, -4.0f), ZVector3(24.0f, 0.2f, 36.0f));
    Box(builder, "HangarRoof", ZVector3(0.0f, 7.0f, -4.0f), ZVector3(24.0f, 0.2f, 36.0f));
    Box(builder, "HangarWallLeft", ZVector3(-12.0f, 3.2f, -4.0f), ZVector3(0.4f, 7.6f, 36.0f));
    Box(builder, "HangarWallRight", ZVector3(12.0f, 3.2f, -4.0f), ZVector3(0.4f, 7.6f, 36.0f));
    Box(builder, "Door", ZVector3(0.0f, 3.2f, -22.0f), ZVector3(23.6f, 7.6f, 0.4f));
    GameObject* const light = builder.MakeObject("Light", ZVector3(0.0f, 6.0f, 2.0f));
    if (LightComponent* const lamp = builder.Add<LightComponent>(light, "LightComponent"))
    {
        lamp->m_diffuseIntensity = ZVector4(1.0f, 0.9f, 0.75f, 1.0f);
        lamp->m_lookAt = ZVector4(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

// The camera hangs from its pivot behind the fighter, which faces the door.
void CameraAndFighter(ContentBuilder& builder)
{
    GameObject* const fighter = builder.MakeObject("Fighter", ZVector3(0.0f, 1.0f, 0.0f));
    if (Transform* const transform = fighter->GetComponent<Transform>())
    {
        transform->m_rotationAxis = ZVector3(0.0f, 180.0f, 0.0f);
    }
    builder.AddModel(fighter, "PlayerShip", "ShipHull");
    builder.MakeObject("DummyCamLookAt", ZVector3(0.0f, 1.0f, 0.0f));
    GameObject* const pivot = builder.MakeObject("CameraPivot", ZVector3(0.0f, 2.5f, 8.0f));
    GameObject* const camera = builder.MakeChild(pivot, "MainCamera", cOrigin);
    camera->tag = "MainCamera";
    builder.Add<CameraComponent>(camera, "CameraComponent");
    if (MainMenuCam* const menu = builder.Add<MainMenuCam>(camera, "MainMenuCam"))
    {
        menu->next_lvl_str = "Level1S1";
    }
}

// The overlays: the title screen the first key slides away, and the warp
// flash of the launch, parked above the screen until the launch brings it
// down over the centre and plays it.
void Overlays(ContentBuilder& builder)
{
    GameObject* const title = ScreenSprite(builder, nullptr, "Screen", "TitleScreen", 0.0f, 2.0f, 2.0f);
    if (SpriteComponent* const sprite = title->GetComponent<SpriteComponent>())
    {
        sprite->fullScreen = true;
        sprite->sortOrder = -1;
    }
    GameObject* const warp = ScreenSprite(builder, nullptr, "WarpUI", "WarpUI", 2.5f, 2.0f, 2.0f);
    if (SpriteComponent* const sprite = warp->GetComponent<SpriteComponent>())
    {
        sprite->fullScreen = true;
        sprite->endFrame = 15;
        sprite->playOnce = true;
        sprite->speed = 16.0f;
    }
}

// The hangar; the camera's menu behaviour lays the menu over it at start.
void ZQ_MainMenu(ContentBuilder& builder)
{
    builder.BeginScene("ZQ_MainMenu");
    Hangar(builder);
    CameraAndFighter(builder);
    Overlays(builder);
    builder.SaveScene("ZQ_MainMenu");
}

} // namespace

void BuildMainMenu(ContentBuilder& builder)
{
    MainMenu_Panel(builder);
    AllMainMenuButtons(builder);
    ZQ_MainMenu(builder);
}

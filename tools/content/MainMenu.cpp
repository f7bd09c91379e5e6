#include "Content.h"

#include "ContentBuilder.h"

#include "factory/graphics/components/ButtonComponent.h"
#include "factory/graphics/components/CameraComponent.h"
#include "factory/graphics/components/LightComponent.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "runtime/ButtonBehaviour.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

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

// One menu button: its normal texture, the state behaviour on static frames
// and the component that forwards its events to that behaviour.
void MenuButton(ContentBuilder& builder, GameObject* menu, const std::string& name, const std::string& texture,
                const float y)
{
    GameObject* const button = ScreenSprite(builder, menu, name, texture, y, 0.12f, 0.48f);
    button->tag = "MenuChild";
    builder.Add<ButtonBehaviour>(button, "ButtonBehaviour");
    if (ButtonComponent* const forward = builder.Add<ButtonComponent>(button, "ButtonComponent"))
    {
        forward->scriptName = "ButtonBehaviour";
    }
}

// The four buttons under the logo, top to bottom.
void AllMainMenuButtons(ContentBuilder& builder)
{
    GameObject* const menu = builder.MakeObject("AllMainMenuButtons", cOrigin);
    GameObject* const logo = ScreenSprite(builder, menu, "Logo", "orrelune_sus", 0.55f, 0.3f, 1.2f);
    logo->tag = "MenuLogo";
    MenuButton(builder, menu, "StartBtn", "StartBtn_In", 0.05f);
    MenuButton(builder, menu, "SettingsBtn", "settingsBtn_in", -0.15f);
    MenuButton(builder, menu, "CreditsBtn", "creditsBtn_in", -0.35f);
    MenuButton(builder, menu, "QuitBtn", "quitBtn_in", -0.55f);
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
}

// The overlays: the title screen the first key slides away, and the warp
// flash of the launch, hidden until then.
void Overlays(ContentBuilder& builder)
{
    GameObject* const title = ScreenSprite(builder, nullptr, "Screen", "TitleScreen", 0.0f, 2.0f, 2.0f);
    if (SpriteComponent* const sprite = title->GetComponent<SpriteComponent>())
    {
        sprite->fullScreen = true;
        sprite->sortOrder = -1;
    }
    GameObject* const warp = ScreenSprite(builder, nullptr, "WarpUI", "WarpUI", 0.0f, 2.0f, 2.0f);
    if (SpriteComponent* const sprite = warp->GetComponent<SpriteComponent>())
    {
        sprite->fullScreen = true;
        sprite->color = ZVector4(1.0f, 1.0f, 1.0f, 0.0f);
        sprite->endFrame = 15;
        sprite->playOnce = true;
        sprite->speed = 16.0f;
    }
}

// The hangar with the menu laid over it. Until the menu's own behaviour
// exists to make the menu at start, the scene holds an instance of each menu
// prefab.
void ZQ_MainMenu(ContentBuilder& builder)
{
    builder.BeginScene("ZQ_MainMenu");
    Hangar(builder);
    CameraAndFighter(builder);
    Overlays(builder);
    builder.Instantiate("MainMenu_Panel", ZVector3(0.0f, -0.1f, 0.0f));
    builder.Instantiate("AllMainMenuButtons", cOrigin);
    builder.SaveScene("ZQ_MainMenu");
}

} // namespace

void BuildMainMenu(ContentBuilder& builder)
{
    MainMenu_Panel(builder);
    AllMainMenuButtons(builder);
    ZQ_MainMenu(builder);
}

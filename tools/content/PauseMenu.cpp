#include "Content.h"

#include "ContentBuilder.h"

#include "factory/graphics/components/SpriteComponent.h"
#include "runtime/GameObject.h"
#include "ui/ButtonChild.h"

using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

const ZVector3 cButtonSize(0.48f, 0.12f, 1.0f);
// Drawn over the HUD, whose sprites lie at 0 to 3: the panel first, then
// its buttons, the pop-ups, their buttons and last the white.
const int cPanelLayer = -1;
const int cButtonLayer = -2;
const int cPopupLayer = -3;
const int cPopupButtonLayer = -4;
const int cWhiteLayer = -5;

SpriteComponent* SpriteOf(GameObject* object)
{
    return object->GetComponent<SpriteComponent>();
}

GameObject* Layered(GameObject* sprite, const int sortOrder)
{
    SpriteOf(sprite)->sortOrder = sortOrder;
    return sprite;
}

GameObject* MenuButton(ContentBuilder& builder, GameObject* menu, const std::string& name, const std::string& texture,
                       const float y)
{
    return Layered(builder.MakeSprite(menu, name, texture, ZVector3(0.0f, y, 0.0f), cButtonSize), cButtonLayer);
}

// A sprite drawn over the menu's own, hidden until its pop-up shows it.
GameObject* HiddenSprite(ContentBuilder& builder, GameObject* parent, const std::string& name,
                         const std::string& texture, const ZVector3& position, const ZVector3& size,
                         const int sortOrder)
{
    GameObject* const sprite = builder.MakeSprite(parent, name, texture, position, size);
    if (SpriteComponent* const look = SpriteOf(sprite))
    {
        look->color = ZVector4(1.0f, 1.0f, 1.0f, 0.0f);
        look->sortOrder = sortOrder;
    }
    return sprite;
}

// The quit question over the menu, its yes and no buttons on its lower half.
void ConfirmScreen(ContentBuilder& builder, GameObject* menu)
{
    GameObject* const screen = HiddenSprite(builder, menu, "ConfirmScreen", "quitConfirm", ZVector3(0.0f, 0.0f, 0.0f),
                                            ZVector3(0.8f, 0.7f, 1.0f), cPopupLayer);
    screen->tag = "ConfirmScreen";
    builder.Add<Component>(screen, "ConfirmationFunction");
    const ZVector3 choice(0.3f, 0.1f, 1.0f);
    HiddenSprite(builder, screen, "ConfirmYes", "confirmation_yes", ZVector3(-0.18f, -0.12f, 0.0f), choice,
                 cPopupButtonLayer)->tag =
        "ConfirmChild";
    HiddenSprite(builder, screen, "ConfirmNo", "confirmation_no", ZVector3(0.18f, -0.12f, 0.0f), choice,
                 cPopupButtonLayer)->tag =
        "ConfirmChild";
}

// The in-game pause menu the frame makes on esc: its four buttons by the
// names and textures its behaviour looks for, the closing hint, the quit
// question, the keyboard page of the controls and the white that fades in
// on the way to the main menu.
void PauseMenu2(ContentBuilder& builder)
{
    GameObject* const menu = builder.MakeSprite(nullptr, "PauseMenu2", "MenuPanel", ZVector3(0.0f, 0.0f, 0.0f),
                                                ZVector3(0.85f, 1.5f, 1.0f));
    SpriteOf(menu)->sortOrder = cPanelLayer;
    builder.Add<Component>(menu, "ButtonSelectorMgr");
    GameObject* const resume = MenuButton(builder, menu, "ResumeBtn", "resumegame_selected", 0.3f);
    builder.Add<Component>(resume, "ButtonFunctions");
    if (ButtonChild* const child = builder.Add<ButtonChild>(resume, "ButtonChild"))
    {
        child->scriptToCall = "ButtonFunctions";
        child->functionToCall = "ReturnToGame";
    }
    MenuButton(builder, menu, "SettingBtn", "howtoplay", 0.1f);
    MenuButton(builder, menu, "ReturnMainBtn", "toMainMenu", -0.1f);
    MenuButton(builder, menu, "ExitBtn", "quitgame", -0.3f);
    GameObject* const hint = Layered(builder.MakeSprite(menu, "CloseMenuText", "closepause_kb",
                                                        ZVector3(0.0f, -0.6f, 0.0f), ZVector3(0.48f, 0.06f, 1.0f)),
                                     cButtonLayer);
    hint->tag = "CloseMenuText";
    ConfirmScreen(builder, menu);
    GameObject* const howTo = HiddenSprite(builder, menu, "HowToScreen", "howtoplay_kb", ZVector3(0.0f, 0.0f, 0.0f),
                                           ZVector3(1.0f, 0.9f, 1.0f), cPopupLayer);
    howTo->tag = "HowToScreen";
    builder.Add<Component>(howTo, "HowToPlayFunction");
    // A child's size is scaled by the panel's: this one covers the window.
    GameObject* const white = builder.MakeSprite(menu, "WhiteBg", "White", ZVector3(0.0f, 0.0f, 0.0f),
                                                 ZVector3(2.4f, 1.4f, 1.0f));
    if (SpriteComponent* const sprite = SpriteOf(white))
    {
        sprite->fullScreen = true;
        sprite->color = ZVector4(1.0f, 1.0f, 1.0f, 0.0f);
        sprite->sortOrder = cWhiteLayer;
    }
    builder.SavePrefab("PauseMenu2", menu);
}

// The screen the ship's last death pauses the game with: its question and
// the two answers, play the stage again or go to the main menu.
void DeathScreen(ContentBuilder& builder)
{
    GameObject* const screen = builder.MakeSprite(nullptr, "DeathScreen", "MenuPanel", ZVector3(0.0f, 0.0f, 0.0f),
                                                  ZVector3(0.85f, 1.5f, 1.0f));
    SpriteOf(screen)->sortOrder = cPanelLayer;
    builder.Add<Component>(screen, "LoseMenu");
    Layered(builder.MakeSprite(screen, "LoseTitle", "loseTitle", ZVector3(0.0f, 0.35f, 0.0f),
                               ZVector3(0.75f, 0.45f, 1.0f)),
            cButtonLayer);
    MenuButton(builder, screen, "RetryBtn", "confirmation_yes_selected", -0.1f)->tag = "LoseChild";
    MenuButton(builder, screen, "LoseMainMenuBtn", "confirmation_no", -0.3f)->tag = "LoseChild";
    builder.SavePrefab("DeathScreen", screen);
}

} // namespace

void BuildPauseMenu(ContentBuilder& builder)
{
    PauseMenu2(builder);
    DeathScreen(builder);
}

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

SpriteComponent* SpriteOf(GameObject* object)
{
    return object->GetComponent<SpriteComponent>();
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
                                            ZVector3(0.8f, 0.7f, 1.0f), -1);
    screen->tag = "ConfirmScreen";
    builder.Add<Component>(screen, "ConfirmationFunction");
    const ZVector3 choice(0.3f, 0.1f, 1.0f);
    HiddenSprite(builder, screen, "ConfirmYes", "confirmation_yes", ZVector3(-0.18f, -0.12f, 0.0f), choice, -2)->tag =
        "ConfirmChild";
    HiddenSprite(builder, screen, "ConfirmNo", "confirmation_no", ZVector3(0.18f, -0.12f, 0.0f), choice, -2)->tag =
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
    SpriteOf(menu)->sortOrder = 3;
    builder.Add<Component>(menu, "ButtonSelectorMgr");
    GameObject* const resume =
        builder.MakeSprite(menu, "ResumeBtn", "resumegame_selected", ZVector3(0.0f, 0.3f, 0.0f), cButtonSize);
    builder.Add<Component>(resume, "ButtonFunctions");
    if (ButtonChild* const child = builder.Add<ButtonChild>(resume, "ButtonChild"))
    {
        child->scriptToCall = "ButtonFunctions";
        child->functionToCall = "ReturnToGame";
    }
    builder.MakeSprite(menu, "SettingBtn", "howtoplay", ZVector3(0.0f, 0.1f, 0.0f), cButtonSize);
    builder.MakeSprite(menu, "ReturnMainBtn", "toMainMenu", ZVector3(0.0f, -0.1f, 0.0f), cButtonSize);
    builder.MakeSprite(menu, "ExitBtn", "quitgame", ZVector3(0.0f, -0.3f, 0.0f), cButtonSize);
    GameObject* const hint = builder.MakeSprite(menu, "CloseMenuText", "closepause_kb", ZVector3(0.0f, -0.6f, 0.0f),
                                                ZVector3(0.48f, 0.06f, 1.0f));
    hint->tag = "CloseMenuText";
    ConfirmScreen(builder, menu);
    GameObject* const howTo = HiddenSprite(builder, menu, "HowToScreen", "howtoplay_kb", ZVector3(0.0f, 0.0f, 0.0f),
                                           ZVector3(1.0f, 0.9f, 1.0f), -1);
    howTo->tag = "HowToScreen";
    builder.Add<Component>(howTo, "HowToPlayFunction");
    GameObject* const white = builder.MakeSprite(menu, "WhiteBg", "White", ZVector3(0.0f, 0.0f, 0.0f),
                                                 ZVector3(2.0f, 2.0f, 1.0f));
    if (SpriteComponent* const sprite = SpriteOf(white))
    {
        sprite->fullScreen = true;
        sprite->color = ZVector4(1.0f, 1.0f, 1.0f, 0.0f);
        sprite->sortOrder = -3;
    }
    builder.SavePrefab("PauseMenu2", menu);
}

// The screen the ship's last death pauses the game with: its question and
// the two answers, play the stage again or go to the main menu.
void DeathScreen(ContentBuilder& builder)
{
    GameObject* const screen = builder.MakeSprite(nullptr, "DeathScreen", "MenuPanel", ZVector3(0.0f, 0.0f, 0.0f),
                                                  ZVector3(0.85f, 1.5f, 1.0f));
    SpriteOf(screen)->sortOrder = 3;
    builder.Add<Component>(screen, "LoseMenu");
    builder.MakeSprite(screen, "LoseTitle", "loseTitle", ZVector3(0.0f, 0.3f, 0.0f), ZVector3(0.8f, 0.7f, 1.0f));
    builder.MakeSprite(screen, "RetryBtn", "confirmation_yes_selected", ZVector3(0.0f, -0.2f, 0.0f), cButtonSize)
        ->tag = "LoseChild";
    builder.MakeSprite(screen, "LoseMainMenuBtn", "confirmation_no", ZVector3(0.0f, -0.4f, 0.0f), cButtonSize)->tag =
        "LoseChild";
    builder.SavePrefab("DeathScreen", screen);
}

} // namespace

void BuildPauseMenu(ContentBuilder& builder)
{
    PauseMenu2(builder);
    DeathScreen(builder);
}

#include "Content.h"

#include "ContentBuilder.h"

#include "factory/graphics/components/SpriteComponent.h"
#include "runtime/GameObject.h"

using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

// The in-game pause menu the frame makes on esc: its four buttons by the
// names and textures the menu's behaviours look for, the closing hint and
// the white that fades in on the way to the main menu. The behaviours that
// select and confirm are added here once they exist.
void PauseMenu2(ContentBuilder& builder)
{
    GameObject* const menu = builder.MakeSprite(nullptr, "PauseMenu2", "MenuPanel", ZVector3(0.0f, 0.0f, 0.0f),
                                                ZVector3(0.85f, 1.5f, 1.0f));
    if (SpriteComponent* const sprite = menu->GetComponent<SpriteComponent>())
    {
        sprite->sortOrder = 3;
    }
    const ZVector3 button(0.48f, 0.12f, 1.0f);
    builder.MakeSprite(menu, "ResumeBtn", "resumegame_selected", ZVector3(0.0f, 0.3f, 0.0f), button);
    builder.MakeSprite(menu, "SettingBtn", "howtoplay", ZVector3(0.0f, 0.1f, 0.0f), button);
    builder.MakeSprite(menu, "ReturnMainBtn", "toMainMenu", ZVector3(0.0f, -0.1f, 0.0f), button);
    builder.MakeSprite(menu, "ExitBtn", "quitgame", ZVector3(0.0f, -0.3f, 0.0f), button);
    GameObject* const hint = builder.MakeSprite(menu, "CloseMenuText", "closepause_kb", ZVector3(0.0f, -0.6f, 0.0f),
                                                ZVector3(0.48f, 0.06f, 1.0f));
    hint->tag = "CloseMenuText";
    GameObject* const white = builder.MakeSprite(menu, "WhiteBg", "White", ZVector3(0.0f, 0.0f, 0.0f),
                                                 ZVector3(2.0f, 2.0f, 1.0f));
    if (SpriteComponent* const sprite = white->GetComponent<SpriteComponent>())
    {
        sprite->fullScreen = true;
        sprite->color = ZVector4(1.0f, 1.0f, 1.0f, 0.0f);
        sprite->sortOrder = -2;
    }
    builder.SavePrefab("PauseMenu2", menu);
}

} // namespace

void BuildPauseMenu(ContentBuilder& builder)
{
    PauseMenu2(builder);
}

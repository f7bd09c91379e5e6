#pragma once

#include <string>
#include <vector>

class GameObject;
class MissingReports;

// What sets one sprite-button menu apart from the others: the base names of
// its button textures, the step of each direction and its close input.
struct MenuLayout
{
    std::vector<std::string> baseTextures;
    int                      upStep = -1;
    int                      downStep = 1;
    // Esc closes; closePadButton too, with a pad ("" for none).
    bool                     closeByEsc = false;
    std::string              closePadButton;
};

// One input pass: what was asked for, each key and pad button queried once.
struct MenuInput
{
    bool confirm = false;
    bool close = false;
    // The sum of the moves, each of which played "Btn_hover".
    int  step = 0;
};

// The selection rule: the index wrapped into the list (0 for none), the
// selected button showing its base texture with "_selected", the others
// their base names; a texture of no base name is left alone.
void            ApplyMenuSelection(const std::vector<GameObject*>& buttons, int& selectedIndex,
                                   const MenuLayout& layout);
// The input rule. padPort becomes the first connected pad's; stickHeld is
// the stick and d-pad latch that lets a held stick move once.
MenuInput       ReadMenuInput(const MenuLayout& layout, int& padPort, bool& stickHeld);
// The direct children of the menu by the names, in the names' order; each
// name the menu lacks is reported once for the behaviour.
std::vector<GameObject*> CollectNamedButtons(GameObject* menu, const std::vector<std::string>& names,
                                             const std::string& behaviour, MissingReports& missing);
// The button at the index, null past either end of the list.
GameObject*     MenuButtonAt(const std::vector<GameObject*>& buttons, int index);
// The texture's base name among the layout's, "" when it is none of them.
std::string     MenuBaseTexture(const MenuLayout& layout, const std::string& texture);
void            SetSpriteAlpha(GameObject* object, float alpha);
// 0 for an object without a sprite.
float           SpriteAlpha(GameObject* object);
void            PlayMenuSound(const std::string& name);

/*
 * Uses the sprite's alpha as the signal that the page is open: once another object raises it,
 * Update starts listening for a confirmation, which sets the alpha back to zero.
 */
#include "ui/HowToPlayFunction.h"

#include "platform/InputManager.h"
#include "reflection/ClassRegistry.h"
#include "ui/MenuRule.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<HowToPlayFunction>(), true);

} // namespace

Component* HowToPlayFunction::GetClass()
{
    return new HowToPlayFunction();
}

Component* HowToPlayFunction::Clone()
{
    return new HowToPlayFunction(*this);
}

HowToPlayFunction::~HowToPlayFunction() = default;

void HowToPlayFunction::Update()
{
    if (!inactive)
    {
        InputManager& input = InputManager::GetInstance();
        padPort = input.GetFirstControllerPort();
        const bool padConfirm = padPort > 0 && input.GetController(padPort).IsPressedDown("a");
        if (padConfirm || input.GetKeyDown("enter"))
        {
            PlayMenuSound("Btn_start_pressed");
            SetSpriteAlpha(owner, 0.0f);
            inactive = true;
        }
    }
    // Checked after the input, so a press in the frame that reveals the page cannot close it in
    // the same call.
    if (SpriteAlpha(owner) > 0.0f)
    {
        inactive = false;
    }
}

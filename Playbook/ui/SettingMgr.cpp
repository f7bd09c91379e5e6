#include "ui/SettingMgr.h"

#include "factory/graphics/components/SpriteComponent.h"
#include "platform/InputManager.h"
#include "platform/SoundManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/GameObject.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<SettingMgr>(), true);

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

void SettingMgr::Show()
{
    ++shownCount;
    SetChildrenAlpha(1.0f);
}

// Input starts on the frame after Show, so the key that opened the panel is
// not read again.
void SettingMgr::Update()
{
    GameObject* const object = owner;
    if (object == nullptr)
    {
        return;
    }
    if (!inactive)
    {
        InputManager& input = InputManager::GetInstance();
        const int port = input.GetFirstControllerPort();
        const bool close = input.GetKeyDown("esc") || (port > 0 && input.GetController(port).IsPressedDown("b"));
        if (close)
        {
            SoundManager::GetInstance().PlayAudio("Btn_start_pressed", false, 0.0f);
            SetChildrenAlpha(0.0f);
            inactive = true;
            return;
        }
    }
    const std::list<GameObject*> children = object->GetChildren();
    const SpriteComponent* const first = children.empty() ? nullptr : ComponentOf<SpriteComponent>(children.front());
    if (first != nullptr && first->color.w > 0.0f)
    {
        inactive = false;
    }
}

void SettingMgr::SetChildrenAlpha(const float alpha)
{
    GameObject* const object = owner;
    if (object == nullptr)
    {
        return;
    }
    for (GameObject* const child : object->GetChildren())
    {
        if (SpriteComponent* const sprite = ComponentOf<SpriteComponent>(child))
        {
            sprite->color.w = alpha;
        }
    }
}

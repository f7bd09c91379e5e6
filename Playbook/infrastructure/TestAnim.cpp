/*
 * Drives the owner's animation from three keys. Start stops it and selects the "default"
 * animation, and Update passes key presses on to the component, which both methods look up anew.
 */
#include "infrastructure/TestAnim.h"

#include "factory/graphics/components/AnimationComponent.h"
#include "infrastructure/Missing.h"
#include "platform/InputManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/GameObject.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<TestAnim>(), true);

} // namespace

Component* TestAnim::GetClass()
{
    return new TestAnim();
}

Component* TestAnim::Clone()
{
    return new TestAnim(*this);
}

TestAnim::~TestAnim() = default;

void TestAnim::Start()
{
    animation = owner->GetComponent<AnimationComponent>();
    if (animation == nullptr)
    {
        ReportMissing("TestAnim", "AnimationComponent on \"" + owner->name + "\"");
        return;
    }
    // Play is not called here, so playback from this class waits for "p".
    animation->Stop();
    animation->SetCurrentAnimation("default");
}

void TestAnim::Update()
{
    animation = owner->GetComponent<AnimationComponent>();
    if (animation == nullptr)
    {
        return;
    }
    InputManager& input = InputManager::GetInstance();
    // The keys form one chain, so at most one acts per frame: "p" goes before "o", and "o" before
    // "l".
    if (input.GetKeyDown("p"))
    {
        animation->Play();
    }
    else if (input.GetKeyDown("o"))
    {
        animation->Pause();
    }
    else if (input.GetKeyDown("l"))
    {
        animation->Stop();
    }
}

/*
 * Counts frame time up to a delay, then plays two randomly chosen hit sounds through a function
 * that other code can call too, and destroys its object.
 */
#include "ui/DelayedLazerImpact.h"

#include "math/Random.h"
#include "platform/SoundManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/GameObject.h"
#include "runtime/ZTime.h"

#include <string>

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<DelayedLazerImpact>(), true);

} // namespace

Component* DelayedLazerImpact::GetClass()
{
    return new DelayedLazerImpact();
}

Component* DelayedLazerImpact::Clone()
{
    return new DelayedLazerImpact(*this);
}

DelayedLazerImpact::~DelayedLazerImpact() = default;

void DelayedLazerImpact::Update()
{
    timer += ZTime::GetInstance().deltaTime;
    // The comparison is strict: with delay 0 it fires on the first frame that adds any time, not
    // on one whose deltaTime is 0.
    if (timer > delay)
    {
        PlayLazerHitSounds();
        owner->Destroy();
    }
}

void PlayLazerHitSounds()
{
    SoundManager& sound = SoundManager::GetInstance();
    sound.PlayAudio("LH" + std::to_string(MathLib::RandBelow(4) + 1) + "_L1", false, 0.1f);
    sound.PlayAudio("LH" + std::to_string(MathLib::RandBelow(2) + 1) + "_L2", false, 0.2f);
}

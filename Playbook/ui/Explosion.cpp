/*
 * Swells its object at a steady rate until it passes a maximum scale, then plays a sound and
 * destroys it.
 */
#include "ui/Explosion.h"

#include "platform/SoundManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<Explosion>(), true);

const float cGrowthPerSecond = 40.0f;

} // namespace

Component* Explosion::GetClass()
{
    return new Explosion();
}

Component* Explosion::Clone()
{
    return new Explosion(*this);
}

Explosion::~Explosion() = default;

void Explosion::Update()
{
    Transform* const transform = owner->GetComponent<Transform>();
    if (transform == nullptr)
    {
        missing.Report("Explosion", "Transform on \"" + owner->name + "\": the ball does not grow");
        return;
    }
    const float growth = ZTime::GetInstance().deltaTime * cGrowthPerSecond;
    transform->m_scale += MathLib::ZVector3(growth, growth, growth);
    // Comparing x is enough for the growth, which is equal on all axes. From scale 1 to a maxScale
    // of 21 takes about 0.5 s, and the last step may overshoot by one frame's growth.
    if (transform->m_scale.x > maxScale)
    {
        SoundManager::GetInstance().PlayAudio("explosion", false, 0.0f);
        owner->Destroy();
    }
}

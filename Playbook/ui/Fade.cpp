/*
 * Moves a sprite's alpha towards its end value at a rate independent of the frame rate, then
 * destroys the object if asked. Start prepares the alpha for fadeIn alone, and Update picks the
 * direction from that flag each frame.
 */
#include "ui/Fade.h"

#include "factory/graphics/components/SpriteComponent.h"
#include "reflection/ClassRegistry.h"
#include "runtime/GameObject.h"
#include "runtime/ZTime.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<Fade>(), true);

} // namespace

Fade::Fade()
{
    Reflect();
}

Fade::Fade(const Fade& other)
    : Monobehaviour(other)
    , speed(other.speed)
    , fadeIn(other.fadeIn)
    , destroyWhenDone(other.destroyWhenDone)
{
    Reflect();
}

void Fade::Reflect()
{
    AddVariable("speed", &speed);
    AddVariable("fadeIn", &fadeIn);
    AddVariable("destroyWhenDone", &destroyWhenDone);
}

Component* Fade::GetClass()
{
    return new Fade();
}

Component* Fade::Clone()
{
    return new Fade(*this);
}

Fade::~Fade() = default;

void Fade::Start()
{
    SpriteComponent* const sprite = owner->GetComponent<SpriteComponent>();
    if (sprite != nullptr && fadeIn)
    {
        // The other direction has no such reset and continues from the alpha the sprite already
        // has.
        sprite->color.w = 1.0f;
    }
}

void Fade::Update()
{
    SpriteComponent* const sprite = owner->GetComponent<SpriteComponent>();
    if (sprite == nullptr)
    {
        missing.Report("Fade", "SpriteComponent on \"" + owner->name + "\": nothing fades");
        return;
    }
    // At speed 0.5 a frame of 0.02 s gives 0.01, so a full fade takes about two seconds.
    const float step = speed * ZTime::GetInstance().deltaTime;
    if (fadeIn && sprite->color.w > 0.0f)
    {
        sprite->color.w -= step;
        return;
    }
    if (!fadeIn && sprite->color.w < 1.0f)
    {
        sprite->color.w += step;
        return;
    }
    // Reached on the frame after the last step, once the alpha is already at or past its end.
    if (destroyWhenDone)
    {
        owner->Destroy();
    }
}

#include "ui/Fade.h"

#include "reflection/ClassRegistry.h"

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

#include "enemies/BulwarkShield.h"

#include "factory/graphics/components/MaterialComponent.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/GameObject.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<BulwarkShield>(), true);

} // namespace

BulwarkShield::BulwarkShield()
{
    Reflect();
}

BulwarkShield::BulwarkShield(const BulwarkShield& other)
    : Monobehaviour(other)
    , offset(other.offset)
    , speed(other.speed)
    , health(other.health)
    , material(other.material)
    , disabled(other.disabled)
{
    Reflect();
}

void BulwarkShield::Reflect()
{
    AddVariable("offset", &offset);
    AddVariable("speed", &speed);
    AddVariable("health", &health);
}

Component* BulwarkShield::GetClass()
{
    return new BulwarkShield();
}

Component* BulwarkShield::Clone()
{
    return new BulwarkShield(*this);
}

BulwarkShield::~BulwarkShield() = default;

void BulwarkShield::Start()
{
    material = ComponentOf<MaterialComponent>(owner);
    disabled = false;
}

void BulwarkShield::Break()
{
    disabled = true;
    material = ComponentOf<MaterialComponent>(owner);
    if (material != nullptr)
    {
        material->m_color.w = 0.0f;
    }
}

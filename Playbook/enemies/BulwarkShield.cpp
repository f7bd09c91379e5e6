/*
 * Keeps a shield hovering between two tagged objects and lets it absorb shots. Start looks up both
 * partners and turns the shield; Update then eases its place and heading towards a point on the
 * line from enemy to player. Contacts with "bob" objects drain health until Break sets the
 * disabled flag and fades the material out, and Rearm undoes both. Following does not depend on
 * that flag, so the shield is already in position when it is rearmed.
 */
#include "enemies/BulwarkShield.h"

#include "factory/graphics/components/MaterialComponent.h"
#include "physics/Collision.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <string>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<BulwarkShield>(), true);

const ZVector3 cUp(0.0f, 1.0f, 0.0f);
const int      cRearmedHealth = 10;
const float    cRearmedAlpha = 0.99f;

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
    , enemy(other.enemy)
    , player(other.player)
    , facing(other.facing)
    , direction(other.direction)
    , anchor(other.anchor)
{
    Reflect();
}

// Registers the addresses of this object's members, so each constructor, the copying one too, has
// to run it.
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
    Interface::FactoryInterface* const factory = GetFactory();
    player = factory->FindGameObjectHandleWithTag("Player");
    enemy = factory->FindGameObjectHandleWithTag("Enemy");
    Transform* const own = owner->GetComponent<Transform>();
    const Transform* const target = PartnerTransform(player, "Player");
    if (own != nullptr && target != nullptr)
    {
        facing = target->m_position - own->m_position;
        own->LookAt(facing, false, cUp);
    }
    material = ComponentOf<MaterialComponent>(owner);
    disabled = false;
}

Transform* BulwarkShield::PartnerTransform(const GameObjectHolder& partner, const char* const tag)
{
    Transform* const transform = ComponentOf<Transform>(partner);
    if (transform == nullptr)
    {
        missing.Report("BulwarkShield", std::string("object tagged \"") + tag + "\": the shield keeps its place");
    }
    return transform;
}

void BulwarkShield::Update()
{
    Transform* const own = owner->GetComponent<Transform>();
    const Transform* const target = PartnerTransform(player, "Player");
    const Transform* const guarded = PartnerTransform(enemy, "Enemy");
    if (own == nullptr || target == nullptr || guarded == nullptr)
    {
        return;
    }
    direction = (target->m_position - guarded->m_world_pos).Normalized();
    anchor = direction * offset + guarded->m_world_pos;
    facing = MathLib::Lerp(facing, direction, speed);
    own->LookAt(-facing, false, cUp);
    // Each frame closes the same share of the remaining gap: at speed 0.1 a gap of 10 to a resting
    // anchor shrinks to 9, then 8.1, so the shield trails a moving player.
    own->m_position = MathLib::Lerp(own->m_position, anchor, speed);
}

void BulwarkShield::OnCollisionEnter(Collision collision)
{
    // Either side may be the shot, so both are tried. The flag is tested per side: if the first
    // shot takes health from 1 to 0, Break runs and a shot on the second side is left alone.
    for (Transform* const side : { collision.transformA, collision.transformB })
    {
        if (disabled)
        {
            return;
        }
        GameObject* const object = side != nullptr ? side->owner : nullptr;
        if (object == nullptr || object->tag != "bob")
        {
            continue;
        }
        object->Destroy();
        health -= 1;
        if (health <= 0)
        {
            Break();
        }
    }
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

void BulwarkShield::Rearm()
{
    disabled = false;
    // A fixed count, not the registered value: a shield configured with 25 comes back with 10.
    health = cRearmedHealth;
    material = ComponentOf<MaterialComponent>(owner);
    if (material != nullptr)
    {
        material->m_color.w = cRearmedAlpha;
    }
}

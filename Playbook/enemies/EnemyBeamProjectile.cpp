/*
 * Stretches its object a little each frame while it ages, and hurts a player that touches it.
 * Update changes scale and position together, then compares the age in lifeTime with the limit in
 * lifetime, two fields whose names differ only in case. OnCollisionEnter asks PlayerOnly whether
 * the contact counts at all before it looks for the player on either side. Start finds the "Mgr"
 * handle that both hurt calls pass on.
 */
#include "enemies/EnemyBeamProjectile.h"

#include "enemies/BulletHellRules.h"
#include "physics/BoxCollider.h"
#include "physics/Collision.h"
#include "physics/SphereCollider.h"
#include "reflection/ClassRegistry.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<EnemyBeamProjectile>(), true);

// atan(pi / 4) in single precision: the drift along x per unit of growth.
const float cSlant = 0.66577375f;

GameObject* OwnerOf(const Transform* const transform)
{
    return transform != nullptr ? transform->owner : nullptr;
}

bool IsPlayer(const GameObject* const object)
{
    return object != nullptr && object->tag == "Player";
}

} // namespace

EnemyBeamProjectile::EnemyBeamProjectile()
{
    Reflect();
}

// The age and hitPlayed are copied too, so a clone does not start afresh: taken from a beam 2 s
// old, it has 1 s of the default 3 s left.
EnemyBeamProjectile::EnemyBeamProjectile(const EnemyBeamProjectile& other)
    : Monobehaviour(other)
    , direction(other.direction)
    , damage(other.damage)
    , lifetime(other.lifetime)
    , speed(other.speed)
    , slanted(other.slanted)
    , lifeTime(other.lifeTime)
    , hitPlayed(other.hitPlayed)
    , mgr(other.mgr)
{
    Reflect();
}

void EnemyBeamProjectile::Reflect()
{
    AddVariable("direction", &direction);
    AddVariable("damage", &damage);
    AddVariable("lifetime", &lifetime);
    AddVariable("speed", &speed);
    AddVariable("slanted", &slanted);
}

Component* EnemyBeamProjectile::GetClass()
{
    return new EnemyBeamProjectile();
}

Component* EnemyBeamProjectile::Clone()
{
    return new EnemyBeamProjectile(*this);
}

EnemyBeamProjectile::~EnemyBeamProjectile() = default;

void EnemyBeamProjectile::Start()
{
    mgr = GetFactory()->FindGameObjectHandleWithTag("Mgr");
}

void EnemyBeamProjectile::Update()
{
    const float dt = ZTime::GetInstance().deltaTime;
    lifeTime += dt;
    Transform* const transform = owner->GetComponent<Transform>();
    if (transform != nullptr)
    {
        // The centre moves by half the growth, which keeps position minus half the scale where it
        // was. At speed 3000 and a frame of 0.01 s the scale gains 30 and z gains 15; a slanted
        // beam also gains 15 * 0.66577375, about 9.99, in x.
        const float growth = speed * dt;
        transform->m_scale.z += growth;
        transform->m_position.z += 0.5f * growth;
        if (slanted != 0)
        {
            transform->m_position.x += 0.5f * growth * cSlant;
        }
    }
    if (lifeTime >= lifetime)
    {
        owner->Destroy();
    }
}

// The sphere decides when there is one; the box only without it.
bool EnemyBeamProjectile::PlayerOnly() const
{
    const SphereCollider* const sphere = owner->GetComponent<SphereCollider>();
    if (sphere != nullptr)
    {
        return sphere->OnlyPlayer;
    }
    const BoxCollider* const box = owner->GetComponent<BoxCollider>();
    return box != nullptr && box->OnlyPlayer;
}

void EnemyBeamProjectile::OnCollisionEnter(Collision collision)
{
    // A collider with OnlyPlayer set makes the beam ignore the contact here, even one with the
    // player.
    if (PlayerOnly())
    {
        return;
    }
    Transform* const own = owner->GetComponent<Transform>();
    const MathLib::ZVector3 at = own != nullptr ? own->m_position : MathLib::ZVector3();
    GameObject* const first = OwnerOf(collision.transformA);
    if (IsPlayer(first))
    {
        HurtPlayer(*first, damage, hitPlayed, mgr, at, first);
        return;
    }
    GameObject* const second = OwnerOf(collision.transformB);
    if (IsPlayer(second))
    {
        HurtPlayer(*second, damage, hitPlayed, mgr, at, second);
        owner->Destroy();
    }
}

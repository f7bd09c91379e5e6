/*
 * Moves a laser bolt and decides when it goes. Start sets the velocity once from the direction and
 * speed the barrel has filled in, and the physics body carries the bolt from there. Update turns
 * it along its flight and checks time and distance, while a contact with an enemy ends it with a
 * light effect.
 */
#include "player/LazerProjectile.h"

#include "physics/Collision.h"
#include "physics/Rigidbody.h"
#include "player/WeaponSupport.h"
#include "reflection/ClassRegistry.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<LazerProjectile>(), true);

// Tests each link in turn, so a contact side without a transform or an owner counts as no enemy.
bool OwnedByEnemy(const Transform* const transform)
{
    return transform != nullptr && transform->owner != nullptr && transform->owner->tag == "Enemy";
}

} // namespace

LazerProjectile::LazerProjectile()
{
    Reflect();
}

LazerProjectile::LazerProjectile(const LazerProjectile& other)
    : Monobehaviour(other)
    , delayDeath(other.delayDeath)
    , lifetime(other.lifetime)
    , direction(other.direction)
    , speed(other.speed)
    , origin(other.origin)
    , maxRange(other.maxRange)
    , age(other.age)
    , missing(other.missing)
{
    Reflect();
}

void LazerProjectile::Reflect()
{
    AddVariable("delayDeath", &delayDeath);
}

Component* LazerProjectile::GetClass()
{
    return new LazerProjectile();
}

Component* LazerProjectile::Clone()
{
    return new LazerProjectile(*this);
}

LazerProjectile::~LazerProjectile() = default;

void LazerProjectile::Start()
{
    Rigidbody* const body = owner->GetComponent<Rigidbody>();
    if (body != nullptr)
    {
        body->velocity = direction * speed;
    }
}

void LazerProjectile::Update()
{
    Transform* const own = owner->GetComponent<Transform>();
    if (own != nullptr)
    {
        own->LookAt(direction * speed, false, ZVector3(0.0f, 1.0f, 0.0f));
    }
    age += ZTime::GetInstance().deltaTime;
    if (lifetime <= age)
    {
        owner->Destroy();
    }
    // Measured from the firing point: with a maxRange of 120, the bolt goes on the first frame
    // that finds it more than 120 away.
    if (own != nullptr && (own->m_position - origin).Length() > maxRange)
    {
        owner->Destroy();
    }
}

void LazerProjectile::OnCollisionEnter(Collision collision)
{
    if (!OwnedByEnemy(collision.transformA) && !OwnedByEnemy(collision.transformB))
    {
        return;
    }
    MarkPlayerHit();
    const Transform* const own = owner->GetComponent<Transform>();
    const Rigidbody* const body = owner->GetComponent<Rigidbody>();
    if (own != nullptr)
    {
        // The light sits 5 units back along the flight, on the near side of what was struck: a
        // bolt moving along +z at z = 50 puts it at z = 45.
        const ZVector3 heading = body != nullptr ? body->velocity.Normalized() : ZVector3();
        PlacePrefab("LightTestMgr_L", own->m_position - heading * 5.0f, "LazerProjectile", missing);
    }
    owner->Destroy();
}

/*
 * Sends a bullet off with a velocity set once in Start, from fields its gun has filled, and ends
 * it in one of two ways: Update destroys it when its age reaches its lifetime, or OnCollisionEnter
 * does so after dealing damage to an enemy.
 */
#include "player/KineticProjectile.h"

#include "math/Random.h"
#include "physics/Collider.h"
#include "physics/Collision.h"
#include "physics/Rigidbody.h"
#include "platform/SoundManager.h"
#include "player/WeaponSupport.h"
#include "reflection/ClassRegistry.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <string>

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<KineticProjectile>(), true);

// A number 1..count of the shared sequence, in decimal.
std::string Variant(const int count)
{
    return std::to_string(MathLib::RandBelow(count) + 1);
}

} // namespace

KineticProjectile::KineticProjectile()
{
    Reflect();
}

KineticProjectile::KineticProjectile(const KineticProjectile& other)
    : Monobehaviour(other)
    , direction(other.direction)
    , damage(other.damage)
    , lifetime(other.lifetime)
    , speed(other.speed)
    , age(other.age)
    , missing(other.missing)
{
    Reflect();
}

void KineticProjectile::Reflect()
{
    AddVariable("direction", &direction);
    AddVariable("damage", &damage);
    AddVariable("lifetime", &lifetime);
    AddVariable("speed", &speed);
}

Component* KineticProjectile::GetClass()
{
    return new KineticProjectile();
}

Component* KineticProjectile::Clone()
{
    return new KineticProjectile(*this);
}

KineticProjectile::~KineticProjectile() = default;

void KineticProjectile::Start()
{
    Rigidbody* const body = owner->GetComponent<Rigidbody>();
    if (body != nullptr)
    {
        // Later changes to direction or speed do not reach the body. direction should have length
        // 1, or it scales the speed as well.
        body->velocity = direction * speed;
    }
}

void KineticProjectile::Update()
{
    age += ZTime::GetInstance().deltaTime;
    if (lifetime <= age)
    {
        owner->Destroy();
    }
}

void KineticProjectile::OnCollisionEnter(Collision collision)
{
    // Only the owner of colliderA is tested; with any tag but "Enemy" the bullet carries on and
    // its lifetime keeps running.
    GameObject* const struck = collision.colliderA != nullptr ? collision.colliderA->owner : nullptr;
    if (struck == nullptr || struck->tag != "Enemy")
    {
        return;
    }
    MarkPlayerHit();
    SoundManager& sound = SoundManager::GetInstance();
    // Variant draws from the shared random sequence three times per hit, so adding or reordering
    // calls shifts the numbers that later users get.
    sound.PlayAudio("KH" + Variant(3) + "_L1", false, 0.1f);
    sound.PlayAudio("KH" + Variant(7) + "_L2", false, 0.1f);
    sound.PlayAudio("r" + Variant(10), false, 0.1f);
    DealDamage(struck, damage);
    const Transform* const own = owner->GetComponent<Transform>();
    const Rigidbody* const body = owner->GetComponent<Rigidbody>();
    if (own != nullptr)
    {
        // Sparks sit 3 units back along the flight path: a bullet at (0, 0, 50) heading (0, 0, 1)
        // leaves them at z 47. Without a body there is no heading, and they appear at the bullet
        // itself.
        const MathLib::ZVector3 heading = body != nullptr ? body->velocity.Normalized() : MathLib::ZVector3();
        PlacePrefab("SmallSparks", own->m_position - heading * 3.0f, "KineticProjectile", missing);
    }
    owner->Destroy();
}

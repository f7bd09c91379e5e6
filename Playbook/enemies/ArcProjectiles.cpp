/*
 * Ages a shot up to m_lifetime and passes its damage to the player on contact. Start looks up the
 * "Mgr" object and zeroes the clock, Update destroys the owner when the time is up, and
 * OnCollisionEnter hands the hit flag and the mgr handle on to HurtPlayer.
 */
#include "enemies/ArcProjectiles.h"

#include "enemies/BulletHellRules.h"
#include "physics/Collision.h"
#include "reflection/ClassRegistry.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<ArcProjectiles>(), true);

} // namespace

ArcProjectiles::ArcProjectiles()
{
    Reflect();
}

ArcProjectiles::ArcProjectiles(const ArcProjectiles& other)
    : Monobehaviour(other)
    , damage(other.damage)
    , destroyUponCollision(other.destroyUponCollision)
    , m_lifetime(other.m_lifetime)
    , m_time(other.m_time)
    , hit(other.hit)
    , mgr(other.mgr)
{
    Reflect();
}

void ArcProjectiles::Reflect()
{
    AddVariable("damage", &damage);
    AddVariable("destroyUponCollision", &destroyUponCollision);
    AddVariable("m_lifetime", &m_lifetime);
    AddVariable("m_time", &m_time);
}

Component* ArcProjectiles::GetClass()
{
    return new ArcProjectiles();
}

Component* ArcProjectiles::Clone()
{
    return new ArcProjectiles(*this);
}

ArcProjectiles::~ArcProjectiles() = default;

void ArcProjectiles::Start()
{
    mgr = GetFactory()->FindGameObjectHandleWithTag("Mgr");
    // Overrides a registered or copied m_time, so the age of a clone counts from its own start.
    m_time = 0.0f;
}

void ArcProjectiles::Update()
{
    m_time += ZTime::GetInstance().deltaTime;
    if (m_time >= m_lifetime)
    {
        owner->Destroy();
    }
}

void ArcProjectiles::OnCollisionEnter(Collision collision)
{
    // The shot may be on either side of the pair, so both are tried and the tag picks out the
    // player. A null side or one without an owner is passed over.
    for (Transform* const side : { collision.transformA, collision.transformB })
    {
        GameObject* const object = side != nullptr ? side->owner : nullptr;
        if (object == nullptr || object->tag != "Player")
        {
            continue;
        }
        Transform* const own = owner->GetComponent<Transform>();
        // Without a Transform the hit is reported at the world origin.
        HurtPlayer(*object, damage, hit, mgr, own != nullptr ? own->m_position : MathLib::ZVector3());
        if (destroyUponCollision)
        {
            owner->Destroy();
        }
    }
}

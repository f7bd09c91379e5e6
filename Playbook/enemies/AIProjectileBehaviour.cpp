/*
 * Ends a bolt by age or by contact. Update adds the frame time to lifeTime and destroys the owner
 * once despawnTime is reached, while OnCollisionEnter destroys it after touching an object tagged
 * "Player". The flight is not computed here; only the facing along faceDir is renewed while the
 * owner has a Transform.
 */
#include "enemies/AIProjectileBehaviour.h"

#include "physics/Collision.h"
#include "platform/SoundManager.h"
#include "player/CommonShipSys.h"
#include "reflection/ClassRegistry.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<AIProjectileBehaviour>(), true);

// The pair's order follows the store, not who hit whom, so the player may be
// on either side.
GameObject* OtherSide(const Collision& collision, const GameObject* self)
{
    // With self on side A the answer is B. Otherwise it is A, even when A is null, so a pair
    // lacking its partner gives null and the caller ignores the contact.
    Transform* const other =
        (collision.transformA != nullptr && collision.transformA->owner == self) ? collision.transformB
                                                                                  : collision.transformA;
    return other != nullptr ? other->owner : nullptr;
}

} // namespace

AIProjectileBehaviour::AIProjectileBehaviour()
{
    Reflect();
}

AIProjectileBehaviour::AIProjectileBehaviour(const AIProjectileBehaviour& other)
    : Monobehaviour(other)
    , despawnTime(other.despawnTime)
    , damageRange(other.damageRange)
    , damage(other.damage)
    , lifeTime(other.lifeTime)
    , faceDir(other.faceDir)
{
    Reflect();
}

// Registers the addresses of this object's own fields, so both constructors must call it. lifeTime
// and faceDir are not registered and reach a clone only through the copy constructor's list.
void AIProjectileBehaviour::Reflect()
{
    AddVariable("despawnTime", &despawnTime);
    AddVariable("damageRange", &damageRange);
    AddVariable("damage", &damage);
}

Component* AIProjectileBehaviour::GetClass()
{
    return new AIProjectileBehaviour();
}

Component* AIProjectileBehaviour::Clone()
{
    return new AIProjectileBehaviour(*this);
}

AIProjectileBehaviour::~AIProjectileBehaviour() = default;

void AIProjectileBehaviour::Update()
{
    if (owner == nullptr)
    {
        return;
    }
    lifeTime += ZTime::GetInstance().deltaTime;
    if (lifeTime >= despawnTime)
    {
        owner->Destroy();
    }
    Transform* const transform = owner->GetComponent<Transform>();
    if (transform != nullptr)
    {
        transform->LookAt(faceDir, false, MathLib::ZVector3(0.0f, 1.0f, 0.0f));
    }
}

void AIProjectileBehaviour::OnCollisionEnter(Collision collision)
{
    GameObject* const target = OtherSide(collision, owner);
    if (owner == nullptr || owner->toBeDestroyed == 1 || target == nullptr || target->tag != "Player")
    {
        return;
    }
    CommonShipSys* const ship = target->GetComponent<CommonShipSys>();
    if (ship != nullptr)
    {
        ship->TakeDamage(damage, CommonShipSys::cBulletDamage);
        // invinTime is read after the damage call, so a value changed by that call decides whether
        // the sound plays.
        if (ship->invinTime <= 0.0f)
        {
            SoundManager::GetInstance().PlayAudio("AI_LaserHit_1", false, 0.2f);
        }
    }
    owner->Destroy();
}

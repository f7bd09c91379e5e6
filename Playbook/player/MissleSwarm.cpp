/*
 * Flies a launched missile to its target and blows it up on arrival or when its time runs out.
 * Update picks the course: straight on without a target, towards a live target, or towards a
 * fallback point while the target is being destroyed. Steering turns the transform, and
 * FlyAlongFacing then makes the body's velocity from that facing, so it has to come after the
 * turn. Start must have fetched the transform and body before any of this works.
 */
#include "player/MissleSwarm.h"

#include "factory/graphics/components/MeshComponent.h"
#include "math/Random.h"
#include "math/Rotation.h"
#include "physics/Rigidbody.h"
#include "platform/SoundManager.h"
#include "player/CommonShipSys.h"
#include "player/WeaponSupport.h"
#include "reflection/ClassRegistry.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <map>
#include <string>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<MissleSwarm>(), true);

const float cHitRadius = 1.5f;
const ZVector3 cUp(0.0f, 1.0f, 0.0f);

} // namespace

MissleSwarm::MissleSwarm()
{
    Reflect();
}

MissleSwarm::MissleSwarm(const MissleSwarm& other)
    : Monobehaviour(other)
    , dir(other.dir)
    , trackingStr(other.trackingStr)
    , speed(other.speed)
    , lifetime(other.lifetime)
    , timer(other.timer)
    , targetID(other.targetID)
    , aimPoint(other.aimPoint)
    , age(other.age)
    , steerDelay(other.steerDelay)
    , damage(other.damage)
    , ownTransform(other.ownTransform)
    , ownBody(other.ownBody)
    , missing(other.missing)
{
    Reflect();
}

void MissleSwarm::Reflect()
{
    AddVariable("dir", &dir);
    AddVariable("trackingStr", &trackingStr);
    AddVariable("speed", &speed);
    AddVariable("lifetime", &lifetime);
    AddVariable("timer", &timer);
}

Component* MissleSwarm::GetClass()
{
    return new MissleSwarm();
}

Component* MissleSwarm::Clone()
{
    return new MissleSwarm(*this);
}

MissleSwarm::~MissleSwarm() = default;

void MissleSwarm::Start()
{
    ownTransform = owner->GetComponent<Transform>();
    ownBody = owner->GetComponent<Rigidbody>();
    SoundManager::GetInstance().PlayAudio("M_TRACK", true, 0.1f);
    const Transform* const rig = RigTransformOf(GetFactory()->FindGameObjectWithTag("Player"));
    if (ownTransform != nullptr && rig != nullptr)
    {
        // The launch heading comes from the player's rig; a missile without a target gets no
        // other.
        ownTransform->m_rotationAxis = rig->m_rotationAxis;
    }
    MeshComponent* const mesh = owner->GetComponent<MeshComponent>();
    if (mesh != nullptr)
    {
        mesh->m_isInstance = true;
    }
}

void MissleSwarm::Update()
{
    const float dt = ZTime::GetInstance().deltaTime;
    age += dt;
    timer += dt;
    // The lifetime runs on timer, while the steering delay runs on age. Standing before the
    // transform test, this also ends a missile that has no transform.
    if (timer >= lifetime)
    {
        Explode();
    }
    if (ownTransform == nullptr)
    {
        return;
    }
    if (targetID == -1)
    {
        // Nothing to home on: straight on along its heading.
        FlyAlongFacing(dt);
        return;
    }
    GameObject* const target = GetFactory()->GetGameObjectByID(targetID);
    if (target == nullptr)
    {
        // The id no longer finds an object: nothing steers, and the body's velocity is left as
        // last set until the lifetime is over.
        return;
    }
    const Transform* const targetTransform = TargetTransform(*target);
    // A target marked for destruction can still be found by its id, but is no longer homed on.
    const bool doomed = target->GetToBeDestroyed() == 1;
    if (doomed || targetTransform == nullptr)
    {
        if (doomed)
        {
            SteerToAimPoint(dt);
        }
        // Nothing to strike but the fallback point.
        if ((ownTransform->m_position - aimPoint).Length() < cHitRadius)
        {
            Explode();
        }
        return;
    }
    const ZVector3 targetPosition = WorldPosition(*targetTransform);
    dir = (targetPosition - ownTransform->m_position).Normalized();
    ownTransform->LookAt(targetPosition - WorldPosition(*ownTransform), true, cUp);
    FlyAlongFacing(dt);
    if ((ownTransform->m_position - targetPosition).Length() < cHitRadius)
    {
        Explode();
        // The missile explodes on whatever it reached, but only a ship takes damage and counts as
        // a hit. Explode has already called Destroy, so damage must stay readable after that call.
        if (target->GetComponent<CommonShipSys>() != nullptr)
        {
            MarkPlayerHit();
            DealDamage(target, damage);
        }
    }
}

const Transform* MissleSwarm::TargetTransform(GameObject& target)
{
    // The object's own entry confirms the Transform found before: the
    // factory's store is searched again only for a new target or Transform.
    static const std::string cTransform = "Transform";
    const std::map<std::string, int>::const_iterator entry = target.components.find(cTransform);
    const int componentID = entry != target.components.end() ? entry->second : -1;
    // A null result is kept as well and is looked up again only when the target or its component
    // id changes; -1 stands for no Transform entry.
    if (&target != cachedTarget || componentID != cachedTransformID)
    {
        cachedTarget = &target;
        cachedTransformID = componentID;
        cachedTransform = TransformOf(&target);
    }
    return cachedTransform;
}

void MissleSwarm::SteerToAimPoint(const float dt)
{
    // Looked up each frame, so the point swings with the player's facing: a forward of (0, 0, 1)
    // puts it at (0, 0, -200).
    const Transform* const rig = RigTransformOf(GetFactory()->FindGameObjectWithTag("Player"));
    // A point, not offset by the rig's position.
    aimPoint = rig != nullptr ? rig->m_forward * -200.0f : ZVector3();
    dir = (aimPoint - ownTransform->m_position).Normalized();
    const ZVector3 turned = MathLib::RotateTowards(ownTransform->m_rotationMatrix.Basis3Z(), dir, trackingStr * dt);
    // Once age reaches steerDelay the missile is turned straight at the point.
    if (age >= steerDelay)
    {
        ownTransform->LookAt(aimPoint - ownTransform->m_position, true, cUp);
    }
    else
    {
        ownTransform->LookAt(turned - ownTransform->m_position, false, cUp);
    }
    FlyAlongFacing(dt);
}

void MissleSwarm::FlyAlongFacing(const float dt)
{
    if (ownBody != nullptr)
    {
        ownBody->velocity = ownTransform->m_rotationMatrix.Basis3Z() * (speed * dt);
    }
}

void MissleSwarm::Explode()
{
    SoundManager& sound = SoundManager::GetInstance();
    // RandBelow(5) gives 0 to 4, so one of M_EXP1 to M_EXP5 plays.
    sound.PlayAudio("M_EXP" + std::to_string(MathLib::RandBelow(5) + 1), false, 0.2f);
    if (ownTransform != nullptr)
    {
        const ZVector3 heading =
            (ownTransform->m_rotationMatrix.Basis3Z() * (speed * ZTime::GetInstance().deltaTime)).Normalized();
        // The sparks appear 3 units back on the side the missile came from: heading along +x at x
        // = 20 puts them at x = 17.
        PlacePrefab("SmallSparks", ownTransform->m_position - heading * 3.0f, "MissleSwarm", missing);
    }
    // Ends the tracking sound that Start began, which would otherwise not be stopped by this
    // missile.
    sound.StopAudio("M_TRACK");
    owner->Destroy();
}

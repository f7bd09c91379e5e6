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
    SoundManager::GetInstance().PlayAudio("M_TRACK", true, 0.1f);
    const Transform* const rig = RigTransformOf(GetFactory()->FindGameObjectWithTag("Player"));
    if (ownTransform != nullptr && rig != nullptr)
    {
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
    if (timer >= lifetime)
    {
        Explode();
    }
    GameObject* const target = GetFactory()->GetGameObjectByID(targetID);
    if (target == nullptr || ownTransform == nullptr)
    {
        return;
    }
    const bool fleeing = target->GetToBeDestroyed() == 1;
    const Transform* const targetTransform = target->GetComponent<Transform>();
    if (fleeing)
    {
        SteerToAimPoint(dt);
    }
    else if (targetTransform != nullptr)
    {
        dir = (WorldPosition(*targetTransform) - ownTransform->m_position).Normalized();
        ownTransform->LookAt(target, true, cUp);
        FlyAlongFacing(dt);
    }
    CheckHit(*target, fleeing || targetTransform == nullptr);
}

void MissleSwarm::SteerToAimPoint(const float dt)
{
    const Transform* const rig = RigTransformOf(GetFactory()->FindGameObjectWithTag("Player"));
    // A point, not offset by the rig's position.
    aimPoint = rig != nullptr ? rig->m_forward * -200.0f : ZVector3();
    dir = (aimPoint - ownTransform->m_position).Normalized();
    const ZVector3 turned = MathLib::RotateTowards(ownTransform->m_rotationMatrix.Basis3Z(), dir, trackingStr * dt);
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
    Rigidbody* const body = owner->GetComponent<Rigidbody>();
    if (body != nullptr)
    {
        body->velocity = ownTransform->m_rotationMatrix.Basis3Z() * (speed * dt);
    }
}

void MissleSwarm::CheckHit(GameObject& target, const bool fleeing)
{
    if (fleeing)
    {
        if ((ownTransform->m_position - aimPoint).Length() < cHitRadius)
        {
            Explode();
        }
        return;
    }
    const Transform* const targetTransform = target.GetComponent<Transform>();
    if ((ownTransform->m_position - WorldPosition(*targetTransform)).Length() >= cHitRadius)
    {
        return;
    }
    Explode();
    if (target.GetComponent<CommonShipSys>() != nullptr)
    {
        MarkPlayerHit();
        DealDamage(&target, damage);
    }
}

void MissleSwarm::Explode()
{
    SoundManager& sound = SoundManager::GetInstance();
    sound.PlayAudio("M_EXP" + std::to_string(MathLib::RandBelow(5) + 1), false, 0.2f);
    if (ownTransform != nullptr)
    {
        const ZVector3 heading =
            (ownTransform->m_rotationMatrix.Basis3Z() * (speed * ZTime::GetInstance().deltaTime)).Normalized();
        PlacePrefab("SmallSparks", ownTransform->m_position - heading * 3.0f, "MissleSwarm", missing);
    }
    sound.StopAudio("M_TRACK");
    owner->Destroy();
}

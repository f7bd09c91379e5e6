/*
 * Steers a missile and settles its hit, in one of two ways. A tracking missile polls its sensor
 * child in Update and, once that has latched a target, turns towards it and hits by distance,
 * ignoring contacts. A missile that does not track keeps its starting velocity and hits by
 * contact. Start fetches the body and transform the other methods use, unless the sensor handle is
 * already filled in.
 */
#include "player/MicroTrack.h"

#include "infrastructure/SeedSource.h"
#include "math/MathFunctions.h"
#include "math/Matrix3.h"
#include "physics/Rigidbody.h"
#include "player/CommonShipSys.h"
#include "player/RangeCol.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"
#include "ui/DelayedLazerImpact.h"

#include <random>
#include <string>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<MicroTrack>(), true);

const float cBossRange = 16.0f;
const float cContactDamage = 30.0f;
const float cRetargetInterval = 0.1f;

bool Shootable(const GameObject* object)
{
    return object != nullptr && (object->tag == "Enemy" || object->tag == "Boss" || object->tag == "ClawHP");
}

GameObject* OwnerOf(const Transform* transform)
{
    return transform != nullptr ? transform->owner : nullptr;
}

} // namespace

MicroTrack::MicroTrack()
{
    Reflect();
}

MicroTrack::MicroTrack(const MicroTrack& other)
    : Monobehaviour(other)
    , tracking(other.tracking)
    , lifetime(other.lifetime)
    , RotlerpStr(other.RotlerpStr)
    , TracklerpStr(other.TracklerpStr)
    , detRange(other.detRange)
    , direction(other.direction)
    , speed(other.speed)
    , damage(other.damage)
    , swarmMode(other.swarmMode)
    , heavyShot(other.heavyShot)
    , age(other.age)
    , retargetTimer(other.retargetTimer)
    , body(other.body)
    , ownTransform(other.ownTransform)
    , sensorHandle(other.sensorHandle)
    , sensor(other.sensor)
    , missing(other.missing)
{
    Reflect();
}

void MicroTrack::Reflect()
{
    AddVariable("tracking", &tracking);
    AddVariable("lifetime", &lifetime);
    AddVariable("RotlerpStr", &RotlerpStr);
    AddVariable("TracklerpStr", &TracklerpStr);
    AddVariable("detRange", &detRange);
}

Component* MicroTrack::GetClass()
{
    return new MicroTrack();
}

Component* MicroTrack::Clone()
{
    return new MicroTrack(*this);
}

MicroTrack::~MicroTrack() = default;

void MicroTrack::Start()
{
    // The swarm sets everything up itself.
    if (sensorHandle != nullptr)
    {
        // On this path body, ownTransform and the velocity must already have been set by whoever
        // filled in the handle.
        return;
    }
    if (tracking)
    {
        std::list<GameObject*>& children = owner->GetChildren();
        if (!children.empty() && children.front() != nullptr)
        {
            sensorHandle = GetFactory()->GetGameObjectHandleByID(children.front()->id);
            sensor = children.front()->GetComponent<RangeCol>();
        }
        if (sensor == nullptr)
        {
            missing.Report("MicroTrack", "RangeCol on a first child: the missile flies straight");
        }
    }
    body = owner->GetComponent<Rigidbody>();
    ownTransform = owner->GetComponent<Transform>();
    if (body != nullptr)
    {
        body->velocity = direction * speed;
    }
    else
    {
        missing.Report("MicroTrack", "Rigidbody: the missile does not move");
    }
}

void MicroTrack::Update()
{
    if (tracking && ownTransform != nullptr)
    {
        RangeCol* const latchedSensor = LiveSensor();
        if (latchedSensor != nullptr && latchedSensor->latched && latchedSensor->TargetTransform() != nullptr)
        {
            Home(**latchedSensor->targetHandle, *latchedSensor);
            // Home may have removed the missile; going on to the lifetime check could destroy it
            // again in the same frame.
            if (owner->GetToBeDestroyed() != 0)
            {
                return;
            }
        }
        else if (latchedSensor != nullptr && latchedSensor->latched && latchedSensor->TargetGiven() &&
                 latchedSensor->targetHandle == nullptr)
        {
            // The sensor was given a target but its handle is now null: the target is gone, and
            // the missile goes too, without an explosion.
            owner->Destroy();
            return;
        }
    }
    age += ZTime::GetInstance().deltaTime;
    if (age >= lifetime)
    {
        owner->Destroy();
    }
}

void MicroTrack::OnCollisionEnter(Collision collision)
{
    // Tracking missiles hit in Home, so their contacts are left alone. The second test keeps a
    // missile that touches two enemies at once from striking both.
    if (tracking || owner->GetToBeDestroyed() != 0)
    {
        return;
    }
    GameObject* struck = OwnerOf(collision.transformA);
    if (!Shootable(struck))
    {
        struck = OwnerOf(collision.transformB);
    }
    if (!Shootable(struck))
    {
        return;
    }
    Strike(*struck, cContactDamage);
}

ZVector3 MicroTrack::Jittered(const ZVector3& toTarget, const float tilt, const float spin)
{
    // The tilt leans the vector off the line to the target, and the spin then carries it round
    // that line, so the result lies on a narrow cone. For (0, 0, 10) the first cross product is
    // (-10, 0, 0), the second (0, 100, 0), and the axis (0, 1, 0); a tilt of 1 degree moves the
    // tip about 0.17 sideways. A zero vector has neither axis and comes back unchanged.
    const ZVector3 tiltAxis = toTarget.Cross(ZVector3(0.0f, 1.0f, 0.0f)).Cross(toTarget).Normalized();
    ZVector3 turned = toTarget;
    MathLib::ZMatrix3 rotation;
    if (tiltAxis.LengthSq() > 0.0f)
    {
        rotation.Rotate(tiltAxis, MathLib::DegToRad(tilt));
        turned = MathLib::Transform(rotation, turned);
    }
    const ZVector3 spinAxis = toTarget.Normalized();
    if (spinAxis.LengthSq() > 0.0f)
    {
        rotation.Rotate(spinAxis, MathLib::DegToRad(spin));
        turned = MathLib::Transform(rotation, turned);
    }
    return turned;
}

RangeCol* MicroTrack::LiveSensor()
{
    // Replaces the stored pointer on each call, so a sensor that has gone is not reached through
    // an old address.
    sensor = ComponentOf<RangeCol>(sensorHandle);
    return sensor;
}

void MicroTrack::Home(GameObject& target, RangeCol& latchedSensor)
{
    const ZVector3 targetPos = target.GetComponent<Transform>()->m_world_pos;
    SteerAt(targetPos - ownTransform->m_world_pos);
    float range = detRange;
    if (latchedSensor.targetIsBoss)
    {
        // A boss is hit from 16 units whatever detRange was, and the field keeps that value
        // afterwards.
        detRange = cBossRange;
        range = cBossRange;
    }
    if (!ownTransform->ProximityCheck(targetPos, range))
    {
        return;
    }
    if (target.GetComponent<CommonShipSys>() != nullptr)
    {
        Strike(target, damage);
    }
    owner->Destroy();
}

void MicroTrack::SteerAt(const ZVector3& toTarget)
{
    if (body == nullptr)
    {
        return;
    }
    if (swarmMode)
    {
        retargetTimer += ZTime::GetInstance().deltaTime;
        // Between corrections the velocity stays as it was. With frames of 0.03 s the timer reads
        // 0.12 on the fourth, which re-aims and starts it from zero.
        if (retargetTimer < cRetargetInterval)
        {
            return;
        }
        std::mt19937 generator(FreshSeed(&DeviceSeed));
        std::uniform_real_distribution<float> tilt(0.0f, 1.0f);
        std::uniform_real_distribution<float> spin(0.0f, 360.0f);
        // Drawn in a statement of its own: C++ does not fix the order of evaluating arguments, so
        // two draws inside the call could swap.
        const float tiltAngle = tilt(generator);
        body->velocity = Jittered(toTarget, tiltAngle, spin(generator)).Normalized() * speed;
        retargetTimer = 0.0f;
        return;
    }
    // The vector to the target is not normalized, so a distant target pulls harder than a near
    // one. With RotlerpStr 0.2 and direction (1, 0, 0), a target at (0, 0, 10) gives (0.8, 0, 2),
    // already mostly towards it; one at (0, 0, 1) gives (0.8, 0, 0.2).
    direction = MathLib::Lerp(direction, toTarget, RotlerpStr);
    ownTransform->LookAt(direction, false, ZVector3(0.0f, 1.0f, 0.0f));
    direction = direction.Normalized();
    body->velocity = direction * speed;
}

// Damage only to a ship; the missile goes either way, with its explosion and
// sounds only after a hit.
void MicroTrack::Strike(GameObject& struck, const float hitDamage)
{
    CommonShipSys* const ship = struck.GetComponent<CommonShipSys>();
    if (ship != nullptr)
    {
        ship->TakeDamage(hitDamage, CommonShipSys::cBulletDamage);
        HitEffects();
    }
    owner->Destroy();
}

void MicroTrack::HitEffects()
{
    std::string effect = "C_exp2";
    // The order decides: a swarm missile keeps its own effect even in the credits scene, and the
    // credits effect wins over a heavy shot.
    if (swarmMode)
    {
        effect = "SpecExp";
    }
    else if (GetFactory()->GetCurrentSceneName() == "LevelCredits")
    {
        effect = "C_exp1";
    }
    else if (heavyShot)
    {
        effect = "superExp";
    }
    const GameObjectHolder explosion = GetFactory()->InstantiatePrefabHandle(effect);
    Transform* const placed = ComponentOf<Transform>(explosion);
    if (placed != nullptr && ownTransform != nullptr)
    {
        placed->m_position = ownTransform->m_position;
    }
    else if (explosion == nullptr)
    {
        missing.Report("MicroTrack", "prefab \"" + effect + "\": the hit shows no explosion");
    }
    PlayLazerHitSounds();
}

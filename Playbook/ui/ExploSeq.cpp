/*
 * Plays a timed series of explosions around an object and then removes them together with it.
 * Start may make the main explosion; after that Update takes at most one step a frame: it lowers
 * the cooldown, makes a sub-explosion, or makes the main one. The handles collected on the way are
 * what DestroyAll uses at the end. The despawn timer runs only once the main explosion was asked
 * for and spawnedCount has reached its amount.
 */
#include "ui/ExploSeq.h"

#include "ai/LeafNode.h"
#include "factory/graphics/Graphics.h"
#include "math/Matrix4.h"
#include "math/Random.h"
#include "math/Vector4.h"
#include "physics/Shapes.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <algorithm>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<ExploSeq>(), true);

const char* const cName = "ExploSeq";
const MathLib::ZVector4 cLineColour(225.0f, 0.0f, 0.0f, 255.0f);

} // namespace

ExploSeq::ExploSeq()
{
    Reflect();
}

// Progress is copied as well: a copy taken midway goes on from the same count, cooldown and
// despawn time instead of starting over.
ExploSeq::ExploSeq(const ExploSeq& other)
    : Monobehaviour(other)
    , mainExplosionName(other.mainExplosionName)
    , subExplosionName(other.subExplosionName)
    , subExplosionAmount(other.subExplosionAmount)
    , subExplosionOffset(other.subExplosionOffset)
    , timeBetweenExplosions(other.timeBetweenExplosions)
    , despawnTime(other.despawnTime)
    , mainExplosionFirst(other.mainExplosionFirst)
    , coneAngle(other.coneAngle)
    , mainExplosion(other.mainExplosion)
    , mainExplosionMade(other.mainExplosionMade)
    , subExplosions(other.subExplosions)
    , spawnedCount(other.spawnedCount)
    , cooldown(other.cooldown)
    , despawnTimer(other.despawnTimer)
{
    Reflect();
}

void ExploSeq::Reflect()
{
    AddVariable("mainExplosionName", &mainExplosionName);
    AddVariable("subExplosionName", &subExplosionName);
    AddVariable("subExplosionAmount", &subExplosionAmount);
    AddVariable("subExplosionOffset", &subExplosionOffset);
    AddVariable("timeBetweenExplosions", &timeBetweenExplosions);
    AddVariable("despawnTime", &despawnTime);
    AddVariable("mainExplosionFirst", &mainExplosionFirst);
    AddVariable("coneAngle", &coneAngle);
}

Component* ExploSeq::GetClass()
{
    return new ExploSeq();
}

Component* ExploSeq::Clone()
{
    return new ExploSeq(*this);
}

ExploSeq::~ExploSeq() = default;

void ExploSeq::Start()
{
    if (mainExplosionFirst)
    {
        Transform* const transform = owner->GetComponent<Transform>();
        MakeMainExplosion(transform != nullptr ? transform->m_position : ZVector3());
    }
}

void ExploSeq::Update()
{
    Transform* const transform = owner->GetComponent<Transform>();
    if (transform == nullptr)
    {
        missing.Report(cName, "Transform on \"" + owner->name + "\": the sequence does not run");
        return;
    }
    // A frame that lowers the cooldown makes nothing, even if it ends the wait. With 0.1 s between
    // explosions and frames of 0.04 s, the cooldown goes 0.06, 0.02, -0.02 and the next explosion
    // comes on the fourth frame after the last. A main explosion that comes last waits out this
    // cooldown too.
    if (cooldown > 0.0f)
    {
        cooldown -= ZTime::GetInstance().deltaTime;
    }
    else if (spawnedCount < subExplosionAmount)
    {
        MakeSubExplosion(*transform);
    }
    else if (!mainExplosionFirst && !mainExplosionMade)
    {
        MakeMainExplosion(transform->m_position);
    }
    // Not part of the chain above, so the timer already starts in the frame that makes the last
    // explosion; with despawnTime 0 everything goes in that same frame.
    if (mainExplosionMade && spawnedCount >= subExplosionAmount)
    {
        despawnTimer += ZTime::GetInstance().deltaTime;
        if (despawnTimer >= despawnTime)
        {
            DestroyAll();
        }
    }
}

void ExploSeq::MakeMainExplosion(const ZVector3& position)
{
    mainExplosionMade = true;
    mainExplosion = GetFactory()->InstantiatePrefabHandle(mainExplosionName);
    Transform* const placed = ComponentOf<Transform>(mainExplosion);
    if (placed != nullptr)
    {
        placed->m_position = position;
    }
    else
    {
        missing.Report(cName, "prefab \"" + mainExplosionName + "\" with a Transform: no main explosion");
    }
}

void ExploSeq::MakeSubExplosion(const Transform& transform)
{
    const int cone = std::max(coneAngle, 0);
    // The bound is exclusive, hence the + 1: a cone of 30 gives whole degrees from 0 to 30, and a
    // cone of 0 gives 0.
    const float tilt = static_cast<float>(MathLib::RandBelow(cone + 1));
    const ZVector3 tilted = RotatedAbout(transform.m_forward, transform.m_up, tilt);
    const float twist = static_cast<float>(MathLib::RandBelow(361));
    // Turning about the forward axis keeps the tilt and only picks the side. With a tilt of 30 and
    // an offset of 2, the point lies about 1.73 ahead of the object and 1.0 to the side, wherever
    // the twist puts it.
    const ZVector3 direction = RotatedAbout(tilted, transform.m_forward, twist);
    const ZVector3 point = transform.m_position + direction.Normalized() * subExplosionOffset;

    const GameObjectHolder sub(GetFactory()->InstantiatePrefabHandle(subExplosionName));
    Transform* const placed = ComponentOf<Transform>(sub);
    if (placed != nullptr)
    {
        placed->m_position = point;
    }
    else
    {
        missing.Report(cName, "prefab \"" + subExplosionName + "\" with a Transform: no sub-explosions");
    }
    graphics::GetInstance().AddLines({ LineSegment(point, transform.m_position) }, MathLib::ZMatrix4::cIdentity,
                                     cLineColour);
    // Stored and counted even when the prefab made nothing, so the amount is still reached;
    // DestroyAll skips the empty handles.
    subExplosions.push_back(sub);
    ++spawnedCount;
    cooldown = timeBetweenExplosions;
}

void ExploSeq::DestroyAll()
{
    if (mainExplosion != nullptr)
    {
        (*mainExplosion)->Destroy();
    }
    for (const GameObjectHolder& sub : subExplosions)
    {
        if (sub != nullptr)
        {
            (*sub)->Destroy();
        }
    }
    // The owner goes last, when this component's handles are no longer needed.
    owner->Destroy();
}

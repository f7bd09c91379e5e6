/*
 * Steers its object towards one screen point after another, with an optional rest at each. Each
 * Update first counts down the rest, then has ChooseTarget set targetPos and legOffset, tests for
 * arrival and otherwise moves by Velocity times the frame time. Arrive prepares the next leg and
 * starts the rest, so it must run once per point. A random target is fixed in the world when it is
 * picked, while a patrol point is converted from screen to world again each frame.
 */
#include "enemies/BH_PersistMovement.h"

#include "factory/graphics/Graphics.h"
#include "infrastructure/SeedSource.h"
#include "math/Vector4.h"
#include "platform/SoundManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <random>

using MathLib::ZVector2;
using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<BH_PersistMovement>(), true);

const int   cSpeedPolicy = 0;
const int   cLegDurationPolicy = 1;
const float cStopVolume = 0.06f;

ZVector3 OnScreen(const ZVector2& point, const float depth)
{
    return graphics::GetInstance().Screen2World(point, depth, false).GetVec3();
}

} // namespace

BH_PersistMovement::BH_PersistMovement()
{
    Reflect();
}

BH_PersistMovement::BH_PersistMovement(const BH_PersistMovement& other)
    : Monobehaviour(other)
    , patrolPtVec(other.patrolPtVec)
    , useRandRange(other.useRandRange)
    , screenXRangeVec(other.screenXRangeVec)
    , screenYRangeVec(other.screenYRangeVec)
    , depth(other.depth)
    , moveSpeed(other.moveSpeed)
    , proximityRange(other.proximityRange)
    , arrivalRad(other.arrivalRad)
    , initDur(other.initDur)
    , withArrival(other.withArrival)
    , movePolicy(other.movePolicy)
    , moveDur(other.moveDur)
    , stayDur(other.stayDur)
    , stopSound(other.stopSound)
    , needNewPoint(other.needNewPoint)
    , patrolIndex(other.patrolIndex)
    , stayTimer(other.stayTimer)
    , targetPos(other.targetPos)
    , legOffset(other.legOffset)
{
    Reflect();
}

void BH_PersistMovement::Reflect()
{
    AddVariable("patrolPtVec", &patrolPtVec);
    AddVariable("useRandRange", &useRandRange);
    AddVariable("screenXRangeVec", &screenXRangeVec);
    AddVariable("screenYRangeVec", &screenYRangeVec);
    AddVariable("depth", &depth);
    AddVariable("moveSpeed", &moveSpeed);
    AddVariable("proximityRange", &proximityRange);
    AddVariable("arrivalRad", &arrivalRad);
    AddVariable("initDur", &initDur);
    AddVariable("withArrival", &withArrival);
    AddVariable("movePolicy", &movePolicy);
    AddVariable("moveDur", &moveDur);
    AddVariable("stayDur", &stayDur);
    AddVariable("stopSound", &stopSound);
}

Component* BH_PersistMovement::GetClass()
{
    return new BH_PersistMovement();
}

Component* BH_PersistMovement::Clone()
{
    return new BH_PersistMovement(*this);
}

BH_PersistMovement::~BH_PersistMovement() = default;

void BH_PersistMovement::Start()
{
    patrolIndex = 0;
}

void BH_PersistMovement::Update()
{
    const float dt = ZTime::GetInstance().deltaTime;
    if (stayTimer > 0.0f)
    {
        // The frame that uses up the rest still returns here, so movement resumes one frame later.
        stayTimer -= dt;
        return;
    }
    Transform* const transform = ComponentOf<Transform>(owner);
    if (transform == nullptr || !ChooseTarget(transform->m_position))
    {
        return;
    }
    const ZVector3 toTarget = targetPos - transform->m_position;
    // The second test catches a fast object that jumps over the target between frames. On a random
    // leg legOffset keeps the direction from the leg's start, so a negative dot product means the
    // target now lies behind. Without it the object could swing to and fro around the point.
    if (toTarget.LengthSq() <= proximityRange * proximityRange || toTarget.Dot(legOffset) < 0.0f)
    {
        Arrive();
        return;
    }
    // A leg of no duration ends on its target.
    if (movePolicy == cLegDurationPolicy && moveDur <= 0.0f)
    {
        transform->m_position = targetPos;
        return;
    }
    transform->m_position += Velocity(toTarget) * dt;
}

// Patrol points are read again every frame, so the leg is what remains.
bool BH_PersistMovement::ChooseTarget(const ZVector3& position)
{
    if (!useRandRange)
    {
        if (patrolPtVec.empty())
        {
            return false;
        }
        // The list is public and may have become shorter since the index was set, so an index out
        // of range restarts the patrol at the first point.
        if (patrolIndex < 0 || patrolIndex >= static_cast<int>(patrolPtVec.size()))
        {
            patrolIndex = 0;
        }
        targetPos = OnScreen(patrolPtVec[static_cast<size_t>(patrolIndex)], depth);
        legOffset = targetPos - position;
        return true;
    }
    // The target is kept until Arrive asks for another. Picking one every frame would make the
    // object jitter and never finish a leg.
    if (needNewPoint)
    {
        targetPos = RandomPoint();
        legOffset = targetPos - position;
        needNewPoint = false;
    }
    return true;
}

// A generator of its own for every pick.
ZVector3 BH_PersistMovement::RandomPoint() const
{
    std::mt19937 generator(FreshSeed(&DeviceSeed));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const double u1 = unit(generator);
    const double u2 = unit(generator);
    // In each range vector x is one end and y the other: a range of -0.5 to 0.5 with a draw of
    // 0.25 gives -0.25. Equal ends pin that coordinate.
    const double x = screenXRangeVec.x + u1 * (screenXRangeVec.y - screenXRangeVec.x);
    const double y = screenYRangeVec.x + u2 * (screenYRangeVec.y - screenYRangeVec.x);
    return OnScreen(ZVector2(static_cast<float>(x), static_cast<float>(y)), depth);
}

void BH_PersistMovement::Arrive()
{
    if (useRandRange)
    {
        needNewPoint = true;
    }
    else
    {
        // Wraps round at the end: with three points, index 2 is followed by 0. A single point is
        // its own successor.
        patrolIndex = patrolIndex + 1 >= static_cast<int>(patrolPtVec.size()) ? 0 : patrolIndex + 1;
    }
    if (!stopSound.empty())
    {
        SoundManager::GetInstance().PlayAudio(stopSound, false, cStopVolume);
    }
    stayTimer = stayDur;
}

ZVector3 BH_PersistMovement::Velocity(const ZVector3& toTarget) const
{
    if (movePolicy == cSpeedPolicy)
    {
        ZVector3 velocity = toTarget.Normalized() * moveSpeed;
        const float arrivalSq = arrivalRad * arrivalRad;
        if (arrivalRad > 0.0f && withArrival && toTarget.LengthSq() <= arrivalSq)
        {
            // The factor is the squared share of the radius: with moveSpeed 5 and arrivalRad 5, a
            // distance of 2.5 gives 6.25 / 25 and a speed of 1.25. It is 1 at the edge, so the
            // speed doesn't jump there. Close in it nears 0, so a very small proximityRange makes
            // the last stretch very long.
            velocity *= toTarget.LengthSq() / arrivalSq;
        }
        return velocity;
    }
    if (movePolicy == cLegDurationPolicy)
    {
        // Using the length of the whole leg keeps the speed constant on a random leg: 10 units
        // with moveDur 2 gives 5 units per second.
        return toTarget.Normalized() * (legOffset.Length() / moveDur);
    }
    // Any other policy leaves the object standing; the arrival test in Update still runs.
    return ZVector3();
}

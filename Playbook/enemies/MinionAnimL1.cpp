/*
 * Flies its object through four waypoints around its start, pausing and leaning at each, then
 * brings it home. Start has to come first, since it records the start pose and derives the
 * waypoints from it. Update waits once, calls FlyLeg while step is 0 to 3 and Return at 4, and
 * after finished is set only corrects height and tilt. Moves are per frame, while waits are in
 * seconds.
 */
#include "enemies/MinionAnimL1.h"

#include "enemies/PropNudge.h"
#include "reflection/ClassRegistry.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <cmath>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<MinionAnimL1>(), true);

const float cInitialWait = 1.25f;
const float cPause = 0.4f;
const float cReturnStep = 0.5f;
const float cSettled = 0.1f;
const int   cReturnLeg = 4;

// One leg: its per-frame moves in y and z (the sign says the direction) and
// its lean while paused on arrival.
struct Leg
{
    float moveY;
    float moveZ;
    float lean;
};

const Leg cLegs[cReturnLeg] = {
    { 1.0f, 2.0f, -2.5f },
    { -1.0f, -1.0f, 3.0f },
    { 1.5f, -1.5f, -2.5f },
    { -1.0f, 1.0f, 3.0f },
};

const float cLeanLimit = 30.0f;

// The sign of move tells which side lies past the target, so an overshoot counts as reached: a
// move of 1 from 2 to 3 passes 2.5.
bool Reached(const float value, const float target, const float move)
{
    return move > 0.0f ? value >= target : value <= target;
}

} // namespace

Component* MinionAnimL1::GetClass()
{
    return new MinionAnimL1();
}

Component* MinionAnimL1::Clone()
{
    return new MinionAnimL1(*this);
}

MinionAnimL1::~MinionAnimL1() = default;

void MinionAnimL1::Start()
{
    step = 0;
    pauseTimer = 0.0f;
    const Transform* const transform = owner->GetComponent<Transform>();
    if (transform == nullptr)
    {
        return;
    }
    startPosition = transform->m_position;
    startRotation = transform->m_rotationAxis;
    const float y0 = startPosition.y;
    const float z0 = startPosition.z;
    waypoint0 = ZVector3(startPosition.x, y0 + 2.5f, z0 + 1.5f);
    waypoint1 = ZVector3(startPosition.x, y0 - 3.0f, z0 - 2.5f);
    waypoint2 = ZVector3(startPosition.x, y0 + 1.5f, z0 - 3.5f);
    waypoint3 = ZVector3(startPosition.x, y0 - 3.5f, z0 + 3.5f);
}

void MinionAnimL1::Update()
{
    Transform* const transform = owner->GetComponent<Transform>();
    if (transform == nullptr)
    {
        return;
    }
    if (finished)
    {
        transform->m_position.y = Nudge(transform->m_position.y, startPosition.y, cReturnStep);
        NudgeTilt(transform->m_rotationAxis, startRotation, 2.0f, 5.0f, 3.0f);
        return;
    }
    const float dt = ZTime::GetInstance().deltaTime;
    if (step == 0 && initialWait)
    {
        pauseTimer += dt;
        if (pauseTimer < cInitialWait)
        {
            return;
        }
        // The pauses between legs use the same timer; left at 1.25 it would skip the first of
        // them.
        pauseTimer = 0.0f;
        initialWait = false;
    }
    if (step < cReturnLeg)
    {
        FlyLeg(*transform);
    }
    else
    {
        Return(*transform);
    }
}

void MinionAnimL1::FlyLeg(Transform& transform)
{
    const ZVector3* const waypoints[cReturnLeg] = { &waypoint0, &waypoint1, &waypoint2, &waypoint3 };
    const ZVector3& target = *waypoints[step];
    const Leg& leg = cLegs[step];
    ZVector3& position = transform.m_position;
    const bool arrived = Reached(position.y, target.y, leg.moveY) && Reached(position.z, target.z, leg.moveZ);
    if (!arrived)
    {
        // Each axis stops on its own: on leg 0 z passes 1.5 with one move of 2, while y needs
        // three moves of 1 to pass 2.5.
        if (!Reached(position.y, target.y, leg.moveY))
        {
            position.y += leg.moveY;
        }
        if (!Reached(position.z, target.z, leg.moveZ))
        {
            position.z += leg.moveZ;
        }
        return;
    }
    if (pauseTimer >= cPause)
    {
        pauseTimer = 0.0f;
        ++step;
        return;
    }
    pauseTimer += ZTime::GetInstance().deltaTime;
    float& tilt = transform.m_rotationAxis.x;
    // Leaning goes on per frame during the pause until the limit: from 0, at -2.5 a frame, it
    // takes 12 frames to reach -30.
    if (leg.lean < 0.0f ? tilt > -cLeanLimit : tilt < cLeanLimit)
    {
        tilt += leg.lean;
    }
}

void MinionAnimL1::Return(Transform& transform)
{
    ZVector3& position = transform.m_position;
    if (std::fabs(position.z - startPosition.z) <= cSettled && std::fabs(position.y - startPosition.y) <= cSettled)
    {
        finished = true;
    }
    else
    {
        // z only falls and y only rises here, because leg 3 ends 3.5 above the start in z and 3.5
        // below it in y; seven steps of 0.5 undo both. Changed waypoints or moves must still end
        // on those sides, a multiple of 0.5 away, or the 0.1 band can be missed and finished is
        // never set.
        if (position.z > startPosition.z)
        {
            position.z -= cReturnStep;
        }
        if (position.y < startPosition.y)
        {
            position.y += cReturnStep;
        }
    }
    NudgeTilt(transform.m_rotationAxis, startRotation, 3.0f, 3.0f, 3.0f);
}

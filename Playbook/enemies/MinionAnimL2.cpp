/*
 * Drives a prop through four stages picked by flags at the top of Update: bob, spin, lean, settle.
 * Each call moves the Transform by fixed amounts without looking at frame time. The stages share
 * turnForward and turnCount, so the value one stage leaves behind is where the next one starts.
 * Start must run first, since the bob limits and the rest pose come from it.
 */
#include "enemies/MinionAnimL2.h"

#include "enemies/PropNudge.h"
#include "reflection/ClassRegistry.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<MinionAnimL2>(), true);

const float cBobStep = 0.05f;
const float cSpinStep = 5.0f;
const float cSpinLimit = 180.0f;
const float cLeanStep = 2.0f;
const float cLeanLimit = 30.0f;
const float cOverLean = 60.0f;
const float cTwistStep = 5.0f;
const float cTwistLow = 10.0f;
const float cTwistHigh = 20.0f;

} // namespace

Component* MinionAnimL2::GetClass()
{
    return new MinionAnimL2();
}

Component* MinionAnimL2::Clone()
{
    return new MinionAnimL2(*this);
}

MinionAnimL2::~MinionAnimL2() = default;

void MinionAnimL2::Start()
{
    const Transform* const transform = owner->GetComponent<Transform>();
    if (transform == nullptr)
    {
        return;
    }
    startPosition = transform->m_position;
    startRotation = transform->m_rotationAxis;
    topY = startPosition.y + 1.0f;
}

void MinionAnimL2::Update()
{
    Transform* const transform = owner->GetComponent<Transform>();
    if (transform == nullptr)
    {
        return;
    }
    if (finished)
    {
        transform->m_position.y = Nudge(transform->m_position.y, startPosition.y, cBobStep);
        NudgeTilt(transform->m_rotationAxis, startRotation, 2.0f, 5.0f, 3.0f);
        return;
    }
    if (!bobDone)
    {
        Bob(*transform);
        // Counts frames of the upward turn, not bounces.
        if (!wasMovingUp && movingUp)
        {
            ++turnCount;
        }
        // Started at rest height, frame one turns upward and counts 1; in frame two neither limit
        // is met, both flags stand and the count reaches 2.
        if (turnCount == 2)
        {
            // Spin counts its own turns from zero with the same field.
            turnCount = 0;
            bobDone = true;
            return;
        }
        Lean(*transform);
        return;
    }
    if (!spinDone)
    {
        Spin(*transform);
        Bob(*transform);
        return;
    }
    Lean(*transform);
}

void MinionAnimL2::Bob(Transform& transform)
{
    float& y = transform.m_position.y;
    // The limits are tested before the step, so y can pass either by up to one step.
    if (y >= topY)
    {
        wasMovingUp = movingUp;
        movingUp = false;
    }
    else if (y <= startPosition.y)
    {
        wasMovingUp = movingUp;
        movingUp = true;
    }
    y += movingUp ? cBobStep : -cBobStep;
}

void MinionAnimL2::Spin(Transform& transform)
{
    float& tilt = transform.m_rotationAxis.z;
    if (turnForward)
    {
        if (tilt < cSpinLimit)
        {
            tilt += cSpinStep;
        }
        else
        {
            turnForward = false;
            // secondSpin stays false until two arrivals at -180 are counted. Entered with
            // turnForward set, z runs to 180, -180, 180, -180 and 180 before the spin ends.
            spinDone = secondSpin;
        }
        return;
    }
    if (tilt > -cSpinLimit)
    {
        tilt -= cSpinStep;
        return;
    }
    ++turnCount;
    turnForward = true;
    if (turnCount == 2)
    {
        secondSpin = true;
    }
}

void MinionAnimL2::Lean(Transform& transform)
{
    float& tilt = transform.m_rotationAxis.x;
    if (turnForward)
    {
        if (tilt < cLeanLimit)
        {
            tilt += cLeanStep;
        }
        else
        {
            turnForward = false;
            // leanDone was set at the bottom turn, so from x = 0 the prop leans to 30 in 15 steps
            // and the next frame ends the show.
            finished = leanDone;
        }
        return;
    }
    if (tilt > cOverLean)
    {
        float& twist = transform.m_rotationAxis.y;
        if (twist < cTwistLow)
        {
            twist += cTwistStep;
        }
        else if (twist > cTwistHigh)
        {
            twist -= cTwistStep;
        }
        tilt -= cLeanStep;
    }
    if (tilt <= 0.0f)
    {
        leanDone = true;
        turnForward = true;
    }
}

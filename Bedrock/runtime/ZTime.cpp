/*
 * Measures with one steady clock for two uses: CalculateDeltaTime measures from lastTime and moves
 * it on, while the stopwatch readings measure from timerStart and leave it alone.
 */
#include "runtime/ZTime.h"

bool  ZTime::fixedStepOn = false;
float ZTime::fixedStep = 0.0f;

ZTime& ZTime::GetInstance()
{
    static ZTime instance;
    return instance;
}

void ZTime::SetFixedStep(const float seconds)
{
    fixedStep = seconds;
    fixedStepOn = true;
}

void ZTime::ClearFixedStep()
{
    fixedStepOn = false;
    fixedStep = 0.0f;
}

bool ZTime::HasFixedStep()
{
    return fixedStepOn;
}

ZTime::ZTime()
    : lastTime(Now())
{
}

ZTime::TimePoint ZTime::Now()
{
    return std::chrono::time_point_cast<std::chrono::nanoseconds>(Clock::now());
}

float ZTime::SecondsBetween(const TimePoint from, const TimePoint to)
{
    // The count is in nanoseconds: 16,000,000 gives 0.016.
    return static_cast<float>((to - from).count()) / 1e9f;
}

void ZTime::CalculateDeltaTime()
{
    const TimePoint now = Now();
    deltaTime = fixedStepOn ? fixedStep : SecondsBetween(lastTime, now);
    // Moves on under a fixed step too, so the first measured frame after ClearFixedStep does not
    // cover the whole fixed run.
    lastTime = now;
}

void ZTime::ResetLastTime()
{
    lastTime = Now();
}

void ZTime::TimerStart()
{
    timerStart = Now();
}

float ZTime::TimerEnd() const
{
    return SecondsBetween(timerStart, Now());
}

float ZTime::TimeSinceStart() const
{
    return TimerEnd();
}

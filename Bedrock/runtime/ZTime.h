#pragma once

#include <chrono>

// The engine clock. The singleton holds the frame's delta time, which the
// frame takes once at its start and everyone else reads; other instances serve
// as stopwatches. deltaTime stays the first member: it is read as the clock's
// first value.
class ZTime
{
public:
    using Clock     = std::chrono::steady_clock;
    using TimePoint = std::chrono::time_point<Clock, std::chrono::nanoseconds>;

    static ZTime& GetInstance();

    // Headless runs: while a fixed step is set, every clock's
    // CalculateDeltaTime gives exactly that step instead of the time measured,
    // so a test runs N frames of a known length. Stopwatch readings are not
    // affected.
    static void   SetFixedStep(float seconds);
    static void   ClearFixedStep();
    static bool   HasFixedStep();

    // Timer start at the clock's zero, last time now.
    ZTime();

    // The seconds since the last reading, unclamped: a stall gives one long
    // frame. Now becomes the last reading.
    void          CalculateDeltaTime();
    void          ResetLastTime();
    void          TimerStart();
    // Both give the seconds since TimerStart; the timer keeps running.
    float         TimerEnd() const;
    float         TimeSinceStart() const;

    float         deltaTime = 0.0f;
    TimePoint     timerStart{};
    TimePoint     lastTime;

private:
    static TimePoint Now();
    static float     SecondsBetween(TimePoint from, TimePoint to);

    static bool      fixedStepOn;
    static float     fixedStep;
};

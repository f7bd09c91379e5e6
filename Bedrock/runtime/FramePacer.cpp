/*
 * Sleeps out the rest of each frame against a running deadline on the steady clock.
 */
#include "runtime/FramePacer.h"

#include "runtime/ZTime.h"

#include <thread>

FramePacer::FramePacer(const double framesPerSecond)
    : period(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond)))
{
}

void FramePacer::EndFrame()
{
    if (ZTime::HasFixedStep())
    {
        nextEnd = Clock::time_point();
        return;
    }
    const Clock::time_point now = Clock::now();
    if (now >= nextEnd)
    {
        nextEnd = now + period;
        return;
    }
    std::this_thread::sleep_until(nextEnd);
    waitedSeconds += std::chrono::duration<double>(nextEnd - now).count();
    // Stepping on from the deadline, not from now, keeps a late wake-up from delaying later
    // frames.
    nextEnd += period;
}

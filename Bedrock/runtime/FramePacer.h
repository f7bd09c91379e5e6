#pragma once

#include <chrono>

// Holds the frame loop to a frame rate where the buffer swap does not: with
// no vertical sync (a virtual display, a driver without a swap interval) a
// still menu would otherwise be drawn as fast as the processor allows. While
// the engine clock runs a fixed step nothing is waited for.
class FramePacer
{
public:
    using Clock       = std::chrono::steady_clock;

    explicit          FramePacer(double framesPerSecond = 60.0);

    // Waits until a frame's time has passed since the last frame ended; a
    // frame that overran starts the count again from now.
    void              EndFrame();

    // The seconds EndFrame has waited in all.
    double            waitedSeconds = 0.0;

private:
    Clock::duration   period;
    Clock::time_point nextEnd{};
};

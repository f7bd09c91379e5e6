#include "platform/Interrupts.h"

#include <signal.h>

namespace
{

volatile sig_atomic_t interruptArrived = 0;

extern "C" void OnInterrupt(int)
{
    interruptArrived = 1;
}

} // namespace

namespace platform
{

void CatchInterrupts()
{
    struct sigaction action = {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // A wait in the frame loop goes on where it was.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
}

void ReleaseInterrupts()
{
    signal(SIGINT, SIG_DFL);
    interruptArrived = 0;
}

bool InterruptArrived()
{
    return interruptArrived != 0;
}

}

#pragma once

// Ctrl+C in the terminal. While caught, SIGINT only marks that it came, and
// the frame loop ends at the end of its frame; released, SIGINT ends the
// process again.
namespace platform
{

void    CatchInterrupts();
// Also forgets an interrupt that came.
void    ReleaseInterrupts();
// A SIGINT came since CatchInterrupts.
bool    InterruptArrived();

}

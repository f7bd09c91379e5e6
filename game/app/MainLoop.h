#pragma once

class Application;

// Starts the factory, then runs frames, each under the crash guard, until
// the application stops running. Returns the program's exit code.
int     RunMain(Application& application);

// One frame under the crash guard; a crashed frame is logged and recovered.
void    RunGuardedFrame(Application& application);

#pragma once

class Application;

// Starts the factory, then runs frames, each under the crash guard, until
// the application stops running. Returns the program's exit code: 1, after
// saying why, when the application has no window to run in.
int     RunMain(Application& application);

// One frame under the crash guard; a crashed frame is logged and recovered.
void    RunGuardedFrame(Application& application);

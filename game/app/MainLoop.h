#pragma once

class Application;
class FramePacer;

// Starts the factory, then runs paced frames, each under the crash guard,
// until the application stops running or Ctrl+C ends it. Returns the program's exit code: 1, after
// saying why, when the application has no window to run in.
int     RunMain(Application& application);

// One frame under the crash guard; a crashed frame is logged and recovered.
void    RunGuardedFrame(Application& application);
// That frame, then the rest of its frame time waited out by pacer.
void    RunPacedFrame(Application& application, FramePacer& pacer);

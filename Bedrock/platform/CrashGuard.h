#pragma once

#include <functional>

// The exception codes the crash line prints: the numbers Windows gives these faults.
const unsigned int CRASH_ACCESS_VIOLATION       = 0xC0000005;
const unsigned int CRASH_ILLEGAL_INSTRUCTION    = 0xC000001D;
const unsigned int CRASH_ARRAY_BOUNDS_EXCEEDED  = 0xC000008C;
const unsigned int CRASH_FLOAT_DIVIDE_BY_ZERO   = 0xC000008E;
const unsigned int CRASH_FLOAT_INEXACT_RESULT   = 0xC000008F;
const unsigned int CRASH_FLOAT_INVALID          = 0xC0000090;
const unsigned int CRASH_FLOAT_OVERFLOW         = 0xC0000091;
const unsigned int CRASH_FLOAT_UNDERFLOW        = 0xC0000093;
const unsigned int CRASH_INTEGER_DIVIDE_BY_ZERO = 0xC0000094;
const unsigned int CRASH_INTEGER_OVERFLOW       = 0xC0000095;
const unsigned int CRASH_STACK_OVERFLOW         = 0xC00000FD;
const unsigned int CRASH_CPP_EXCEPTION          = 0xE06D7363;

const int CRASH_MAX_FRAMES = 128;

// A call stack, innermost frame first.
struct CrashStack
{
    void*   frames[CRASH_MAX_FRAMES] = {};
    int     count = 0;
    // The first frame is the faulting instruction itself rather than a return
    // address, so it is looked up as it is.
    bool    exactFirst = false;
};

struct CrashInfo
{
    unsigned int    code = 0;
    // For a signal, the stack at the fault; for a C++ exception, the stack at
    // the throw, so the thrower is named.
    CrashStack      stack;
};

// Sets up the handlers for SIGSEGV, SIGBUS, SIGFPE and SIGILL and an
// alternate signal stack for the calling thread, which becomes the only
// thread whose faults are caught: a fault on any other thread, or outside a
// guarded call, ends the process as it would have without the guard. Runs
// once; call it from the main thread at start-up (the first RunGuarded call
// does it otherwise).
void InstallCrashGuard();

// Runs frame. Returns true when it ran to its end; false when it faulted or
// let a C++ exception out, with info telling what and where. A faulted frame
// is abandoned where it stood: its destructors do not run, so it must hold no
// lock. Either way std::cout gets back the buffer it had when the call began,
// so a frame that redirected it into one of its own streams cannot leave it
// writing into a stream that is gone. Guarded calls may nest; a fault is
// caught by the innermost. C++ exceptions are caught on every thread, faults
// only on the thread that installed the guard.
bool RunGuarded(const std::function<void()>& frame, CrashInfo& info);

// The calling thread's stack, starting with the caller of CaptureStack.
void CaptureStack(CrashStack& stack, int maxFrames = CRASH_MAX_FRAMES);

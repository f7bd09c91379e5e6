#include "platform/CrashGuard.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <setjmp.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <typeinfo>

namespace
{

const int GUARDED_SIGNALS[] = { SIGSEGV, SIGBUS, SIGFPE, SIGILL };
const int GUARDED_SIGNAL_COUNT = sizeof(GUARDED_SIGNALS) / sizeof(GUARDED_SIGNALS[0]);
// A fault this close to the stack pointer is the stack running out.
const uintptr_t STACK_OVERFLOW_REACH = 64 * 1024;
const size_t ALTERNATE_STACK_SIZE = 64 * 1024;

struct Guard
{
    bool                installed = false;
    pthread_t           owner = {};
    // The innermost guarded call's jump target; only the owner thread uses it.
    sigjmp_buf*         target = nullptr;
    // What the handler saw, read after the jump.
    unsigned int        code = 0;
    CrashStack          stack;
    struct sigaction    previous[GUARDED_SIGNAL_COUNT] = {};
};

Guard guard;
alignas(16) char alternateStack[ALTERNATE_STACK_SIZE];

// The stack of the last C++ throw on this thread.
struct ThrowRecord
{
    const std::type_info*   type = nullptr;
    CrashStack              stack;
};

thread_local ThrowRecord lastThrow;

// Frames that backtrace may report above the caller's: the function using
// Capture, and an interceptor of backtrace when one is loaded.
const int CAPTURE_SLACK = 4;

// Fills stack from the frame of returnAddress on, the caller of the function
// that uses Capture; without it among the frames, from the second frame on.
__attribute__((always_inline)) inline void Capture(CrashStack& stack, int maxFrames, const void* returnAddress)
{
    void* frames[CRASH_MAX_FRAMES + CAPTURE_SLACK];
    const int kept = maxFrames < 0 ? 0 : (maxFrames > CRASH_MAX_FRAMES ? CRASH_MAX_FRAMES : maxFrames);
    const int count = backtrace(frames, kept + CAPTURE_SLACK);
    int first = 1;
    for (int i = 0; i < count && i < CAPTURE_SLACK; ++i)
    {
        if (frames[i] == returnAddress)
        {
            first = i;
            break;
        }
    }
    stack.count = 0;
    for (int i = first; i < count && stack.count < kept; ++i)
    {
        stack.frames[stack.count++] = frames[i];
    }
    stack.exactFirst = false;
}

uintptr_t ProgramCounterOf(const void* context)
{
    const ucontext_t* const state = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return static_cast<uintptr_t>(state->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(state->uc_mcontext.pc);
#else
    (void)state;
    return 0;
#endif
}

uintptr_t StackPointerOf(const void* context)
{
    const ucontext_t* const state = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return static_cast<uintptr_t>(state->uc_mcontext.gregs[REG_RSP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(state->uc_mcontext.sp);
#else
    (void)state;
    return 0;
#endif
}

bool IsStackOverflow(const siginfo_t* detail, const void* context)
{
    const uintptr_t stackPointer = StackPointerOf(context);
    const uintptr_t address = reinterpret_cast<uintptr_t>(detail->si_addr);
    if (detail->si_code <= 0 || stackPointer == 0)
    {
        return false;
    }
    const uintptr_t distance = address > stackPointer ? address - stackPointer : stackPointer - address;
    return distance < STACK_OVERFLOW_REACH;
}

unsigned int ArithmeticCodeOf(int reason)
{
    switch (reason)
    {
    case FPE_INTOVF:    return CRASH_INTEGER_OVERFLOW;
    case FPE_FLTDIV:    return CRASH_FLOAT_DIVIDE_BY_ZERO;
    case FPE_FLTOVF:    return CRASH_FLOAT_OVERFLOW;
    case FPE_FLTUND:    return CRASH_FLOAT_UNDERFLOW;
    case FPE_FLTRES:    return CRASH_FLOAT_INEXACT_RESULT;
    case FPE_FLTINV:    return CRASH_FLOAT_INVALID;
    case FPE_FLTSUB:    return CRASH_ARRAY_BOUNDS_EXCEEDED;
    // FPE_INTDIV, and a SIGFPE that was sent rather than raised.
    default:            return CRASH_INTEGER_DIVIDE_BY_ZERO;
    }
}

unsigned int CodeOf(int signal, const siginfo_t* detail, const void* context)
{
    switch (signal)
    {
    case SIGSEGV:   return IsStackOverflow(detail, context) ? CRASH_STACK_OVERFLOW : CRASH_ACCESS_VIOLATION;
    case SIGFPE:    return ArithmeticCodeOf(detail->si_code);
    case SIGILL:    return CRASH_ILLEGAL_INSTRUCTION;
    // SIGBUS: a bad memory access too.
    default:        return CRASH_ACCESS_VIOLATION;
    }
}

// Drops the handler's own frames, so the stack starts at the faulting
// instruction. Keeps them all when that instruction is not among the frames.
bool StartAtFault(CrashStack& stack, uintptr_t programCounter)
{
    for (int i = 0; i < stack.count; ++i)
    {
        if (reinterpret_cast<uintptr_t>(stack.frames[i]) == programCounter)
        {
            for (int j = i; j < stack.count; ++j)
            {
                stack.frames[j - i] = stack.frames[j];
            }
            stack.count -= i;
            return true;
        }
    }
    return false;
}

void WriteError(const char* text)
{
    size_t length = 0;
    while (text[length] != '\0')
    {
        ++length;
    }
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text, length);
}

// A fault the guard does not catch: report where, put back the action that
// was there before and let the fault happen again under it, which ends the
// process as it would have without the guard.
void GiveUp(int signal, const siginfo_t* detail)
{
    WriteError("Fault outside the frame guard, at:\n");
    void* frames[CRASH_MAX_FRAMES];
    const int count = backtrace(frames, CRASH_MAX_FRAMES);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    for (int i = 0; i < GUARDED_SIGNAL_COUNT; ++i)
    {
        if (GUARDED_SIGNALS[i] == signal)
        {
            sigaction(signal, &guard.previous[i], nullptr);
        }
    }
    // A signal that was sent rather than raised by an instruction does not
    // come back on its own.
    if (detail->si_code <= 0)
    {
        raise(signal);
    }
}

void OnFault(int signal, siginfo_t* detail, void* context)
{
    if (!pthread_equal(pthread_self(), guard.owner) || guard.target == nullptr)
    {
        GiveUp(signal, detail);
        return;
    }
    guard.code = CodeOf(signal, detail, context);
    guard.stack.count = backtrace(guard.stack.frames, CRASH_MAX_FRAMES);
    guard.stack.exactFirst = StartAtFault(guard.stack, ProgramCounterOf(context));
    siglongjmp(*guard.target, 1);
}

bool RunCatching(const std::function<void()>& frame, CrashInfo& info)
{
    try
    {
        frame();
        return true;
    }
    catch (abi::__forced_unwind&)
    {
        throw;
    }
    catch (...)
    {
        info.code = CRASH_CPP_EXCEPTION;
        if (lastThrow.stack.count > 0 && lastThrow.type == abi::__cxa_current_exception_type())
        {
            info.stack = lastThrow.stack;
        }
        else
        {
            CaptureStack(info.stack);
        }
    }
    return false;
}

}

void InstallCrashGuard()
{
    if (guard.installed)
    {
        return;
    }
    guard.installed = true;
    guard.owner = pthread_self();

    // The first backtrace loads the unwinder library; a signal handler must
    // not be the one that does.
    void* probe[1];
    backtrace(probe, 1);

    // Keep an alternate stack that is already there.
    stack_t current = {};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) != 0)
    {
        stack_t alternate = {};
        alternate.ss_sp = alternateStack;
        alternate.ss_size = sizeof(alternateStack);
        sigaltstack(&alternate, nullptr);
    }

    struct sigaction action = {};
    action.sa_sigaction = OnFault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < GUARDED_SIGNAL_COUNT; ++i)
    {
        sigaction(GUARDED_SIGNALS[i], &action, &guard.previous[i]);
    }
}

bool RunGuarded(const std::function<void()>& frame, CrashInfo& info)
{
    InstallCrashGuard();
    std::streambuf* const coutBuffer = std::cout.rdbuf();
    const bool jumps = pthread_equal(pthread_self(), guard.owner) != 0;
    sigjmp_buf* const outer = jumps ? guard.target : nullptr;
    sigjmp_buf jump;
    if (sigsetjmp(jump, 1) != 0)
    {
        guard.target = outer;
        info.code = guard.code;
        info.stack = guard.stack;
        std::cout.rdbuf(coutBuffer);
        return false;
    }
    if (jumps)
    {
        guard.target = &jump;
    }
    const bool finished = RunCatching(frame, info);
    if (jumps)
    {
        guard.target = outer;
    }
    if (!finished)
    {
        std::cout.rdbuf(coutBuffer);
    }
    return finished;
}

__attribute__((noinline)) void CaptureStack(CrashStack& stack, int maxFrames)
{
    Capture(stack, maxFrames, __builtin_return_address(0));
}

// Every C++ throw passes here first, so a caught exception can be reported
// with the stack of its thrower rather than that of the catch.
namespace __cxxabiv1
{
extern "C" void __cxa_throw(void* object, std::type_info* type, void (_GLIBCXX_CDTOR_CALLABI* destroy)(void*))
{
    lastThrow.type = type;
    Capture(lastThrow.stack, CRASH_MAX_FRAMES, __builtin_return_address(0));

    using ThrowFunction = void (*)(void*, std::type_info*, void (_GLIBCXX_CDTOR_CALLABI*)(void*));
    static const ThrowFunction next = reinterpret_cast<ThrowFunction>(dlsym(RTLD_NEXT, "__cxa_throw"));
    if (next == nullptr)
    {
        std::abort();
    }
    next(object, type, destroy);
    __builtin_unreachable();
}
}

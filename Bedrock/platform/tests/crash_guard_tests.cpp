/*
 * Crashes on purpose inside RunGuarded, by processor faults, escaping exceptions and a stack
 * overflow, and checks that the guard reports failure, the filter prints the expected code and the
 * log names the crashing function. CRASH_CASES serves two tests, split by its signal flag so that
 * the sanitizer skip leaves the thrown cases running. CrashOnce fills a CrashInfo through the
 * guard and hands it to seh_filter; CheckCase then reads the log and checks that the next guarded
 * call works. Faults that the guard must not catch run in child processes.
 */
#include "platform/CrashGuard.h"
#include "runtime/CrashLog.h"

#include "runtime/tests/CrashLogFolder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{

#if defined(__SANITIZE_ADDRESS__)
// Tests that raise real faults skip themselves when this is true, because the sanitizer's own
// handlers would get the signals first.
const bool SANITIZED = true;
#else
const bool SANITIZED = false;
#endif

// The faults, each in a function of its own that the log must name. The
// lines are those of the faulting statements.
const int NULL_WRITE_LINE = __LINE__ + 4;
__attribute__((noinline)) void WriteThroughNull()
{
    volatile int* volatile target = nullptr;
    *target = 1;
}

// The offset counts source lines from this declaration down to the division, so a line added or
// removed between them breaks the check in CheckCase. The volatile operands keep the compiler from
// working the division out beforehand.
const int DIVISION_LINE = __LINE__ + 5;
__attribute__((noinline)) void DivideByZero()
{
    volatile int numerator = 7;
    volatile int denominator = 0;
    volatile int quotient = numerator / denominator;
    (void)quotient;
}

#if defined(__x86_64__)
// On x86-64 the trap is an undefined instruction and raises SIGILL. Other processors may answer it
// with a different signal, hence the condition around this function and its table entry.
__attribute__((noinline)) void ExecuteIllegalInstruction()
{
    __builtin_trap();
}
#endif

// The same line counting applies here: the throw must stay 3 lines below this declaration.
const int THROW_LINE = __LINE__ + 3;
__attribute__((noinline)) void ThrowRuntimeError()
{
    throw std::runtime_error("hull breach");
}

// An int has no std::exception base, so the guard cannot rely on catching that type or on what().
__attribute__((noinline)) void ThrowAnInt()
{
    throw 7;
}

// Index 5 in a vector of 2 makes at() throw std::out_of_range from library code. That puts a
// library frame innermost, which is why the table entry has innermost set to false.
__attribute__((noinline)) void ReadPastTheEnd()
{
    const std::vector<int> cells(2);
    volatile size_t index = 5;
    volatile int cell = cells.at(index);
    (void)cell;
}

// Volatile, so the compiler has to read it on each call and cannot treat the recursion as endless.
volatile bool keepRecursing = true;

__attribute__((noinline)) int RecurseDeeper(int depth)
{
    // Each call takes at least 512 bytes of stack, and adding pad[0] after the inner call returns
    // keeps it from becoming a tail call that would reuse the frame.
    volatile char pad[512];
    pad[depth % 512] = static_cast<char>(depth);
    return keepRecursing ? RecurseDeeper(depth + 1) + pad[0] : pad[0];
}

void OverflowTheStack()
{
    RecurseDeeper(0);
}

struct CrashCase
{
    const char*     name;
    void            (*crash)();
    // Raised by the processor rather than thrown.
    bool            signal;
    // The exact text seh_filter must write to standard output, compared as a whole.
    const char*     printed;
    // The function the log must name, and whether it is the innermost frame.
    const char*     function;
    bool            innermost;
    // The faulting line the innermost entry must give; 0 when not checked.
    int             line;
};

// Names in the function column are searched for in the log text, so renaming a crashing function
// means changing its string as well. Thrown cases share one code whatever the type of the
// exception.
const CrashCase CRASH_CASES[] =
{
    { "null write", WriteThroughNull, true, "*** Exception 0xc0000005 occured ***\n\n", "WriteThroughNull", true, NULL_WRITE_LINE },
    { "integer division by zero", DivideByZero, true, "*** Exception 0xc0000094 occured ***\n\n", "DivideByZero", true, DIVISION_LINE },
#if defined(__x86_64__)
    { "illegal instruction", ExecuteIllegalInstruction, true, "*** Exception 0xc000001d occured ***\n\n", "ExecuteIllegalInstruction", true, 0 },
#endif
    { "thrown std exception", ThrowRuntimeError, false, "*** Exception 0xe06d7363 occured ***\n\n", "ThrowRuntimeError", true, THROW_LINE },
    { "thrown int", ThrowAnInt, false, "*** Exception 0xe06d7363 occured ***\n\n", "ThrowAnInt", true, 0 },
    // The thrower is inside the standard library; its caller is named too.
    { "thrown by the standard library", ReadPastTheEnd, false, "*** Exception 0xe06d7363 occured ***\n\n", "ReadPastTheEnd", false, 0 },
};

class CrashGuardTest : public CrashLogFolderTest
{
protected:
    // Runs crash inside the guard, as the frame loop runs a frame that has
    // redirected std::cout into a stream of its own, then the filter. Returns
    // what the filter printed.
    static std::string CrashOnce(void (*crash)(), CrashInfo& info)
    {
        std::streambuf* const coutBuffer = std::cout.rdbuf();
        const bool finished = RunGuarded([crash]
        {
            std::ostringstream frameText;
            std::cout.rdbuf(frameText.rdbuf());
            std::cout << "written by the frame";
            crash();
        }, info);
        EXPECT_FALSE(finished);
        // frameText ends with the guarded call, so std::cout must have its earlier buffer back by
        // now or later output would go to a dead stream.
        EXPECT_EQ(std::cout.rdbuf(), coutBuffer);

        // Capturing starts after the guarded call, so the returned text holds what the filter
        // prints and not what the frame wrote.
        testing::internal::CaptureStdout();
        EXPECT_EQ(seh_filter(&info), EXCEPTION_EXECUTE_HANDLER);
        return testing::internal::GetCapturedStdout();
    }

    static void CheckCase(const CrashCase& crashCase)
    {
        SCOPED_TRACE(crashCase.name);
        // Without this, a log left by the previous case could satisfy the checks for this one.
        std::filesystem::remove("CrashLog.txt");
        CrashInfo info;
        EXPECT_EQ(CrashOnce(crashCase.crash, info), crashCase.printed);

        const std::string log = ReadLog();
        EXPECT_NE(log.find(crashCase.function), std::string::npos) << log;
        // The first line is the innermost frame. If the log has no line break, find gives npos and
        // substr takes the whole text.
        const std::string firstLine = log.substr(0, log.find('\n'));
        if (crashCase.innermost)
        {
            EXPECT_NE(firstLine.find(crashCase.function), std::string::npos) << log;
        }
        if (crashCase.line != 0)
        {
            const std::string place = "/crash_guard_tests.cpp, line:" + std::to_string(crashCase.line);
            // rfind with start 0 can match only at the beginning, so this is a prefix test.
            EXPECT_EQ(firstLine.rfind("\t at ", 0), 0u) << log;
            EXPECT_NE(firstLine.find(std::string(crashCase.function) + "() in /"), std::string::npos) << log;
            // A suffix test. The size comparison comes first because the subtraction would wrap
            // round for a line shorter than place.
            EXPECT_TRUE(firstLine.size() > place.size() && firstLine.compare(firstLine.size() - place.size(), place.size(), place) == 0) << log;
        }

        // The next guarded call runs normally and std::cout writes where it did.
        bool ran = false;
        // The same info is passed again, so values left by the crash must not affect a call that
        // finishes.
        EXPECT_TRUE(RunGuarded([&ran] { ran = true; }, info));
        EXPECT_TRUE(ran);
        testing::internal::CaptureStdout();
        std::cout << "after the crash" << std::flush;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "after the crash");
    }

};

TEST_F(CrashGuardTest, AFaultIsCaughtLoggedWithItsFunctionAndTheNextCallRuns)
{
    if (SANITIZED)
    {
        GTEST_SKIP() << "the sanitizers take these signals for their own reports";
    }
    for (const CrashCase& crashCase : CRASH_CASES)
    {
        if (crashCase.signal)
        {
            CheckCase(crashCase);
        }
    }
}

TEST_F(CrashGuardTest, AnEscapingExceptionIsLoggedWithTheStackOfItsThrower)
{
    for (const CrashCase& crashCase : CRASH_CASES)
    {
        if (!crashCase.signal)
        {
            CheckCase(crashCase);
        }
    }
}

TEST_F(CrashGuardTest, AStackOverflowIsCaughtOnTheAlternateStack)
{
    if (SANITIZED)
    {
        GTEST_SKIP() << "the sanitizers take these signals for their own reports";
    }
    rlimit stackLimit = {};
    // With an unlimited stack the recursion would eat memory instead of faulting, so there is
    // nothing to test.
    if (getrlimit(RLIMIT_STACK, &stackLimit) != 0 || stackLimit.rlim_cur == RLIM_INFINITY)
    {
        GTEST_SKIP() << "the stack has no limit to overflow";
    }
    CrashInfo info;
    // At this point the thread's own stack has no room for a handler's frame, so the fault can be
    // caught only if the handler runs on separate memory.
    EXPECT_EQ(CrashOnce(OverflowTheStack, info), "*** Exception 0xc00000fd occured ***\n\n");
    EXPECT_NE(ReadLog().find("RecurseDeeper"), std::string::npos);

    bool ran = false;
    EXPECT_TRUE(RunGuarded([&ran] { ran = true; }, info));
    EXPECT_TRUE(ran);
}

TEST_F(CrashGuardTest, ASecondCrashReplacesTheLog)
{
    CrashInfo info;
    CrashOnce(ThrowRuntimeError, info);
    ASSERT_NE(ReadLog().find("ThrowRuntimeError"), std::string::npos);

    CrashOnce(ThrowAnInt, info);
    const std::string log = ReadLog();
    EXPECT_NE(log.find("ThrowAnInt"), std::string::npos) << log;
    // The first crash must be gone from the log, which shows that the file is overwritten and not
    // appended to.
    EXPECT_EQ(log.find("ThrowRuntimeError"), std::string::npos) << log;
}

TEST_F(CrashGuardTest, ANestedGuardCatchesItsOwnFaultAndTheOuterCallGoesOn)
{
    if (SANITIZED)
    {
        GTEST_SKIP() << "the sanitizers take these signals for their own reports";
    }
    CrashInfo outerInfo;
    CrashInfo innerInfo;
    // Both flags start at the value that would fail the test, so each one has to be set by the
    // guarded code.
    bool innerFinished = true;
    bool outerWentOn = false;
    EXPECT_TRUE(RunGuarded([&]
    {
        innerFinished = RunGuarded(WriteThroughNull, innerInfo);
        outerWentOn = true;
    }, outerInfo));
    EXPECT_FALSE(innerFinished);
    EXPECT_EQ(innerInfo.code, CRASH_ACCESS_VIOLATION);
    EXPECT_TRUE(outerWentOn);

    // The outer guard is armed again once the inner one is done.
    EXPECT_FALSE(RunGuarded([&] { RunGuarded([] {}, innerInfo); DivideByZero(); }, outerInfo));
    // The inner guard finished normally before the division, so the fault must land in outerInfo.
    EXPECT_EQ(outerInfo.code, CRASH_INTEGER_DIVIDE_BY_ZERO);
}

// No working folder of its own: the dying children would leave theirs behind.
TEST(CrashGuardDeathTest, AFaultOutsideTheGuardedThreadOrCallEndsTheProcess)
{
    if (SANITIZED)
    {
        GTEST_SKIP() << "the sanitizers take these signals for their own reports";
    }
    // This style runs the test program afresh for each child instead of only forking, which suits
    // statements that start threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The main thread is inside RunGuarded here, but the fault happens on the worker, which the
    // guard does not cover. The pattern is matched against the child's standard error.
    EXPECT_DEATH(
    {
        CrashInfo info;
        RunGuarded([] { std::thread worker(WriteThroughNull); worker.join(); }, info);
    }, "Fault outside the frame guard");
    // Handlers are installed but no guarded call is active, so there is no point to return to and
    // the process must end.
    EXPECT_DEATH(
    {
        InstallCrashGuard();
        WriteThroughNull();
    }, "Fault outside the frame guard");
}

}

/*
 * Makes a behaviour fault in the middle of a frame and checks what survives it. A probe's action
 * calls one of three faulting functions while RunGuardedFrame drives the application, and the
 * tests then read the printed line, the log file, both play states and the probe's counters. One
 * test skips the fault and calls RecoverFromCrash directly, to look at the console when nothing
 * was playing. The probe has to be playing before its action can fault, so those tests reach
 * Playing first.
 */
#include "app/tests/ApplicationFixture.h"

#include "app/MainLoop.h"
#include "app/PlayState.h"
#include "runtime/FactoryInterface.h"
#include "runtime/PauseMenuSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

// Kept out of line and exported, so the crash log can name them.
__attribute__((noinline)) void WriteThroughNullInFrame()
{
    // The pointer itself is volatile as well as the int, so the compiler must load it and cannot
    // use its known null value to drop or replace the store.
    volatile int* volatile target = nullptr;
    *target = 1;
}

__attribute__((noinline)) void DivideByZeroInFrame()
{
    // Volatile operands keep the division from being folded or removed at compile time, so it
    // really executes with a zero divisor.
    volatile int numerator = 1;
    volatile int denominator = 0;
    volatile int quotient = numerator / denominator;
    (void)quotient;
}

__attribute__((noinline)) void ThrowInFrame()
{
    throw std::runtime_error("frame failed");
}

namespace
{

struct CrashCase
{
    const char*     name;
    void            (*fault)();
    // Text looked for in the captured standard output, while function is looked for in
    // CrashLog.txt.
    const char*     line;
    const char*     function;
};

const CrashCase CRASH_CASES[] =
{
    { "NullDereference", &WriteThroughNullInFrame, "*** Exception 0xc0000005 occured ***", "WriteThroughNullInFrame" },
    { "DivisionByZero", &DivideByZeroInFrame, "*** Exception 0xc0000094 occured ***", "DivideByZeroInFrame" },
    { "ThrownException", &ThrowInFrame, "*** Exception 0xe06d7363 occured ***", "ThrowInFrame" },
};

// Named in test listings by its case name, not its bytes.
void PrintTo(const CrashCase& crash, std::ostream* out)
{
    *out << crash.name;
}

class CrashGuardTest : public ApplicationTest, public ::testing::WithParamInterface<CrashCase>
{
};

// A file that cannot be opened gives an empty string, so a search for a function name in it fails
// the expectation instead of throwing.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST_P(CrashGuardTest, FaultInAFrameIsLoggedAndTheNextFrameRuns)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer owns the fault signals";
#endif
    StartApplication(Mode::Game);
    ProbeBehaviour& behaviour = AddProbe();
    RunUntilPlaying();
    // CrashLog.txt is read back below by a relative path, so the working folder matters from here
    // on.
    WorkInProjectFolder();
    void (*const fault)() = GetParam().fault;
    behaviour.action = [&behaviour, fault]()
    {
        behaviour.action = nullptr;
        fault();
    };

    testing::internal::CaptureStdout();
    RunGuardedFrame(*application);
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_NE(printed.find(GetParam().line), std::string::npos) << printed;
    EXPECT_NE(ReadFile("CrashLog.txt").find(GetParam().function), std::string::npos);
    // A redirect of std::cout left in place by the abandoned frame would make these two buffers
    // differ.
    EXPECT_EQ(std::cout.rdbuf(), realCout.rdbuf());
    // Recovery stopped play and cleared the console; the game build starts
    // the level over.
    EXPECT_EQ(CurrentPlayState(), Stopped);
    // The factory holds its own play state as an int beside CurrentPlayState, and recovery has to
    // bring both down.
    EXPECT_EQ(GetFactory()->GetPlayState(), 0);
    EXPECT_TRUE(application->editor.console.items.empty());

    // Taken after the crash, so the faulting frame is already counted. The next frame must add one
    // start, and the two frames together just one update: the restarting frame starts the
    // behaviour and the one after it updates it.
    const int updates = behaviour.updateCount;
    const int starts = behaviour.startCount;
    RunGuardedFrame(*application);
    EXPECT_EQ(CurrentPlayState(), Playing);
    EXPECT_EQ(behaviour.startCount, starts + 1);
    RunGuardedFrame(*application);
    EXPECT_EQ(behaviour.updateCount, updates + 1);
    EXPECT_TRUE(application->running);
}

INSTANTIATE_TEST_SUITE_P(Faults, CrashGuardTest, ::testing::ValuesIn(CRASH_CASES),
    [](const ::testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.name); });

// A frame that crashes every time, with a quit asked for or the window
// closed: the loop ends after that frame all the same.
TEST_F(ApplicationTest, QuitOrCloseEndsTheLoopAfterACrashedFrame)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer owns the fault signals";
#endif
    StartApplication(Mode::Game);
    ProbeBehaviour& behaviour = AddProbe();
    WorkInProjectFolder();
    struct RequestCase
    {
        // Names the case in failure messages through SCOPED_TRACE.
        const char* name;
        bool*       request;
    };
    // Both requests are plain flags, so one loop body can raise either through its pointer.
    const RequestCase cases[] =
    {
        { "quit", &PauseMenuSystem::GetInstance().quitRequested },
        { "close", &application->windowManager.closeRequested },
    };
    for (const RequestCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Runs before the action is set, so the frames leading up to Playing do not fault. The
        // second case needs it again because the first one's crash stopped play.
        RunUntilPlaying();
        bool* const request = c.request;
        // Unlike a one-shot action this one stays set, so every update faults. The flag goes up
        // before the fault, which leaves the loop's end to be decided after the crash.
        behaviour.action = [request]()
        {
            *request = true;
            WriteThroughNullInFrame();
        };
        testing::internal::CaptureStdout();
        int frames = 0;
        // The limit of five turns a request that is ignored into a failed count rather than an
        // endless loop.
        while (application->running && frames < 5)
        {
            RunGuardedFrame(*application);
            ++frames;
        }
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find("*** Exception 0xc0000005 occured ***"), std::string::npos);
        EXPECT_EQ(frames, 1);
        EXPECT_FALSE(application->running);
        // The action and both flags outlast the iteration. With running left false, the next case
        // would skip its loop and count 0 frames instead of 1.
        behaviour.action = nullptr;
        *request = false;
        application->running = true;
    }
}

// Recovery while stopped fills the console with the factory's messages, in order, where recovery
// from play leaves it empty.
TEST_F(ApplicationTest, CrashWhileStoppedLeavesTheLogInTheConsoleAndTheStateAlone)
{
    StartApplication(Mode::Editor);
    Interface::FactoryInterface* const factory = GetFactory();
    factory->ClearLogMessages();
    // The percent sign shows that a message is carried as plain text and not used as a format
    // string.
    factory->PushLogMessage("first 100%s");
    factory->PushLogMessage("second");

    application->RecoverFromCrash();

    const std::vector<std::string> expected = { "first 100%s", "second" };
    EXPECT_EQ(application->editor.console.items, expected);
    EXPECT_EQ(CurrentPlayState(), Stopped);
    factory->ClearLogMessages();
}

TEST_F(ApplicationTest, CrashDuringEditorPlayStopsPlay)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer owns the fault signals";
#endif
    StartApplication(Mode::Editor);
    WorkInProjectFolder();
    ProbeBehaviour& behaviour = AddProbe();
    DrainMessages();
    // What the editor's Play does.
    CurrentPlayState() = Starting;
    // Both states are set by hand, and the single Update that follows turns Starting into Playing.
    GetFactory()->GetPlayState() = 1;
    application->Update();
    ASSERT_EQ(CurrentPlayState(), Playing);
    behaviour.action = [&behaviour]()
    {
        // Cleared before the fault, so a later frame could not crash again and hide whether the
        // behaviour ran.
        behaviour.action = nullptr;
        DivideByZeroInFrame();
    };

    testing::internal::CaptureStdout();
    RunGuardedFrame(*application);
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_NE(printed.find("*** Exception 0xc0000094 occured ***"), std::string::npos);
    EXPECT_EQ(CurrentPlayState(), Stopped);
    EXPECT_EQ(GetFactory()->GetPlayState(), 0);
    // The editor stays stopped: no behaviour runs in the next frame.
    const int updates = behaviour.updateCount;
    RunGuardedFrame(*application);
    EXPECT_EQ(CurrentPlayState(), Stopped);
    EXPECT_EQ(behaviour.updateCount, updates);
    EXPECT_FALSE(behaviour.started);
}

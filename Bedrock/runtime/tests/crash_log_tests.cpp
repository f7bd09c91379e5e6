/*
 * Feeds hand-made and captured stacks to the crash logger and compares what it leaves in
 * CrashLog.txt, to the byte where the content is predictable. The log goes by a relative name, so
 * the tests read it, plant things under it and replace it in the current directory. The later
 * tests enter through the exception filter, which prints the code and logs the stack it is given,
 * and through ErrorLog, which logs its own call stack and puts the frames in front of its message.
 */
#include "runtime/CrashLog.h"

#include "runtime/tests/CrashLogFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/auxv.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

class CrashLogTest : public CrashLogFolderTest
{
protected:
    static void WriteLog(const std::string& text)
    {
        std::ofstream("CrashLog.txt") << text;
    }
};

CrashStack OneFrame(void* frame)
{
    CrashStack stack;
    stack.frames[0] = frame;
    stack.count = 1;
    stack.exactFirst = true;
    return stack;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    // The size test must come first: for a text shorter than the tail the subtraction would wrap
    // round and compare would throw.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(CrashLogTest, AFrameWithLineInformationTakesTheLineForm)
{
    CrashStack here;
    // Capture and __LINE__ share one source line because the first frame must report exactly the
    // line of the call; on separate lines the expected number would be off.
    CaptureStack(here); const int captureLine = __LINE__;
    PrintStackLog(&here);
    const std::string log = ReadLog();
    const std::string first = log.substr(0, log.find('\n'));
    // With a start position of 0, rfind can match only at the beginning, so a result of 0 means
    // "starts with".
    EXPECT_EQ(first.rfind("\t at ", 0), 0u) << log;
    EXPECT_NE(first.find("TestBody() in /"), std::string::npos) << log;
    EXPECT_TRUE(EndsWith(first, "/crash_log_tests.cpp, line:" + std::to_string(captureLine))) << log;
}

TEST_F(CrashLogTest, AFrameWithoutLinesTakesTheModuleForm)
{
    // The kernel's virtual library has no file to read lines from.
    const CrashStack virtualLibrary = OneFrame(reinterpret_cast<void*>(getauxval(AT_SYSINFO_EHDR)));
    PrintStackLog(&virtualLibrary);
    const std::string log = ReadLog();
    EXPECT_EQ(log.rfind("at ", 0), 0u) << log;
    EXPECT_TRUE(EndsWith(log, "\n in linux-vdso.so.1\n")) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;

    // Outside every module: the address stands for the name, the module is empty.
    const CrashStack outside = OneFrame(reinterpret_cast<void*>(0x10));
    PrintStackLog(&outside);
    EXPECT_EQ(ReadLog(), "at 0x10\n in \n");
}

// A link planted at the log's name is replaced, never written through.
TEST_F(CrashLogTest, ALinkAtTheLogsNameLeavesItsTargetAlone)
{
    const std::filesystem::path victim = folder / "victim.txt";
    std::ofstream(victim) << "precious\n";
    std::filesystem::create_symlink(victim, "CrashLog.txt");
    const CrashStack outside = OneFrame(reinterpret_cast<void*>(0x10));
    PrintStackLog(&outside);
    EXPECT_EQ(ReadLog(), "at 0x10\n in \n");
    EXPECT_FALSE(std::filesystem::is_symlink("CrashLog.txt"));
    std::ifstream kept(victim);
    std::ostringstream text;
    text << kept.rdbuf();
    EXPECT_EQ(text.str(), "precious\n");
}

TEST_F(CrashLogTest, EachLogReplacesTheLastAndANullStackLeavesItEmpty)
{
    // The old text has 16 characters and the new log 13, so writing over it without truncating
    // would leave "sh\n" at the end.
    WriteLog("at an old crash\n");
    const CrashStack outside = OneFrame(reinterpret_cast<void*>(0x10));
    PrintStackLog(&outside);
    EXPECT_EQ(ReadLog(), "at 0x10\n in \n");

    // A null stack still opens and truncates the log; the entry of the crash before must not
    // survive as if it were the current one.
    PrintStackLog(nullptr);
    EXPECT_TRUE(std::filesystem::exists("CrashLog.txt"));
    EXPECT_EQ(ReadLog(), "");
}

TEST_F(CrashLogTest, TheFilterPrintsTheCodeWritesTheLogAndSelectsTheHandler)
{
    CrashInfo info;
    info.code = 0xC0000005;
    info.stack = OneFrame(reinterpret_cast<void*>(0x10));
    testing::internal::CaptureStdout();
    EXPECT_EQ(seh_filter(&info), EXCEPTION_EXECUTE_HANDLER);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "*** Exception 0xc0000005 occured ***\n\n");
    EXPECT_EQ(ReadLog(), "at 0x10\n in \n");
}

TEST_F(CrashLogTest, TheFilterStillSelectsTheHandlerWhenTheLogCannotBeWritten)
{
    // A directory holding the log's name makes it impossible to open a file there for writing.
    std::filesystem::create_directory("CrashLog.txt");
    CrashInfo info;
    info.code = 0xC0000094;
    testing::internal::CaptureStdout();
    EXPECT_EQ(seh_filter(&info), EXCEPTION_EXECUTE_HANDLER);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "*** Exception 0xc0000094 occured ***\n\n");
}

TEST_F(CrashLogTest, ErrorLogKeepsItsMessageAndPrefixesItWithEveryFrameItLogs)
{
    ErrorLog error("shield generator offline", 42, true);
    EXPECT_STREQ(error.what(), "shield generator offline");
    EXPECT_EQ(error.line, 42);

    error.PrintCrashStack(false);
    const std::string message = error.what();
    EXPECT_EQ(message.rfind("[error]File: ", 0), 0u) << message;
    // The innermost frame with a line is logged first, so the last prefix, which
    // leads the message, is the outermost; this test's own frame is among them.
    EXPECT_NE(message.find("File: crash_log_tests.cpp, Line: "), std::string::npos) << message;
    EXPECT_NE(message.find("\nError: shield generator offline"), std::string::npos) << message;

    const std::string log = ReadLog();
    EXPECT_EQ(log.rfind("File: ", 0), 0u) << log;
    // The walk starts inside PrintCrashStack itself, so its own frame belongs to the log along
    // with its caller's.
    EXPECT_NE(log.find("Function: ErrorLog::PrintCrashStack(bool)"), std::string::npos) << log;
    EXPECT_NE(log.find("TestBody()"), std::string::npos) << log;
}

}

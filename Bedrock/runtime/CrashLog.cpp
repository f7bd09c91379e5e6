/*
 * Turns a crash into text: the exception line goes to standard output and the stack, one entry per
 * frame, into the log. seh_filter passes on a stack that was captured before it ran, while
 * PrintCrashStack captures its own when called. Both ways resolve frames through LookUpFrames,
 * name them through NameOf and replace the whole log.
 */
#include "runtime/CrashLog.h"

#include "platform/SafeFiles.h"
#include "platform/StackSymbols.h"

#include <cstdio>
#include <ostream>
#include <vector>

namespace
{

const char* const CRASH_LOG_FILE = "CrashLog.txt";
const int ERROR_LOG_FRAMES = 10;

// A frame that no symbol covers goes by its address.
std::string NameOf(const FrameSymbol& symbol, const void* frame)
{
    if (!symbol.function.empty())
    {
        return symbol.function;
    }
    char text[32];
    std::snprintf(text, sizeof(text), "%p", frame);
    return text;
}

// Cuts at the last slash of either kind: "src\run/Main.cpp" gives "Main.cpp", and a path without
// one stays whole.
std::string FileNameOf(const std::string& path)
{
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}

int seh_filter(const CrashInfo* info)
{
    // A null info prints code 0x0 and still replaces the log, with an empty one.
    std::printf("*** Exception 0x%x occured ***\n\n", info != nullptr ? info->code : 0u);
    // The program may not live to flush it.
    std::fflush(stdout);
    PrintStackLog(info != nullptr ? &info->stack : nullptr);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Written through a new file renamed into place: a link planted at the log's
// name is replaced, never written through.
void PrintStackLog(const CrashStack* stack)
{
    WriteFileReplacing(CRASH_LOG_FILE, [stack](std::ostream& log)
    {
        if (stack == nullptr)
        {
            return;
        }
        const std::vector<FrameSymbol> symbols = LookUpFrames(*stack);
        for (size_t i = 0; i < symbols.size(); ++i)
        {
            const FrameSymbol& symbol = symbols[i];
            // Symbol i belongs to frame i, so a nameless symbol shows its own frame's address.
            const std::string name = NameOf(symbol, stack->frames[i]);
            if (!symbol.file.empty())
            {
                log << "\t at " << name << " in " << symbol.file << ", line:" << symbol.line << '\n';
            }
            else
            {
                log << "at " << name << '\n';
                log << " in " << symbol.module << '\n';
            }
        }
    });
}

ErrorLog::ErrorLog(const std::string& message, int line, bool)
    : std::runtime_error(message)
    , message(message)
    , line(line)
{
}

ErrorLog::~ErrorLog()
{
}

// Returns the member, not the base class's text, so it follows the changes PrintCrashStack makes
// to message; such a change can leave an earlier pointer dangling.
const char* ErrorLog::what() const noexcept
{
    return message.c_str();
}

void ErrorLog::PrintCrashStack(bool)
{
    CrashStack stack;
    CaptureStack(stack, ERROR_LOG_FRAMES);
    const std::vector<FrameSymbol> symbols = LookUpFrames(stack);
    WriteFileReplacing(CRASH_LOG_FILE, [&](std::ostream& log)
    {
        for (size_t i = 0; i < symbols.size(); ++i)
        {
            const FrameSymbol& symbol = symbols[i];
            if (symbol.file.empty())
            {
                continue;
            }
            // The text ends in message as the frame before left it: starting from "lost", the
            // second entry's error part begins with "[error]File: " and ends with "Error: lost".
            const std::string text = "File: " + FileNameOf(symbol.file) + ", Line: " + std::to_string(symbol.line)
                                   + ", Function: " + NameOf(symbol, stack.frames[i]) + "\nError: " + message;
            message = "[error]" + text;
            log << text << '\n';
        }
    });
}

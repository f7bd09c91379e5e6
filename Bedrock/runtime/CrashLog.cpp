#include "runtime/CrashLog.h"

#include "platform/StackSymbols.h"

#include <cstdio>
#include <fstream>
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

std::string FileNameOf(const std::string& path)
{
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

}

int seh_filter(const CrashInfo* info)
{
    std::printf("*** Exception 0x%x occured ***\n\n", info != nullptr ? info->code : 0u);
    // The program may not live to flush it.
    std::fflush(stdout);
    PrintStackLog(info != nullptr ? &info->stack : nullptr);
    return EXCEPTION_EXECUTE_HANDLER;
}

void PrintStackLog(const CrashStack* stack)
{
    std::ofstream log(CRASH_LOG_FILE, std::ios::out | std::ios::trunc);
    if (stack == nullptr)
    {
        return;
    }
    const std::vector<FrameSymbol> symbols = LookUpFrames(*stack);
    for (size_t i = 0; i < symbols.size() && log.is_open(); ++i)
    {
        const FrameSymbol& symbol = symbols[i];
        const std::string name = NameOf(symbol, stack->frames[i]);
        if (!symbol.file.empty())
        {
            log << "\t at " << name << " in " << symbol.file << ", line:" << symbol.line << std::endl;
        }
        else
        {
            log << "at " << name << std::endl;
            log << " in " << symbol.module << std::endl;
        }
    }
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

const char* ErrorLog::what() const noexcept
{
    return message.c_str();
}

void ErrorLog::PrintCrashStack(bool)
{
    std::ofstream log(CRASH_LOG_FILE, std::ios::out | std::ios::trunc);
    CrashStack stack;
    CaptureStack(stack, ERROR_LOG_FRAMES);
    const std::vector<FrameSymbol> symbols = LookUpFrames(stack);
    for (size_t i = 0; i < symbols.size(); ++i)
    {
        const FrameSymbol& symbol = symbols[i];
        if (symbol.file.empty())
        {
            continue;
        }
        const std::string text = "File: " + FileNameOf(symbol.file) + ", Line: " + std::to_string(symbol.line)
                               + ", Function: " + NameOf(symbol, stack.frames[i]) + "\nError: " + message;
        message = "[error]" + text;
        if (log.is_open())
        {
            log << text << std::endl;
        }
    }
}

#pragma once

#include "platform/CrashGuard.h"

#include <cstdint>
#include <stdexcept>
#include <string>

// What seh_filter returns: the guard's handler is to run.
const int EXCEPTION_EXECUTE_HANDLER = 1;

// The crash guard's filter: prints the exception line on standard output,
// writes the stack into "CrashLog.txt" and returns EXCEPTION_EXECUTE_HANDLER.
// The frame loop runs it on what RunGuarded reports:
//     if (!RunGuarded(frame, crash) && seh_filter(&crash) == EXCEPTION_EXECUTE_HANDLER) { recover }
int     seh_filter(const CrashInfo* info);

// Writes stack into "CrashLog.txt" in the working folder, replacing the log
// of the crash before. A null stack leaves the file empty.
void    PrintStackLog(const CrashStack* stack);

// Declared for callers that want a logged error; nothing throws it.
class ErrorLog : public std::runtime_error
{
public:
                    ErrorLog(const std::string& message, int line, bool);
                    ~ErrorLog() override;

    const char*     what() const noexcept override;

    // Writes up to ten frames of the current stack that have line information
    // into "CrashLog.txt"; each prefixes message with "[error]" and its text.
    void            PrintCrashStack(bool);

    std::string     message;
    int32_t         line = 0;
};

/*
 * Turns the raw addresses of a call stack into function names, module paths and source lines.
 * LookUpFrames first asks the dynamic linker which module holds each address, stores that module
 * and the exported name, and groups the addresses by module. Each group then goes to one addr2line
 * run, whose text ReadDebugInformation parses to replace the name and add file and line. A step
 * that fails leaves the coarser result of the step before it in place.
 */
#include "platform/StackSymbols.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace
{

// One address to ask about. The frame is its index in the result, kept because grouping by module
// loses the order of the stack.
struct Query
{
    size_t      frame = 0;
    // Relative to the module's load address, so it does not depend on where the module was mapped.
    uintptr_t   offset = 0;
};

std::string Demangle(const std::string& name)
{
    int status = 0;
    char* const readable = abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status);
    // A name that is not a mangled C++ one, such as "main", fails here and is returned as it came.
    if (status != 0 || readable == nullptr)
    {
        return name;
    }
    const std::string result = readable;
    // The demangler allocates with malloc, so the text is copied first and then released with
    // free.
    std::free(readable);
    return result;
}

std::string ModulePath(const link_map* map)
{
    if (map->l_name != nullptr && map->l_name[0] != '\0')
    {
        return map->l_name;
    }
    // The program itself has no name in its map entry.
    char path[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length; a
    // failure gives -1 and an empty path.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

// Runs a program found on the PATH with arguments and returns its standard
// output; empty when it cannot be started.
std::string RunProgram(const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
    {
        return std::string();
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<char*> argv;
    for (const std::string& argument : arguments)
    {
        // These pointers borrow the strings of the arguments, which outlive the spawn call.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go before the reading starts: while it is open, read would never
    // report the end of the output.
    close(pipeEnds[1]);

    std::string output;
    if (failed == 0)
    {
        char buffer[4096];
        for (;;)
        {
            // The output is drained before the wait. A child with more to say than the pipe holds
            // would otherwise block while the parent waits for it.
            const ssize_t got = read(pipeEnds[0], buffer, sizeof(buffer));
            if (got < 0 && errno == EINTR)
            {
                continue;
            }
            if (got <= 0)
            {
                break;
            }
            output.append(buffer, static_cast<size_t>(got));
        }
        int status = 0;
        // Reaps the child so that no zombie stays behind; a signal only restarts the wait.
        while (waitpid(child, &status, 0) < 0 && errno == EINTR)
        {
        }
    }
    close(pipeEnds[0]);
    return output;
}

// One "file:line" line of addr2line, with or without a discriminator.
void ReadPlace(std::string place, FrameSymbol& symbol)
{
    // "/src/a.cpp:42 (discriminator 3)" is cut to "/src/a.cpp:42".
    const size_t note = place.find(" (");
    if (note != std::string::npos)
    {
        place.erase(note);
    }
    // The last colon is the one before the line number, as the path may hold colons itself.
    const size_t colon = place.rfind(':');
    if (colon == std::string::npos || colon == 0)
    {
        return;
    }
    const std::string file = place.substr(0, colon);
    const std::string digits = place.substr(colon + 1);
    if (file == "??" || digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos)
    {
        return;
    }
    const long line = std::strtol(digits.c_str(), nullptr, 10);
    if (line <= 0 || line > INT_MAX)
    {
        return;
    }
    symbol.file = file;
    symbol.line = static_cast<int>(line);
}

// Tells the address that starts an answer from the function names that follow it. A bare "0x" does
// not count.
bool IsAddressLine(const std::string& text)
{
    return text.size() > 2 && text.compare(0, 2, "0x") == 0 && text.find_first_not_of("0123456789abcdef", 2) == std::string::npos;
}

// Asks addr2line for the function and source line of every query of one
// module. Code inlined into a function is named by that function, as its
// symbol is the one that holds the code, with the line of the inlined code.
void ReadDebugInformation(const std::string& module, const std::vector<Query>& queries, std::vector<FrameSymbol>& symbols)
{
    // With -i one address can yield several pairs of function and place, so -a is needed to print
    // the address ahead of each answer and show where the next one begins.
    std::vector<std::string> arguments = { "addr2line", "-a", "-f", "-i", "-e", module };
    for (const Query& query : queries)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "0x%llx", static_cast<unsigned long long>(query.offset));
        arguments.push_back(text);
    }
    std::istringstream output(RunProgram(arguments));
    std::string text;
    // The text always holds one line read ahead: here the address line of the first query.
    bool more = static_cast<bool>(std::getline(output, text));
    for (const Query& query : queries)
    {
        if (!more || !IsAddressLine(text))
        {
            return;
        }
        // Innermost inlined function first, the function that holds it last.
        std::string function;
        std::string innermostPlace;
        bool first = true;
        // Each round takes a function line and its place line. The loop ends with the next query's
        // address line in text, or with more false at the end of the output.
        while ((more = static_cast<bool>(std::getline(output, text))) && !IsAddressLine(text))
        {
            std::string place;
            if (!std::getline(output, place))
            {
                return;
            }
            function = text;
            if (first)
            {
                innermostPlace = place;
                first = false;
            }
        }
        // For the pairs "Inner", "a.h:5", "Outer", "b.cpp:20" the frame becomes Outer at a.h:5.
        FrameSymbol& symbol = symbols[query.frame];
        // With no name in the debug information the exported one found earlier stays.
        if (function != "??" && !function.empty())
        {
            symbol.function = Demangle(function);
        }
        ReadPlace(innermostPlace, symbol);
    }
}
}

std::vector<FrameSymbol> LookUpFrames(const CrashStack& stack)
{
    const size_t count = stack.count < 0 ? 0 : static_cast<size_t>(stack.count);
    std::vector<FrameSymbol> symbols(count);
    std::map<std::string, std::vector<Query>> queries;
    for (size_t i = 0; i < count; ++i)
    {
        // A return address may already lie in the next function or line.
        const uintptr_t frame = reinterpret_cast<uintptr_t>(stack.frames[i]);
        // A call that returns to 0x1005 is looked up at 0x1004, inside the call instruction. An
        // exact first frame is taken as it is, and a zero is kept from wrapping round to the
        // highest address.
        const uintptr_t address = (i == 0 && stack.exactFirst) || frame == 0 ? frame : frame - 1;
        Dl_info found = {};
        link_map* map = nullptr;
        if (dladdr1(reinterpret_cast<void*>(address), &found, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || map == nullptr)
        {
            // The entry stays, empty, so that entry i still describes frame i.
            continue;
        }
        symbols[i].module = ModulePath(map);
        if (found.dli_sname != nullptr)
        {
            symbols[i].function = Demangle(found.dli_sname);
        }
        // An address of 0x7f0000001139 in a module loaded at 0x7f0000000000 is asked for as
        // 0x1139.
        queries[symbols[i].module].push_back({ i, address - map->l_addr });
    }
    for (const auto& [module, moduleQueries] : queries)
    {
        ReadDebugInformation(module, moduleQueries, symbols);
    }
    return symbols;
}

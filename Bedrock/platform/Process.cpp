/*
 * Starts a child program with posix_spawn, optionally waiting for its exit code, and reads the
 * running program's own path from /proc.
 */
#include "platform/Process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

extern char** environ;

namespace platform
{

bool StartProcess(const std::string& path, const std::vector<std::string>& arguments,
                  bool wait, int* exitCode)
{
    return StartProcess(path, path, arguments, wait, exitCode);
}

bool StartProcess(const std::string& path, const std::string& name, const std::vector<std::string>& arguments,
                  bool wait, int* exitCode)
{
    std::vector<std::string> words;
    words.reserve(arguments.size() + 1);
    words.push_back(name);
    words.insert(words.end(), arguments.begin(), arguments.end());

    // These pointers reach into words, which must neither change nor go away before the spawn.
    // Name "a" with argument "b" gives a, b, null.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words)
    {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawn(&child, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    {
        return false;
    }
    if (!wait)
    {
        return true;
    }
    int status = 0;
    // A signal only interrupts the wait, so it is retried. Any other failure returns false
    // although the child was started.
    while (waitpid(child, &status, 0) < 0)
    {
        if (errno != EINTR)
        {
            return false;
        }
    }
    // A child ended by a signal has no exit code and gives -1.
    if (exitCode != nullptr)
    {
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return true;
}

std::string ProgramPath()
{
    char buffer[PATH_MAX];
    // readlink adds no terminating null, so the length must bound the string.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer));
    return length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
}

}

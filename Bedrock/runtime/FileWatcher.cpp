#include "runtime/FileWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

FileWatcher& FileWatcher::GetInstance()
{
    static FileWatcher instance;
    return instance;
}

FileWatcher::FileWatcher()
    : stopEvent(eventfd(0, EFD_CLOEXEC))
{
}

FileWatcher::~FileWatcher()
{
    Stop();
    if (stopEvent >= 0)
    {
        close(stopEvent);
    }
}

void FileWatcher::Watch(const char* watchedFolder)
{
    folder = watchedFolder;
    // Off the main thread, so not through std::cout, which the frame redirects.
    std::fprintf(stderr, "FileWatcher: change detection is not built yet; %s is not watched\n", folder.c_str());
    if (stopEvent < 0)
    {
        return;
    }
    pollfd stop = { stopEvent, POLLIN, 0 };
    while (poll(&stop, 1, -1) < 0 && errno == EINTR)
    {
    }
}

bool FileWatcher::Stop()
{
    if (stopEvent >= 0)
    {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(stopEvent, &one, sizeof(one));
    }
    if (thread.joinable())
    {
        thread.join();
    }
    return true;
}

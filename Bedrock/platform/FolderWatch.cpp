/*
 * Reports changes anywhere in a folder tree through inotify, which watches single folders, so the
 * tree is kept as a map from watch descriptor to relative path. Open fills the map by walking the
 * tree; Wait blocks on the stop event and the queue together and passes what it reads to Take.
 * Take turns events into changes and adds or removes watches as folders appear or move. The map
 * and the queue have no lock.
 */
#include "platform/FolderWatch.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace platform
{

namespace
{

// No IN_ACCESS or IN_OPEN: the watcher reads the files it is told about, and
// those reads must not come back as changes.
const uint32_t CHANGE_MASK = IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE
                           | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR;

// The slash test keeps siblings apart: "maps/a" is below "maps", but "maps2" is not.
bool IsBelow(const std::string& path, const std::string& folder)
{
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0
                              && path[folder.size()] == '/');
}

}

StopEvent::StopEvent()
    : handle(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

StopEvent::~StopEvent()
{
    if (handle >= 0)
    {
        close(handle);
    }
}

// Nothing ever reads the counter back, so the event stays readable.
void StopEvent::Set()
{
    if (handle >= 0)
    {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(handle, &one, sizeof(one));
    }
}

FolderWatch::~FolderWatch()
{
    Close();
}

bool FolderWatch::Open(const std::string& folder)
{
    Close();
    root = folder;
    queue = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (queue < 0)
    {
        return false;
    }
    // The top may be a link, as in a run tree; folders below it are not followed.
    const int top = inotify_add_watch(queue, root.c_str(), CHANGE_MASK);
    if (top < 0)
    {
        Close();
        return false;
    }
    folders[top] = std::string();
    std::vector<FolderChange> unreported;
    WatchTree(std::string(), false, unreported);
    return true;
}

void FolderWatch::Close()
{
    if (queue >= 0)
    {
        // Closing the queue ends its watches too, so none is removed singly.
        close(queue);
        queue = -1;
    }
    folders.clear();
}

FolderWatch::WaitResult FolderWatch::Wait(const StopEvent& stop, std::vector<FolderChange>& changed)
{
    // Poll ignores negative descriptors, so a stop event that failed to open can't end this wait;
    // check IsValid first.
    pollfd waits[2] = { { stop.handle, POLLIN, 0 }, { queue, POLLIN, 0 } };
    while (poll(waits, 2, -1) < 0)
    {
        if (errno != EINTR)
        {
            return WAIT_FAILED;
        }
    }
    if (waits[0].revents != 0)
    {
        return WAIT_STOPPED;
    }
    if ((waits[1].revents & POLLIN) == 0)
    {
        return WAIT_FAILED;
    }

    const ssize_t length = read(queue, buffer, sizeof(buffer));
    if (length < 0)
    {
        // With nothing to read after all, the caller gets WAIT_CHANGED and no new entries, and
        // must accept that.
        return errno == EAGAIN || errno == EINTR ? WAIT_CHANGED : WAIT_FAILED;
    }
    std::size_t offset = 0;
    while (offset + sizeof(inotify_event) <= static_cast<std::size_t>(length))
    {
        const inotify_event& event = *reinterpret_cast<const inotify_event*>(buffer + offset);
        Take(event, changed);
        // event.len counts the name with its zero padding: a 16-byte header and "a.txt" padded to
        // 16 put the next event 32 bytes on.
        offset += sizeof(inotify_event) + event.len;
    }
    return WAIT_CHANGED;
}

void FolderWatch::WatchTree(const std::string& relative, bool reportFiles, std::vector<FolderChange>& changed)
{
    namespace fs = std::filesystem;
    const fs::path full = relative.empty() ? fs::path(root) : fs::path(root) / relative;
    if (!relative.empty())
    {
        // The watch is placed before the folder is listed. A file made in between may be reported
        // twice, but listing first could miss it. Watching a folder again gives the same
        // descriptor, so its map entry is just rewritten.
        const int watch = inotify_add_watch(queue, full.c_str(), CHANGE_MASK | IN_DONT_FOLLOW);
        if (watch < 0)
        {
            return;
        }
        folders[watch] = relative;
    }

    // Sorted, so what a new folder holds is reported in the same order everywhere.
    std::vector<fs::directory_entry> entries;
    std::error_code error;
    for (fs::directory_iterator it(full, error), end; !error && it != end; it.increment(error))
    {
        entries.push_back(*it);
    }
    std::sort(entries.begin(), entries.end());
    for (const fs::directory_entry& entry : entries)
    {
        const std::string child = relative.empty() ? entry.path().filename().string()
                                                   : relative + "/" + entry.path().filename().string();
        if (reportFiles)
        {
            changed.push_back({ FOLDER_ADDED, child });
        }
        // Links to folders are not entered, as they could lead out of the tree or round in a
        // circle.
        if (entry.is_directory(error) && !entry.is_symlink(error))
        {
            WatchTree(child, reportFiles, changed);
        }
    }
}

void FolderWatch::UnwatchTree(const std::string& relative)
{
    for (std::map<int, std::string>::iterator it = folders.begin(); it != folders.end();)
    {
        if (IsBelow(it->second, relative))
        {
            inotify_rm_watch(queue, it->first);
            it = folders.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

std::string FolderWatch::PathOf(int watch, const char* name) const
{
    const std::string& folder = folders.at(watch);
    return folder.empty() ? std::string(name) : folder + "/" + name;
}

void FolderWatch::Take(const inotify_event& event, std::vector<FolderChange>& changed)
{
    // The watch has ended, because the folder was deleted or UnwatchTree removed it; in the second
    // case the entry is already gone and the erase does nothing.
    if ((event.mask & IN_IGNORED) != 0)
    {
        folders.erase(event.wd);
        return;
    }
    // Events about a watched folder itself also reach its parent's watch,
    // with a name; lost events (an overflow) are let go.
    if (event.len == 0 || folders.find(event.wd) == folders.end())
    {
        return;
    }
    const std::string path = PathOf(event.wd, event.name);
    const bool folder = (event.mask & IN_ISDIR) != 0;

    if ((event.mask & IN_CREATE) != 0)
    {
        changed.push_back({ FOLDER_ADDED, path });
        if (folder)
        {
            WatchTree(path, true, changed);
        }
    }
    else if ((event.mask & IN_DELETE) != 0)
    {
        changed.push_back({ FOLDER_REMOVED, path });
    }
    else if ((event.mask & IN_MOVED_FROM) != 0)
    {
        changed.push_back({ FOLDER_RENAMED_OLD, path });
        if (folder)
        {
            // A watch follows its folder when it moves, and would go on reporting under the old
            // path.
            UnwatchTree(path);
        }
    }
    else if ((event.mask & IN_MOVED_TO) != 0)
    {
        changed.push_back({ FOLDER_RENAMED_NEW, path });
        if (folder)
        {
            // The contents are watched but not reported, even when the folder came from outside
            // the tree.
            WatchTree(path, false, changed);
        }
    }
    else
    {
        // Writes, attribute changes and closing after a write all end here, so one save can give
        // several entries.
        changed.push_back({ FOLDER_MODIFIED, path });
    }
}

}

#pragma once

#include <map>
#include <string>
#include <vector>

struct inotify_event;

namespace platform
{

// What happened to a path, numbered as the change notifications the engine's
// rules were first written for.
enum FolderAction
{
    FOLDER_ADDED        = 1,
    FOLDER_REMOVED      = 2,
    FOLDER_MODIFIED     = 3,
    FOLDER_RENAMED_OLD  = 4,
    FOLDER_RENAMED_NEW  = 5
};

struct FolderChange
{
    int         action = 0;
    // Relative to the watched folder, subfolders joined with '/'.
    std::string path;
};

// An event that one thread sets to end another's wait. It stays set: there is
// no reset.
class StopEvent
{
public:
                StopEvent();
                ~StopEvent();

                StopEvent(const StopEvent&) = delete;
    StopEvent&  operator=(const StopEvent&) = delete;

    void        Set();
    bool        IsValid() const { return handle >= 0; }

private:
    friend class FolderWatch;

    int         handle = -1;
};

// Change notification for a folder and everything below it, new subfolders
// included. Reads are not reported, so reading the changed files does not
// feed back into the watch.
class FolderWatch
{
public:
    enum WaitResult
    {
        WAIT_CHANGED,
        WAIT_STOPPED,
        WAIT_FAILED
    };

                FolderWatch() = default;
                ~FolderWatch();

                FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // False when the folder cannot be watched.
    bool        Open(const std::string& folder);
    // Blocks until changes arrive or stop is set; a set stop wins over
    // pending changes. Changed appends what one read returned, in order.
    WaitResult  Wait(const StopEvent& stop, std::vector<FolderChange>& changed);
    void        Close();

private:
    // Watches folder (relative, "" for the top) and every folder below it.
    // With reportFiles, what a new folder already holds is reported as added,
    // since it may have been written before the watch was in place.
    void        WatchTree(const std::string& relative, bool reportFiles, std::vector<FolderChange>& changed);
    void        UnwatchTree(const std::string& relative);
    void        Take(const inotify_event& event, std::vector<FolderChange>& changed);
    std::string PathOf(int watch, const char* name) const;

    // One buffer, reused for every read; it holds at least one event with
    // the longest name.
    static const int BUFFER_SIZE = 1024;

    std::string         root;
    int                 queue = -1;
    // Watch descriptor to the folder's path relative to the root.
    std::map<int, std::string> folders;
    alignas(8) char     buffer[BUFFER_SIZE] = {};
};

}

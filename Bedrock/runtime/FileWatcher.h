#pragma once

#include "platform/FolderWatch.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Watches the behaviours library's source folder on a thread of its own and
// collects the names of the classes whose files change, for the next rebuild.
// The factory starts the thread; the factory's teardown and the destructor
// stop it.
class FileWatcher
{
public:
    static FileWatcher& GetInstance();

                FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // Starts the thread on the folder; false when one runs already. The
    // process's own watcher is stopped at exit before anything built before
    // this call is released, and what the thread uses besides the watcher
    // is never released, so the order of static destruction cannot pull
    // anything from under it.
    bool        Start(const std::string& watchedFolder);
    // The thread body: returns once stopped, or at once when the folder
    // cannot be watched.
    void        Watch(const char* watchedFolder);
    // Signals the stop and joins the thread when it runs; always true. There
    // is no restart: the stop stays signalled.
    bool        Stop();

    // The class declared for a changed file below the folder, or "".
    std::string GetClassNameFromSource(std::string fileName);

    // For the rebuild, each under the list lock.
    std::vector<std::string> CopyChangedClasses();
    void        ClearChangedClasses();

    std::thread thread;

protected:
    // Only through GetInstance, or a test's own watcher.
                FileWatcher() = default;
                ~FileWatcher();

private:
    void        ListChange(int action, const std::string& fileName);
    void        ListClass(const std::string& className);

    // Made with the watcher, before any thread can start, so a stop is never lost.
    platform::StopEvent         stopEvent;
    std::string                 folder;
    // The text Start hands to the thread; it outlives the thread.
    std::string                 startFolder;
    platform::FolderWatch       directory;
    // Each name at most once, in the order of its first change.
    std::vector<std::string>    changedClasses;
    std::mutex                  listLock;
};

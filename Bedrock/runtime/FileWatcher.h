#pragma once

#include <string>
#include <thread>

// Watches the behaviours library's source folder on a thread of its own. The
// factory starts the thread; the factory's teardown and the destructor stop it.
class FileWatcher
{
public:
    static FileWatcher& GetInstance();

    FileWatcher(const FileWatcher&) = delete;
    FileWatcher& operator=(const FileWatcher&) = delete;

    // The thread body: returns once stopped.
    void        Watch(const char* watchedFolder);
    // Signals the stop and joins the thread when it runs; always true. There
    // is no restart: the stop stays signalled.
    bool        Stop();

    std::thread thread;

private:
    FileWatcher();
    ~FileWatcher();

    // An eventfd, made before any thread can start so a stop is never lost.
    int         stopEvent = -1;
    std::string folder;
};

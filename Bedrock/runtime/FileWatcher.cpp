/*
 * Runs a thread that waits for changes in a source folder, finds the class behind each changed
 * file and adds its name to a list that other threads copy and clear. Start launches Watch, which
 * passes each change through ListChange and GetClassNameFromSource to ListClass. Only the list is
 * shared under listLock; files are read before the lock is taken, so slow disk access does not
 * hold up a caller. Stop sets the event that ends the wait, then joins.
 */
#include "runtime/FileWatcher.h"

#include "reflection/TextParsing.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace
{

// Changed names are taken into a buffer of this many characters, terminator
// included. Longer ones are skipped: cut short, they would name another file.
const std::size_t NAME_BUFFER_SIZE = 260;

// A folder does not open as a source file, so a folder name falls through to
// the other spellings.
bool OpenSource(const std::string& folder, const std::string& fileName, std::ifstream& source)
{
    const std::string path = folder + "/" + fileName;
    std::error_code error;
    // The overload with an error code reports a missing path as false instead of throwing on the
    // watcher thread.
    if (std::filesystem::is_directory(path, error))
    {
        return false;
    }
    source.open(path);
    return source.is_open();
}

}

FileWatcher& FileWatcher::GetInstance()
{
    static FileWatcher instance;
    return instance;
}

FileWatcher::~FileWatcher()
{
    Stop();
}

bool FileWatcher::Start(const std::string& watchedFolder)
{
    // A thread that has returned by itself is still joinable until Stop joins it, so this refuses
    // a second start then too. It also protects startFolder, whose characters the thread reads
    // through a bare pointer.
    if (thread.joinable())
    {
        return false;
    }
    if (this == &GetInstance())
    {
        // Released before every static made before it.
        struct StopAtExit
        {
            ~StopAtExit() { GetInstance().Stop(); }
        };
        static const StopAtExit stopper;
    }
    startFolder = watchedFolder;
    thread = std::thread(&FileWatcher::Watch, this, startFolder.c_str());
    return true;
}

void FileWatcher::Watch(const char* watchedFolder)
{
    folder = watchedFolder;
    if (!stopEvent.IsValid() || !directory.Open(folder))
    {
        return;
    }
    std::vector<platform::FolderChange> changed;
    platform::FolderWatch::WaitResult result = platform::FolderWatch::WAIT_CHANGED;
    while (result == platform::FolderWatch::WAIT_CHANGED)
    {
        changed.clear();
        result = directory.Wait(stopEvent, changed);
        // The list is handled before the result is tested, so changes delivered together with a
        // stop are still recorded.
        for (const platform::FolderChange& change : changed)
        {
            ListChange(change.action, change.path);
        }
    }
    directory.Close();
}

bool FileWatcher::Stop()
{
    // Set before the join, which would otherwise wait for a thread that is itself still waiting
    // for changes. A repeated call finds nothing joinable and returns.
    stopEvent.Set();
    if (thread.joinable())
    {
        thread.join();
    }
    return true;
}

std::string FileWatcher::GetClassNameFromSource(std::string fileName)
{
    // The first dot, so a dot in a folder name hides the file's own extension.
    std::string stem;
    const std::size_t dot = fileName.find('.');
    if (dot != std::string::npos)
    {
        stem = fileName.substr(0, dot);
        const std::string extension = fileName.substr(dot);
        if (extension != ".h" && extension != ".hpp" && extension != ".cpp")
        {
            return std::string();
        }
        // A source file is read through its header first.
        if (extension == ".cpp")
        {
            fileName = stem + ".h";
        }
    }

    std::ifstream source;
    // For "Player.cpp" this tries Player.h, then Player.hpp, then Player.cpp. A deleted header can
    // thus still yield its class through the source file. One stream serves the three tries, as a
    // successful open clears an earlier failure.
    if (!OpenSource(folder, fileName, source) && !OpenSource(folder, stem + ".hpp", source)
        && !OpenSource(folder, stem + ".cpp", source))
    {
        return std::string();
    }
    std::string line;
    while (std::getline(source, line))
    {
        const std::string className = ParseClassNameFromFile(line);
        if (!className.empty())
        {
            return className;
        }
    }
    return std::string();
}

std::vector<std::string> FileWatcher::CopyChangedClasses()
{
    const std::lock_guard<std::mutex> lock(listLock);
    return changedClasses;
}

void FileWatcher::ClearChangedClasses()
{
    const std::lock_guard<std::mutex> lock(listLock);
    changedClasses.clear();
}

void FileWatcher::ListChange(int action, const std::string& fileName)
{
    // A name of 259 characters passes and one of 260 is skipped, since the terminator takes one
    // place.
    if (fileName.size() >= NAME_BUFFER_SIZE)
    {
        return;
    }
    std::string className;
    switch (action)
    {
    case platform::FOLDER_ADDED:
    case platform::FOLDER_REMOVED:
    case platform::FOLDER_MODIFIED:
    case platform::FOLDER_RENAMED_OLD:
    case platform::FOLDER_RENAMED_NEW:
        className = GetClassNameFromSource(fileName);
        break;
    default:
        std::printf("\nDefault error.\n");
        break;
    }
    if (!className.empty())
    {
        ListClass(className);
    }
}

void FileWatcher::ListClass(const std::string& className)
{
    // Search and insertion share one lock, so the list cannot be cleared between them.
    const std::lock_guard<std::mutex> lock(listLock);
    if (std::find(changedClasses.begin(), changedClasses.end(), className) == changedClasses.end())
    {
        changedClasses.push_back(className);
    }
}

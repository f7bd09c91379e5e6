/*
 * Helpers for window tests: a video start shared by the whole program, and a temporary project
 * folder tied to an object's lifetime.
 */
#include "WindowTestSupport.h"

#include "platform/SystemWindow.h"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;

bool StartTestDisplay()
{
    // Runs once; later calls return the first outcome, even a failure.
    static const bool started = platform::StartVideo() && SDL_GL_LoadLibrary(nullptr) == 0;
    return started;
}

ProjectFolder::ProjectFolder()
{
    static int made = 0;
    // The process id separates programs running side by side and the counter separates folders
    // within one, as in _1 and _2.
    root = fs::temp_directory_path() / ("orrelune_project_" + std::to_string(getpid()) + "_" + std::to_string(++made));
    fs::remove_all(root);
    fs::create_directories(root);
}

ProjectFolder::~ProjectFolder()
{
    std::error_code error;
    fs::remove_all(root, error);
}

std::string ProjectFolder::Path() const
{
    return root.string() + "/";
}

void ProjectFolder::Write(const std::string& relative, const std::string& text) const
{
    const fs::path path = root / relative;
    fs::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file << text;
    // A fatal assertion here leaves only Write, so the calling test goes on.
    ASSERT_TRUE(file.good()) << path;
}

void ProjectFolder::Clear() const
{
    for (const fs::directory_entry& entry : fs::directory_iterator(root))
    {
        fs::remove_all(entry.path());
    }
}

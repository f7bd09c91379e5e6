#pragma once

#include <filesystem>
#include <string>

// Starts the video once for the program, false without any; the OpenGL
// driver then stays loaded while tests make and destroy their windows.
bool StartTestDisplay();

// A project folder of its own for one test, removed afterwards.
class ProjectFolder
{
public:
    ProjectFolder();
    ~ProjectFolder();

    ProjectFolder(const ProjectFolder&) = delete;
    ProjectFolder& operator=(const ProjectFolder&) = delete;

    // The folder's path, ending in '/'.
    std::string Path() const;
    // Writes "config.cfg" (or another file) below the folder.
    void        Write(const std::string& relative, const std::string& text) const;
    void        Clear() const;

private:
    std::filesystem::path root;
};

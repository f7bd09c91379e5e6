#pragma once

#include "platform/SharedLibrary.h"

#include <string>
#include <vector>

// Where the behaviours library is rebuilt from and to. The locator, its
// tool-path file, a relative tool path read from that file, the watched
// source folder and the output folder are taken from the program's own folder
// (RunTreePath); the source and build folders from the working folder. The
// defaults rebuild the program's own library; a test points them at a
// project of its own.
struct LibraryRebuild
{
    // Started with the tool-path file as its one argument: writes the quoted
    // path of the build tool on that file's first line and exits with 0.
    std::string              locator = "../findms.bat";
    std::string              toolPathFile = "../MSBuildPath.txt";
    // Changes below it name the classes the next rebuild reloads.
    std::string              watchedFolder = "../Playbook";
    // The project configured into the build tree when the tree has no cache
    // yet, and the build tree itself: never the tree of the running program,
    // whose library must not be overwritten.
    std::string              sourceFolder;
    std::string              buildFolder;
    std::vector<std::string> configureArguments;
    std::string              target = "Playbook";
    // The build leaves <outputFolder>/<libraryName>.so; copy n is renamed to
    // <outputFolder>/<libraryName>_<n>.so.
    std::string              outputFolder = "../Playbook/x64/Release";
    std::string              libraryName = "Playbook";
};

LibraryRebuild& GetLibraryRebuild();

std::string WatchedFolderPath();
std::string BuiltLibraryPath();
std::string LibraryCopyPath(int number);

// The path of the build tool that the locator found, or "NO MSBUILD".
std::string GetMSBuildPath();
// The path that a line of the tool-path file names: the text between its
// first and its last double quote wherever they stand, or the whole line
// without quotes.
std::string QuotedToolPath(const std::string& line);
// Builds the library with the tool at applicationPath, configuring the build
// tree first when it has none. True only when every step ran and ended with 0;
// a step that ran and failed shows "Compile Error.".
bool        StartAProcess(const char* applicationPath);
// Builds the library and loads it as copy number; module is null when no copy
// was loaded. A failed build, or one that left no library, loads nothing.
// Always true.
bool        Recompile(platform::LibraryHandle& module, int number);
// Unloads the copy and deletes its file; module becomes null. Always true.
bool        UnloadOldDLL(platform::LibraryHandle& module, int number);

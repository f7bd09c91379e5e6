/*
 * Rebuilds a shared library with an external build tool while the program runs and loads the
 * result as a numbered copy. Recompile drives the path: it clears the old output, has
 * GetMSBuildPath run the locator, hands the tool to StartAProcess, then renames the built file to
 * the copy's name and loads it. UnloadOldDLL undoes this for the same number. Paths are worked out
 * afresh from the one GetLibraryRebuild object at each call, so its output folder and library name
 * must stay the same between loading a copy and unloading it.
 */
#include "runtime/FactoryReload.h"

#include "platform/MessageBox.h"
#include "platform/Process.h"
#include "runtime/ResourceDirectory.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

// The build configures these defaults: the project the program was built
// from, a build tree beside the program's, and that build's settings, with
// '|' between the arguments.
#ifndef ORRELUNE_RELOAD_SOURCE_DIR
#define ORRELUNE_RELOAD_SOURCE_DIR ""
#endif
#ifndef ORRELUNE_RELOAD_BUILD_DIR
#define ORRELUNE_RELOAD_BUILD_DIR ""
#endif
#ifndef ORRELUNE_RELOAD_CONFIGURE
#define ORRELUNE_RELOAD_CONFIGURE ""
#endif

namespace
{

// GetMSBuildPath returns this when the locator does not start, ends with anything but 0, or leaves
// a file that cannot be opened.
const char* const NO_BUILD_TOOL = "NO MSBUILD";

// Empty pieces are dropped, so "a||b" gives "a" and "b", and an empty text gives no arguments.
std::vector<std::string> SplitArguments(const std::string& joined)
{
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < joined.size())
    {
        std::size_t end = joined.find('|', start);
        if (end == std::string::npos)
        {
            end = joined.size();
        }
        if (end > start)
        {
            arguments.push_back(joined.substr(start, end - start));
        }
        // After the last piece end is the text's size, so start passes it and the loop ends: for
        // "-A|-B" start goes 0, 3, 6 against a size of 5.
        start = end + 1;
    }
    return arguments;
}

LibraryRebuild MakeDefaultRebuild()
{
    LibraryRebuild rebuild;
    rebuild.sourceFolder = ORRELUNE_RELOAD_SOURCE_DIR;
    rebuild.buildFolder = ORRELUNE_RELOAD_BUILD_DIR;
    rebuild.configureArguments = SplitArguments(ORRELUNE_RELOAD_CONFIGURE);
    return rebuild;
}

void ShowCompileError()
{
    platform::ShowMessageBox("Compile Error.", "Message");
}

// Runs one step of the build; false when it could not start or ended with
// anything but 0. Only a step that ran and failed shows the error.
bool RunBuildStep(const char* applicationPath, const std::vector<std::string>& arguments)
{
    int exitCode = 0;
    if (!platform::StartProcess(applicationPath, arguments, true, &exitCode))
    {
        return false;
    }
    if (exitCode != 0)
    {
        ShowCompileError();
        return false;
    }
    return true;
}

} // namespace

// Never released: the factory's teardown at exit deletes copies by these paths.
LibraryRebuild& GetLibraryRebuild()
{
    static LibraryRebuild* const rebuild = new LibraryRebuild(MakeDefaultRebuild());
    return *rebuild;
}

std::string WatchedFolderPath()
{
    return RunTreePath(GetLibraryRebuild().watchedFolder);
}

std::string BuiltLibraryPath()
{
    const LibraryRebuild& rebuild = GetLibraryRebuild();
    return RunTreePath(rebuild.outputFolder) + "/" + rebuild.libraryName + ".so";
}

std::string LibraryCopyPath(int number)
{
    const LibraryRebuild& rebuild = GetLibraryRebuild();
    return RunTreePath(rebuild.outputFolder) + "/" + rebuild.libraryName + "_" + std::to_string(number) + ".so";
}

// No shell reads the locator's path or its argument.
std::string GetMSBuildPath()
{
    const LibraryRebuild& rebuild = GetLibraryRebuild();
    const std::string toolPathFile = RunTreePath(rebuild.toolPathFile);
    int status = -1;
    if (!platform::StartProcess(RunTreePath(rebuild.locator), { toolPathFile }, true, &status) || status != 0)
    {
        return NO_BUILD_TOOL;
    }
    std::ifstream file(toolPathFile);
    if (!file.is_open())
    {
        return NO_BUILD_TOOL;
    }
    std::string line;
    std::getline(file, line);
    const std::string tool = QuotedToolPath(line);
    // An empty first line is handed back empty, neither resolved against the program's folder nor
    // turned into the "NO MSBUILD" text.
    return tool.empty() ? tool : RunTreePath(tool);
}

std::string QuotedToolPath(const std::string& line)
{
    const std::size_t first = line.find('"');
    if (first == std::string::npos)
    {
        return line;
    }
    const std::size_t last = line.rfind('"');
    // For x "ab" y the quotes stand at 2 and 5, so two characters from 3 on are taken: ab. With a
    // single quote first equals last, and everything after it is the path.
    return last > first ? line.substr(first + 1, last - first - 1) : line.substr(first + 1);
}

bool StartAProcess(const char* applicationPath)
{
    const LibraryRebuild& rebuild = GetLibraryRebuild();
    std::error_code error;
    // An existing cache skips the whole configure step, so later changes to configureArguments or
    // outputFolder do not reach a tree that is already configured. The error argument keeps exists
    // from throwing; a failed check counts as no cache.
    if (!std::filesystem::exists(rebuild.buildFolder + "/CMakeCache.txt", error))
    {
        std::vector<std::string> configure = { "-S", rebuild.sourceFolder, "-B", rebuild.buildFolder };
        configure.insert(configure.end(), rebuild.configureArguments.begin(), rebuild.configureArguments.end());
        configure.push_back("-DORRELUNE_PLAYBOOK_OUTPUT_DIR="
                            + std::filesystem::absolute(RunTreePath(rebuild.outputFolder), error).string());
        if (!RunBuildStep(applicationPath, configure))
        {
            return false;
        }
    }
    return RunBuildStep(applicationPath, { "--build", rebuild.buildFolder, "--target", rebuild.target });
}

bool Recompile(platform::LibraryHandle& module, int number)
{
    // Cleared first so that every early return leaves it null. The old handle is overwritten, not
    // unloaded: the caller must have passed it to UnloadOldDLL before.
    module = nullptr;
    const std::string built = BuiltLibraryPath();
    const std::string copy = LibraryCopyPath(number);
    // A library left from an earlier build must never be taken for this one's.
    std::remove(built.c_str());
    if (!StartAProcess(GetMSBuildPath().c_str()))
    {
        return true;
    }
    std::error_code error;
    if (!std::filesystem::exists(built, error))
    {
        // The tool ended with 0 but left no library where BuiltLibraryPath expects it; this counts
        // as a failed build.
        ShowCompileError();
        return true;
    }
    std::remove(copy.c_str());
    if (std::rename(built.c_str(), copy.c_str()) != 0)
    {
        std::perror(("Error renaming dll file from " + built + " to " + copy).c_str());
        // The built library stays under its plain name; the next Recompile removes it before
        // building.
        return true;
    }
    std::puts(("File successfully renamed dll file from " + built + " to " + copy).c_str());
    // Its registrars run inside the load.
    module = platform::LoadSharedLibrary(copy);
    return true;
}

bool UnloadOldDLL(platform::LibraryHandle& module, int number)
{
    // Unloading comes before the deletion, and number must be the one the copy was loaded with,
    // since the file's path is derived from it.
    platform::UnloadSharedLibrary(module);
    module = nullptr;
    const std::string path = LibraryCopyPath(number);
    if (unlink(path.c_str()) != 0)
    {
        std::perror("Error deleting dll file");
    }
    else
    {
        std::puts("File successfully deleted dll file");
    }
    return true;
}

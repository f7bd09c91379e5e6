/*
 * Builds paths from the place of the program file. The search begins in the program's folder and
 * cuts one path part off per pass until a folder holds the name, while RunTreePath joins without
 * looking whether the result exists.
 */
#include "runtime/ResourceDirectory.h"

#include "platform/Process.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace
{

constexpr int cSearchedFolders = 5;

std::string CutAtLastSeparator(const std::string& path)
{
    // "/opt/game/bin/app" gives "/opt/game/bin"; a text without a separator comes back whole, so
    // further cuts change nothing.
    const size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? path : path.substr(0, separator);
}

// A folder that cannot be listed has no entries.
bool HoldsEntry(const std::string& folder, const std::string& name)
{
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
    {
        if (entry->path().filename().string() == name)
        {
            return true;
        }
    }
    return false;
}

}

std::string FindResourceDirectory(const std::string& programPath, const std::string& name)
{
    std::string folder = CutAtLastSeparator(programPath);
    for (int pass = 0; pass < cSearchedFolders; ++pass)
    {
        // Cutting "/x" leaves the empty text, which stands for the root.
        const std::string listed = folder.empty() ? "/" : folder;
        if (HoldsEntry(listed, name))
        {
            // Built from folder, not listed, so a hit in the root gives "/name" and not "//name".
            return folder + "/" + name;
        }
        folder = CutAtLastSeparator(folder);
    }
    return "NULL";
}

std::string GetResourceDirectory(const std::string& name)
{
    return FindResourceDirectory(platform::ProgramPath(), name);
}

std::string RunTreePath(const std::string& name)
{
    if (!name.empty() && name.front() == '/')
    {
        return name;
    }
    // Parent steps stay in the text: "../x" for "/run/bin/app" gives "/run/bin/../x".
    return CutAtLastSeparator(platform::ProgramPath()) + "/" + name;
}

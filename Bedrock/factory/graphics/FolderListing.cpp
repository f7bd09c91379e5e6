#include "factory/graphics/FolderListing.h"

#include <algorithm>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

bool ListFolder(const fs::path& folder, std::vector<fs::directory_entry>& entries)
{
    std::error_code error;
    fs::directory_iterator entry(folder, error);
    for (; !error && entry != fs::directory_iterator(); entry.increment(error))
    {
        entries.push_back(*entry);
    }
    if (error)
    {
        std::cerr << "Error While Accessing : " << folder.generic_string() << " :: " << error.message() << '\n';
        return false;
    }
    std::sort(entries.begin(), entries.end(),
              [](const fs::directory_entry& a, const fs::directory_entry& b) { return a.path() < b.path(); });
    return true;
}

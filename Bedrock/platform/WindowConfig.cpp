/*
 * Reads the window size and the editor flag from the project folder's "config.cfg" and reports
 * what was wrong with them. ReadWindowConfig first tries to open the top file and walks the folder
 * only if that works, calling ReadConfigFile at each match. ReadConfigFile chains up to three
 * ReadValue calls and stops at the first that fails, so later fields keep their values. WhatIsUsed
 * describes the settings as they stand, so it is called once the reading is over.
 */
#include "platform/WindowConfig.h"

#include "platform/SafeFiles.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace
{

// A word of the file as a line can show it: printable and short.
std::string Shown(const std::string& word)
{
    const std::size_t cLongest = 16;
    std::string shown;
    for (std::size_t i = 0; i < word.size() && i < cLongest; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(word[i]);
        // Control characters and bytes beyond ASCII become '?', so they cannot disturb the
        // terminal.
        shown += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
    }
    return word.size() > cLongest ? shown + "..." : shown;
}

// Reads one value as a stream does; false ends the reading. A value that is
// there but no integer, or out of range, is a fault; a missing one is only
// for the sizes, since a missing editor flag means off.
bool ReadValue(std::istream& file, const char* name, bool required, int32_t& value, std::string& fault)
{
    // Skipping the white space first tells a missing value, the end of the file, from a bad one.
    file >> std::ws;
    if (file.eof())
    {
        if (required)
        {
            fault = std::string("holds no ") + name;
        }
        return false;
    }
    if (file >> value)
    {
        return true;
    }
    // A failed read stores 0 when there is no number and the nearest limit when it is out of
    // range: "wide" gives 0, "99999999999" gives 2147483647. So anything but 0 here means the
    // range was exceeded.
    if (value != 0)
    {
        fault = std::string("holds a ") + name + " beyond the 32-bit range";
        return false;
    }
    // A failed stream reads nothing more until it is cleared. For "800x600" the width is 800 and
    // the word shown for the height is "x600".
    file.clear();
    std::string word;
    file >> word;
    fault = "holds \"" + Shown(word) + "\" where the " + name + " should be";
    return false;
}

// What the reading found wrong, or "".
std::string ReadConfigFile(const std::string& path, WindowConfig& config)
{
    std::ifstream file;
    if (!OpenRegularFile(path, file).empty())
    {
        // Says nothing, since ReadWindowConfig reports a top file that does not open.
        return "";
    }
    std::string fault;
    static_cast<void>(ReadValue(file, "width", true, config.width, fault)
                      && ReadValue(file, "height", true, config.height, fault)
                      && ReadValue(file, "editor flag", false, config.editorFlag, fault));
    // A negative size stays in the settings, where TakesScreenSize catches it; a fault of the
    // reading itself is reported instead.
    if (fault.empty() && (config.width < 0 || config.height < 0))
    {
        fault = "asks for a " + std::to_string(config.width) + "x" + std::to_string(config.height) + " window";
    }
    return fault;
}

std::string WhatIsUsed(const WindowConfig& config)
{
    const std::string size = config.TakesScreenSize()
                           ? std::string("the window takes the screen's size")
                           : "the window is " + std::to_string(config.width) + "x" + std::to_string(config.height);
    return size + (config.editorFlag != 0 ? ", editor on" : ", editor off");
}

}

WindowConfig ReadWindowConfig(const std::string& projectFolder)
{
    WindowConfig config;
    const std::string topFile = projectFolder + "config.cfg";
    std::ifstream probe;
    const std::string fault = OpenRegularFile(topFile, probe);
    if (!fault.empty())
    {
        std::cerr << "config.cfg: " << fault << "; " << WhatIsUsed(config) << std::endl;
        return config;
    }
    probe.close();
    std::string readFault;
    try
    {
        if (!fs::exists(projectFolder) || !fs::is_directory(projectFolder))
        {
            return config;
        }
        std::error_code error;
        for (fs::recursive_directory_iterator entry(projectFolder), end; entry != end; )
        {
            // Copied before the increment, which moves the entry on, as the error line below names
            // this path.
            const fs::path here = entry->path();
            std::error_code typeError;
            // An entry whose type cannot be read counts as no regular file instead of throwing.
            if (here.filename() == "config.cfg" && entry->is_regular_file(typeError))
            {
                // A match deeper in the tree also reads the top file; its own content is not used.
                readFault = ReadConfigFile(topFile, config);
            }
            entry.increment(error);
            if (error)
            {
                std::cerr << "Error While Accessing : " << here.string() << " :: " << error.message() << '\n';
                error.clear();
            }
        }
    }
    catch (const std::system_error& exception)
    {
        std::cerr << "Exception :: " << exception.what();
    }
    if (!readFault.empty())
    {
        std::cerr << "config.cfg: \"" << topFile << "\" " << readFault << "; " << WhatIsUsed(config) << std::endl;
    }
    return config;
}

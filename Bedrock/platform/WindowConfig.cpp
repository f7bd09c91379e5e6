#include "platform/WindowConfig.h"

#include "platform/SafeFiles.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

namespace
{

void ReadConfigFile(const std::string& path, WindowConfig& config)
{
    std::ifstream file;
    if (OpenRegularFile(path, file).empty())
    {
        file >> config.width >> config.height >> config.editorFlag;
    }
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
        std::cerr << "config.cfg: " << fault << "; the window takes the screen's size, editor off" << std::endl;
        return config;
    }
    probe.close();
    try
    {
        if (!fs::exists(projectFolder) || !fs::is_directory(projectFolder))
        {
            return config;
        }
        std::error_code error;
        for (fs::recursive_directory_iterator entry(projectFolder), end; entry != end; )
        {
            const fs::path here = entry->path();
            std::error_code typeError;
            if (here.filename() == "config.cfg" && entry->is_regular_file(typeError))
            {
                ReadConfigFile(topFile, config);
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
    return config;
}

/*
 * Creates a temporary resource folder and redirects "Resources" to it until destruction.
 */
#include "tests/SceneFolder.h"

#include "runtime/Factory.h"

#include <cstdlib>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;

SceneFolder::SceneFolder()
{
    std::string pattern = (fs::temp_directory_path() / "orrelune_resources_XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern then holds the real path.
    if (mkdtemp(pattern.data()) == nullptr)
    {
        std::cerr << "SceneFolder: no temporary folder\n";
    }
    root = pattern;
    fs::create_directories(root / "Scenes");
    Interface::Factory::GetInstance()->RedirectResourceFolder("Resources", root.string());
}

SceneFolder::~SceneFolder()
{
    Interface::Factory::GetInstance()->RedirectResourceFolder("Resources", "");
    // With an error code remove_all reports failure without throwing, which must not happen in a
    // destructor.
    std::error_code error;
    fs::remove_all(root, error);
}

std::string SceneFolder::ScenePath(const std::string& sceneName) const
{
    return (root / "Scenes" / (sceneName + ".txt")).string();
}

void SceneFolder::WriteScene(const std::string& sceneName, const std::string& text) const
{
    // The temporary stream closes at the end of this statement, so the text is in the file on
    // return.
    std::ofstream(ScenePath(sceneName), std::ios::binary) << text;
}

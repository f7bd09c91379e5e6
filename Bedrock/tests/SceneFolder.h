#pragma once

#include <filesystem>
#include <string>

// A fresh temporary folder standing in for "Resources" while it lives, with
// an empty "Scenes" folder for the scene files a test writes.
class SceneFolder
{
public:
                          SceneFolder();
                          ~SceneFolder();

                          SceneFolder(const SceneFolder&) = delete;
    SceneFolder&          operator=(const SceneFolder&) = delete;

    // The file a scene of that name is loaded from and saved to.
    std::string           ScenePath(const std::string& sceneName) const;
    void                  WriteScene(const std::string& sceneName, const std::string& text) const;

    std::filesystem::path root;
};

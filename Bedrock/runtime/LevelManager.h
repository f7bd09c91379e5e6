#pragma once

#include "math/Vector3.h"
#include "platform/PlatformTypes.h"

#include <string>
#include <vector>

class InputManager;

// Moves the game build from level to level: a wanted scene that is not the
// current one is loaded at once. Its first creation registers the core
// component classes with the factory.
class LevelManager
{
public:
    static LevelManager&        GetInstance();

    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    // Called once per window; the last call wins.
    void                        Init(InputManager* inputManager, HWND window);
    // Once per playing frame of the game build, after the behaviours: the
    // level shortcuts, the scene switch, the boss music and the main menu's
    // slide.
    void                        Update();

    // The stems of the ".txt" files below folder, subfolders included, each
    // folder's entries in name order.
    static std::vector<std::string> ListScenes(const std::string& folder);

    // The behaviours library reads and writes these five directly: keep
    // their order and types.
    std::string                 wantedScene = "ZQ_MainMenu";
    MathLib::ZVector3           towerExitPoint;
    bool                        tower1Done = false;
    bool                        tower2Done = false;
    std::string                 lastTowerScene;

    // The scene files found at start-up.
    std::vector<std::string>    sceneList;
    InputManager*               inputManager = nullptr;
    HWND                        window = nullptr;
    // Both latches only ever go from false to true.
    bool                        bossMusicStarted = false;
    bool                        menuPressed = false;

private:
                                LevelManager();

    void                        LoadSceneList();
    void                        CheckLevelShortcuts();
    void                        SwitchToWantedScene();
    void                        StartBossMusic();
    void                        SlideMainMenu();
};

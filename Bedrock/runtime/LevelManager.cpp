#include "runtime/LevelManager.h"

#include "factory/graphics/Graphics.h"
#include "platform/InputManager.h"
#include "platform/SoundManager.h"
#include "platform/SystemWindow.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

namespace
{

// Developer shortcuts, all with ctrl held. A row without a held key fires on
// its key alone; rows are tried in order and the first that fires wins, so a
// later row of the same key holds only when the earlier ones did not.
struct LevelShortcut
{
    const char* pressed;
    const char* held;
    const char* scene;
};

const LevelShortcut cLevelShortcuts[] = {
    { "f1", nullptr, "Level1S2" },
    { "f2", nullptr, "Level1S3" },
    { "f3", nullptr, "Level1S4" },
    { "f4", nullptr, "Level1S5" },
    { "f5", nullptr, "Level1S6" },
    { "f6", nullptr, "Level2S0" },
    { "f7", "1", "Level2S3" },
    { "f7", nullptr, "Level2S1" },
    { "f8", nullptr, "Level2S2" },
    { "k", "1", "Level2S6" },
    { "k", "2", "Level2S7" },
};

const char* const cSceneFolder = "..//Resources//Scenes";
const char* const cBossScene = "CoolFighter";
const char* const cBossMusic = "BossBGM";
const char* const cMainMenuScene = "ZQ_MainMenu";
const char* const cMenuScreen = "Screen";
constexpr float   cMenuSlideStep = 0.2f;
constexpr float   cShortcutFadeSeconds = 3.0f;

void WalkScenes(const fs::path& folder, std::vector<std::string>& scenes)
{
    std::error_code       error;
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        entries.push_back(it->path());
    }
    if (error)
    {
        std::cerr << "Error While Accessing : " << folder.string() << " :: " << error.message() << "\n";
    }
    std::sort(entries.begin(), entries.end());
    for (const fs::path& entry : entries)
    {
        // Linked folders are not followed, so a link cannot make the walk
        // go round for ever.
        if (fs::is_directory(fs::symlink_status(entry, error)))
        {
            WalkScenes(entry, scenes);
        }
        else if (fs::is_regular_file(entry, error) && entry.extension() == ".txt")
        {
            scenes.push_back(entry.stem().string());
        }
        error.clear();
    }
}

} // namespace

LevelManager& LevelManager::GetInstance()
{
    static LevelManager instance;
    return instance;
}

LevelManager::LevelManager()
{
    LoadSceneList();
    GetFactory()->RegisterCoreComponents();
}

void LevelManager::Init(InputManager* inputManager_, HWND window_)
{
    inputManager = inputManager_;
    window = window_;
}

void LevelManager::Update()
{
    CheckLevelShortcuts();
    SwitchToWantedScene();
    StartBossMusic();
    SlideMainMenu();
}

std::vector<std::string> LevelManager::ListScenes(const std::string& folder)
{
    std::vector<std::string> scenes;
    try
    {
        std::error_code error;
        if (fs::is_directory(folder, error))
        {
            WalkScenes(folder, scenes);
        }
    }
    catch (const fs::filesystem_error& exception)
    {
        std::cerr << "Exception :: " << exception.what();
    }
    return scenes;
}

void LevelManager::LoadSceneList()
{
    sceneList = ListScenes(cSceneFolder);
}

void LevelManager::CheckLevelShortcuts()
{
    InputManager& input = InputManager::GetInstance();
    if (!input.GetKey("ctrl"))
    {
        return;
    }
    for (const LevelShortcut& shortcut : cLevelShortcuts)
    {
        if (!input.GetKeyDown(shortcut.pressed) || (shortcut.held != nullptr && !input.GetKey(shortcut.held)))
        {
            continue;
        }
        SoundManager::GetInstance().FadeOutAllAudio(cShortcutFadeSeconds);
        wantedScene = shortcut.scene;
        GetFactory()->ChangeScene(wantedScene);
        return;
    }
}

// The switch is flushed at once, so the new scene is live before the frame
// ends and the end-of-frame flush finds nothing pending. The loading overlay
// is on the screen while the scene loads.
void LevelManager::SwitchToWantedScene()
{
    Interface::FactoryInterface* const factory = GetFactory();
    const std::string current = factory->GetCurrentSceneName();
    if (current == wantedScene)
    {
        return;
    }
    graphics& renderer = graphics::GetInstance();
    renderer.PresentLoadingOverlay();
    factory->ChangeScene(wantedScene);
    factory->FlushPendingChanges();
    renderer.SwitchCam();
    // The new scene's sequences count from the first again.
    renderer.playTweens = true;
    renderer.tweenOrder = 0;
    renderer.tweensRunning = 0;
}

void LevelManager::StartBossMusic()
{
    if (wantedScene != cBossScene)
    {
        return;
    }
    platform::ShowCursor(false);
    SoundManager& sound = SoundManager::GetInstance();
    if (!bossMusicStarted && !sound.sounds.empty())
    {
        sound.PlayAudio(cBossMusic, true, 0.0f);
        bossMusicStarted = true;
    }
}

// After the first press anywhere the menu's screen keeps rising, one step a
// frame, for the rest of the run.
void LevelManager::SlideMainMenu()
{
    if (wantedScene != cMainMenuScene)
    {
        return;
    }
    if (inputManager != nullptr &&
        (inputManager->GetAnyControllerIsPressed("a") || inputManager->keyHeld ||
         inputManager->GetMouseButton("left") || inputManager->GetMouseButton("right")))
    {
        menuPressed = true;
    }
    if (!menuPressed)
    {
        return;
    }
    GameObject* const screen = GetFactory()->FindGameObject(cMenuScreen);
    if (screen == nullptr)
    {
        return;
    }
    Transform* const transform = dynamic_cast<Transform*>(screen->GetComponent("Transform"));
    if (transform != nullptr)
    {
        transform->m_position.y += cMenuSlideStep;
    }
}

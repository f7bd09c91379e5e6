#pragma once

#include "platform/PlatformTypes.h"

#include <string>

class InputManager;

// Moves the game build from level to level. Its first creation registers the
// core component classes with the factory.
class LevelManager
{
public:
    static LevelManager&    GetInstance();

    LevelManager(const LevelManager&) = delete;
    LevelManager& operator=(const LevelManager&) = delete;

    void                    Init(InputManager* input, HWND window);
    // Once per playing frame of the game build: a wanted scene that is not
    // the current one is requested and loaded at once.
    void                    Update();

    InputManager*           input = nullptr;
    HWND                    window = nullptr;
    // Empty while no level is wanted.
    std::string             wantedScene;

private:
                            LevelManager();
};

#include "runtime/LevelManager.h"

#include "runtime/FactoryInterface.h"

LevelManager& LevelManager::GetInstance()
{
    static LevelManager instance;
    return instance;
}

LevelManager::LevelManager()
{
    GetFactory()->RegisterCoreComponents();
}

void LevelManager::Init(InputManager* input_, HWND window_)
{
    input = input_;
    window = window_;
}

void LevelManager::Update()
{
    Interface::FactoryInterface* const factory = GetFactory();
    if (wantedScene.empty() || wantedScene == factory->GetCurrentSceneName())
    {
        return;
    }
    factory->ChangeScene(wantedScene);
    factory->FlushPendingChanges();
}

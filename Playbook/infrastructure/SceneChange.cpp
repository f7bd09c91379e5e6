/*
 * Records the wanted scene with the level manager, then asks the factory to change.
 */
#include "infrastructure/SceneChange.h"

#include "runtime/FactoryInterface.h"
#include "runtime/LevelManager.h"

void RequestScene(const std::string& scene)
{
    LevelManager::GetInstance().wantedScene = scene;
    GetFactory()->ChangeScene(scene);
}

#include "app/PlayState.h"

#include "app/Application.h"
#include "platform/Gamepad.h"
#include "platform/InputManager.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Monobehaviour.h"
#include "runtime/PauseMenuSystem.h"

namespace
{

// Behaviours whose owner is active, in store order.
template<typename Visit>
void ForEachActiveBehaviour(Visit visit)
{
    for (ComponentMap::value_type& group : GetFactory()->GetComponentMap())
    {
        for (ComponentGroup::value_type& entry : group.second)
        {
            Monobehaviour* const behaviour = dynamic_cast<Monobehaviour*>(entry.second);
            if (behaviour != nullptr && behaviour->owner != nullptr && behaviour->owner->GetActiveState() != 0)
            {
                visit(behaviour);
            }
        }
    }
}

void StepStopped()
{
    GetFactory()->GetPlayState() = 0;
    for (ComponentMap::value_type& group : GetFactory()->GetComponentMap())
    {
        for (ComponentGroup::value_type& entry : group.second)
        {
            Monobehaviour* const behaviour = dynamic_cast<Monobehaviour*>(entry.second);
            if (behaviour != nullptr)
            {
                behaviour->ResetStarted();
            }
        }
    }
    CoroutineSystem::GetInstance().ClearCoroutines();
}

void StepStarting()
{
    ForEachActiveBehaviour([](Monobehaviour* behaviour) { behaviour->CallStartFn(); });
    for (Component* const component : GetFactory()->GetLateStartList())
    {
        Monobehaviour* const behaviour = dynamic_cast<Monobehaviour*>(component);
        if (behaviour != nullptr)
        {
            behaviour->LateStart();
        }
    }
    CurrentPlayState() = Playing;
}

void UpdateBehaviours()
{
    ForEachActiveBehaviour([](Monobehaviour* behaviour)
    {
        if (behaviour->started)
        {
            behaviour->Update();
            return;
        }
        behaviour->CallStartFn();
        behaviour->LateStart();
    });
    CoroutineSystem::GetInstance().UpdateCoroutines();
}

bool PauseKeyDown()
{
    InputManager& input = InputManager::GetInstance();
    if (input.GetKeyDown("esc"))
    {
        return true;
    }
    const int port = input.GetFirstControllerPort();
    return port != 0 && input.GetController(port).IsPressedDown("start");
}

void TogglePauseMenu(Application& application)
{
    PauseMenuSystem& pauseMenu = *application.pauseMenuSystem;
    if (pauseMenu.popupOpen || pauseMenu.pauseLocked)
    {
        return;
    }
    if (pauseMenu.IsGamePaused() && pauseMenu.pauseMenu != nullptr)
    {
        pauseMenu.UnpauseGame();
        (*pauseMenu.pauseMenu)->Destroy();
        return;
    }
    if (!pauseMenu.IsGamePaused() && pauseMenu.pauseMenu == nullptr)
    {
        pauseMenu.pauseMenu = GetFactory()->InstantiatePrefabHandle("PauseMenu2");
        // Paused without a menu the game could never be resumed.
        if (pauseMenu.pauseMenu == nullptr)
        {
            return;
        }
        pauseMenu.PauseGame();
        pauseMenu.AddToPauseMenu(*pauseMenu.pauseMenu);
    }
}

void StepPlaying(Application& application)
{
    PauseMenuSystem& pauseMenu = *application.pauseMenuSystem;
    if (pauseMenu.IsGamePaused())
    {
        pauseMenu.UpdatePauseMenu();
    }
    else
    {
        UpdateBehaviours();
    }
    const bool focusLost = application.windowManager.focusLost;
    application.windowManager.focusLost = false;
    if (PauseKeyDown() || focusLost)
    {
        TogglePauseMenu(application);
    }
}

} // namespace

PlayState& CurrentPlayState()
{
    static PlayState state = Stopped;
    return state;
}

void StepPlayState(Application& application)
{
    GetFactory()->ClearLogMessages();
    switch (CurrentPlayState())
    {
    case Stopped:
        StepStopped();
        break;
    case Starting:
        StepStarting();
        break;
    case Playing:
        StepPlaying(application);
        break;
    case Paused:
        break;
    }
}

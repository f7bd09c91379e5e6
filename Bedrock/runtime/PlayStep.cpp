#include "runtime/PlayStep.h"

#include "physics/PhysicsSystem.h"
#include "platform/Gamepad.h"
#include "platform/InputManager.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Monobehaviour.h"
#include "runtime/PauseMenuSystem.h"
#include "runtime/Transform.h"

#include <iostream>
#include <typeinfo>

namespace
{

// A group files the components of one class name, all made from its one
// prototype: its first component tells whether any of them is a behaviour.
bool HoldsBehaviours(const ComponentGroup& group)
{
    for (const ComponentGroup::value_type& entry : group)
    {
        if (entry.second != nullptr)
        {
            return dynamic_cast<const Monobehaviour*>(entry.second) != nullptr;
        }
    }
    return false;
}

// The behaviour a component is; a class already found to be one is not
// searched for again.
Monobehaviour* AsBehaviour(Component* const component, const std::type_info*& knownClass)
{
    if (component == nullptr)
    {
        return nullptr;
    }
    if (knownClass != nullptr && typeid(*component) == *knownClass)
    {
        return static_cast<Monobehaviour*>(component);
    }
    Monobehaviour* const behaviour = dynamic_cast<Monobehaviour*>(component);
    if (behaviour != nullptr)
    {
        knownClass = &typeid(*component);
    }
    return behaviour;
}

// Groups of other components (the Transforms above all) are passed over
// whole.
template<typename Visit>
void ForEachBehaviour(Visit visit)
{
    for (ComponentMap::value_type& group : GetFactory()->GetComponentMap())
    {
        if (!HoldsBehaviours(group.second))
        {
            continue;
        }
        const std::type_info* knownClass = nullptr;
        for (ComponentGroup::value_type& entry : group.second)
        {
            Monobehaviour* const behaviour = AsBehaviour(entry.second, knownClass);
            if (behaviour != nullptr)
            {
                visit(behaviour);
            }
        }
    }
}

bool IsActive(const Monobehaviour* behaviour)
{
    return behaviour->owner != nullptr && behaviour->owner->GetActiveState() != 0;
}

template<typename Visit>
void ForEachActiveBehaviour(Visit visit)
{
    ForEachBehaviour([&visit](Monobehaviour* behaviour)
    {
        if (IsActive(behaviour))
        {
            visit(behaviour);
        }
    });
}

// A menu button that resumed the game leaves its menu to be removed here.
void RemoveResumedMenu(PauseMenuSystem& pauseMenu)
{
    if (!pauseMenu.IsGamePaused() && pauseMenu.pauseMenu != nullptr)
    {
        pauseMenu.UnpauseGame();
        pauseMenu.pauseMenu->Destroy();
    }
}

// "esc" this frame, else "start" going down on the pad. The pad reports a
// press to its first query only, so it is asked once per frame and both
// checks share the answer: a second query would always see the press taken.
bool MenuKeyDown(int controllerPort)
{
    InputManager& input = InputManager::GetInstance();
    if (input.GetKeyDown("esc"))
    {
        return true;
    }
    return controllerPort != 0 && input.GetController(controllerPort).IsPressedDown("start");
}

bool MenuKeyAllowed(const PauseMenuSystem& pauseMenu)
{
    return !pauseMenu.popupOpen && !pauseMenu.pauseLocked;
}

bool CloseMenu(PauseMenuSystem& pauseMenu, bool menuKeyDown)
{
    if (!menuKeyDown || !MenuKeyAllowed(pauseMenu) || !pauseMenu.IsGamePaused() ||
        pauseMenu.pauseMenu == nullptr)
    {
        return false;
    }
    pauseMenu.UnpauseGame();
    pauseMenu.pauseMenu->Destroy();
    return true;
}

void OpenMenu(PauseMenuSystem& pauseMenu, bool menuKeyDown, bool closedThisFrame, bool& focusLost)
{
    if (!menuKeyDown && !focusLost)
    {
        return;
    }
    if (MenuKeyAllowed(pauseMenu) && !pauseMenu.IsGamePaused() && !closedThisFrame && pauseMenu.pauseMenu == nullptr)
    {
        pauseMenu.pauseMenu = GetFactory()->InstantiatePrefabHandle("PauseMenu2");
        // Paused without a menu the game could never be resumed.
        if (pauseMenu.pauseMenu != nullptr)
        {
            pauseMenu.PauseGame();
            pauseMenu.AddToPauseMenu(*pauseMenu.pauseMenu);
        }
    }
    focusLost = false;
}

} // namespace

void StartOfPlayWalk()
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
    PhysicsSystem::GetInstance().setUpdateBehaviours(true);
    CoroutineSystem::GetInstance().UpdateCoroutines();
}

void StepPlaying(int& controllerPort, bool& focusLost)
{
    PauseMenuSystem& pauseMenu = PauseMenuSystem::GetInstance();
    RemoveResumedMenu(pauseMenu);
    controllerPort = InputManager::GetInstance().GetFirstControllerPort();
    const bool menuKeyDown = MenuKeyDown(controllerPort);
    const bool closedThisFrame = CloseMenu(pauseMenu, menuKeyDown);
    if (pauseMenu.IsGamePaused())
    {
        pauseMenu.UpdatePauseMenu();
    }
    else
    {
        UpdateBehaviours();
    }
    GetFactory()->ClearLogMessages();
    RemoveResumedMenu(pauseMenu);
    OpenMenu(pauseMenu, menuKeyDown, closedThisFrame, focusLost);
}

void ResetStartedFlags()
{
    ForEachBehaviour([](Monobehaviour* behaviour) { behaviour->ResetStarted(); });
}

void ClearTransformFlags()
{
    for (GameObjectMap::value_type& group : GetFactory()->GetGameObjectMap())
    {
        for (GameObjectGroup::value_type& entry : group.second)
        {
            Transform* const transform = entry.second->GetComponent<Transform>();
            if (transform == nullptr)
            {
                // Nothing may wait for a console key press here.
                std::cout << "Warning: object " << entry.first << " \"" << entry.second->GetName()
                          << "\" has no Transform\n";
                continue;
            }
            transform->m_matrixValid = false;
        }
    }
}

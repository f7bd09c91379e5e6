#include "app/PlayState.h"

#include "app/Application.h"
#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "physics/PhysicsSystem.h"
#include "platform/Gamepad.h"
#include "platform/InputManager.h"
#include "platform/SoundManager.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Monobehaviour.h"
#include "runtime/PauseMenuSystem.h"
#include "runtime/ZTime.h"

namespace
{

// Kept from frame to frame by the Starting step of the game build.
struct SplashSequence
{
    bool    started = false;
    bool    animating = false;
    bool    loadingShown = false;
};

SplashSequence splash;

const float splashWait = 3.0f;
const float firstFadeStep = 0.005f;
const float secondFadeStep = 0.01f;

// Behaviours in store order: class names ascending, then component ids.
template<typename Visit>
void ForEachBehaviour(Visit visit)
{
    for (ComponentMap::value_type& group : GetFactory()->GetComponentMap())
    {
        for (ComponentGroup::value_type& entry : group.second)
        {
            Monobehaviour* const behaviour = dynamic_cast<Monobehaviour*>(entry.second);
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

// While editing, collision records and collider lines stay current without
// anything moving and without behaviour calls.
void DetectWithoutBehaviours(const Application& application, float dt)
{
    if (!application.editor.editorOn)
    {
        return;
    }
    DrawGroundGrid();
    PhysicsSystem& physics = PhysicsSystem::GetInstance();
    physics.setUpdateBehaviours(false);
    physics.CollisionDetection(dt);
    physics.DebugDraw();
}

void StepStopped(const Application& application, float dt)
{
    GetFactory()->GetPlayState() = 0;
    ForEachBehaviour([](Monobehaviour* behaviour) { behaviour->ResetStarted(); });
    CoroutineSystem::GetInstance().ClearCoroutines();
    GetFactory()->ClearLogMessages();
    DetectWithoutBehaviours(application, dt);
}

// A crash recovery destroys every live object, the splash among them, while
// the application still names it.
bool IsLiveObject(const GameObject* object)
{
    for (GameObjectMap::value_type& group : GetFactory()->GetGameObjectMap())
    {
        for (GameObjectGroup::value_type& entry : group.second)
        {
            if (entry.second == object)
            {
                return true;
            }
        }
    }
    return false;
}

SpriteComponent* SpriteOf(GameObject* object)
{
    if (object == nullptr)
    {
        return nullptr;
    }
    return dynamic_cast<SpriteComponent*>(object->GetComponent("SpriteComponent"));
}

void BeginSplash(Application& application)
{
    SpriteComponent* const white = SpriteOf(GetFactory()->InstantiatePrefab("White"));
    if (white != nullptr)
    {
        white->sortOrder = 1;
    }
    application.splashObject = GetFactory()->InstantiatePrefab("SplashScreen");
    splash.started = true;
}

void FadeSplash(SpriteComponent& sprite)
{
    if (!splash.animating)
    {
        sprite.color.w -= firstFadeStep;
        if (sprite.color.w <= 0.0f)
        {
            sprite.textureName = "SplashScreen";
            sprite.currentFrame = 0;
            sprite.startFrame = 0;
            sprite.endFrame = 80;
            sprite.isPlaying = true;
            splash.animating = true;
            sprite.color.w = 1.0f;
        }
        return;
    }
    sprite.color.w -= secondFadeStep;
    if (sprite.color.w <= 0.0f)
    {
        SoundManager::GetInstance().PlayAudio("Loading", true, 0.0f);
        sprite.textureName = "Loading";
        sprite.currentFrame = 0;
        sprite.endFrame = 74;
        splash.loadingShown = true;
        sprite.color.w = 1.0f;
    }
}

void StepSplash(Application& application, float dt)
{
    if (!splash.started)
    {
        BeginSplash(application);
    }
    if (application.splashObject != nullptr && !IsLiveObject(application.splashObject))
    {
        application.splashObject = nullptr;
    }
    if (application.splashObject == nullptr || splash.loadingShown)
    {
        return;
    }
    application.splashTimer += dt;
    SpriteComponent* const sprite = SpriteOf(application.splashObject);
    if (sprite == nullptr || application.splashTimer <= splashWait)
    {
        return;
    }
    const bool wasAnimating = splash.animating;
    FadeSplash(*sprite);
    if (splash.animating != wasAnimating)
    {
        application.splashTimer = 0.0f;
    }
}

void StartPlay(float dt)
{
    GameObject* const loadingScreen = GetFactory()->FindGameObject("LoadingScreen");
    if (loadingScreen != nullptr)
    {
        loadingScreen->Destroy();
        GetFactory()->FlushPendingChanges();
    }
    CurrentPlayState() = Playing;
    ForEachActiveBehaviour([](Monobehaviour* behaviour) { behaviour->CallStartFn(); });
    for (Component* const component : GetFactory()->GetLateStartList())
    {
        Monobehaviour* const behaviour = dynamic_cast<Monobehaviour*>(component);
        if (behaviour != nullptr)
        {
            behaviour->LateStart();
        }
    }
    PhysicsSystem& physics = PhysicsSystem::GetInstance();
    physics.CollisionDetection(dt);
    physics.DebugDraw();
}

void StepStarting(Application& application, float dt)
{
    PhysicsSystem::GetInstance().setUpdateBehaviours(true);
    GetFactory()->ClearLogMessages();
    if (application.editor.editorOn || !graphics::GetInstance().assetsLoading)
    {
        StartPlay(dt);
        return;
    }
    StepSplash(application, dt);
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

// A menu button that resumed the game leaves its menu to be removed here.
void RemoveResumedMenu(PauseMenuSystem& pauseMenu)
{
    if (!pauseMenu.IsGamePaused() && pauseMenu.pauseMenu != nullptr)
    {
        pauseMenu.UnpauseGame();
        pauseMenu.pauseMenu->Destroy();
    }
}

// "esc" this frame, else "start" going down on the first pad. The pad reports
// a press to its first query only, so it is asked once per frame and both
// checks share the answer: a second query would always see the press taken.
bool MenuKeyDown(const Application& application)
{
    InputManager& input = InputManager::GetInstance();
    if (input.GetKeyDown("esc"))
    {
        return true;
    }
    return application.controllerPort != 0 && input.GetController(application.controllerPort).IsPressedDown("start");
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

void OpenMenu(Application& application, PauseMenuSystem& pauseMenu, bool menuKeyDown, bool closedThisFrame)
{
    bool& activationChanged = application.windowManager.focusLost;
    if (!menuKeyDown && !activationChanged)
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
    activationChanged = false;
}

void StepPlaying(Application& application)
{
    PauseMenuSystem& pauseMenu = *application.pauseMenuSystem;
    RemoveResumedMenu(pauseMenu);
    application.controllerPort = InputManager::GetInstance().GetFirstControllerPort();
    const bool menuKeyDown = MenuKeyDown(application);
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
    OpenMenu(application, pauseMenu, menuKeyDown, closedThisFrame);
}

void StepPaused(const Application& application, float dt)
{
    // Left alone, the messages would pile up for as long as the editor pauses.
    GetFactory()->ClearLogMessages();
    PhysicsSystem::GetInstance().setUpdateBehaviours(false);
    DetectWithoutBehaviours(application, dt);
}

} // namespace

PlayState& CurrentPlayState()
{
    static PlayState state = Stopped;
    return state;
}

void StepPlayState(Application& application)
{
    const float dt = ZTime::GetInstance().deltaTime;
    switch (CurrentPlayState())
    {
    case Stopped:
        StepStopped(application, dt);
        break;
    case Starting:
        StepStarting(application, dt);
        break;
    case Playing:
        StepPlaying(application);
        break;
    case Paused:
        StepPaused(application, dt);
        break;
    }
}

void ResetPlayState()
{
    CurrentPlayState() = Stopped;
    splash = SplashSequence();
}

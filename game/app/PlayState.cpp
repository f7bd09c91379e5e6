/*
 * Runs the part of a frame that depends on the play state. StepPlayState reads the state once and
 * calls one step. In the game build the Starting step plays the splash while assets load, then
 * StartPlay moves to Playing. The splash's progress is split between the file's own flags and the
 * application's splashObject and splashTimer. Outside play, collision detection runs for the
 * editor alone, with behaviour calls switched off.
 */
#include "app/PlayState.h"

#include "app/Application.h"
#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "physics/PhysicsSystem.h"
#include "platform/SoundManager.h"
#include "runtime/ComponentOf.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/PlayStep.h"
#include "runtime/ZTime.h"

namespace
{

// Kept from frame to frame by the Starting step of the game build.
struct SplashSequence
{
    // Keeps BeginSplash from instantiating the prefabs again on the next frame.
    bool    started = false;
    // False during the first fade, true during the second; FadeSplash picks its branch by it.
    bool    animating = false;
    // Ends the sequence: once set, StepSplash leaves the sprite alone.
    bool    loadingShown = false;
};

SplashSequence splash;

const float splashWait = 3.0f;
// Both fade steps are taken once per call and not scaled by dt. From an alpha of 1, the first fade
// lasts about 200 frames and the second about 100.
const float firstFadeStep = 0.005f;
const float secondFadeStep = 0.01f;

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
    // The switch stays off until StepStarting turns it on again, so a play session has to pass
    // through Starting.
    physics.setUpdateBehaviours(false);
    physics.CollisionDetection(dt);
    physics.DebugDraw();
}

void StepStopped(const Application& application, float dt)
{
    GetFactory()->GetPlayState() = 0;
    ResetStartedFlags();
    CoroutineSystem::GetInstance().ClearCoroutines();
    GetFactory()->ClearLogMessages();
    DetectWithoutBehaviours(application, dt);
}

// A crash recovery destroys every live object, the splash among them, while
// the application still names it.
bool IsLiveObject(const GameObject* object)
{
    // Compares addresses and never dereferences the object, because the pointer may name one that
    // is already destroyed.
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

void BeginSplash(Application& application)
{
    SpriteComponent* const white = ComponentOf<SpriteComponent>(GetFactory()->InstantiatePrefab("White"));
    // The splash's backdrop is opaque from the start; the prefab fades in
    // only once play has begun.
    if (white != nullptr)
    {
        white->sortOrder = 1;
        white->color.w = 1.0f;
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
            // The sprite has faded out, so its picture can be swapped unseen. Alpha goes back to 1
            // to show the new animation and give the second fade its full range.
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
    // This check has to come before ComponentOf, which is handed the pointer.
    if (application.splashObject != nullptr && !IsLiveObject(application.splashObject))
    {
        application.splashObject = nullptr;
    }
    if (application.splashObject == nullptr || splash.loadingShown)
    {
        return;
    }
    application.splashTimer += dt;
    SpriteComponent* const sprite = ComponentOf<SpriteComponent>(application.splashObject);
    if (sprite == nullptr || application.splashTimer <= splashWait)
    {
        return;
    }
    // FadeSplash sets animating once, at the end of the first fade. Comparing before and after
    // catches that frame and restarts the timer, so the second fade also waits until more than
    // splashWait has built up.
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
        // Carries out the removal now, so the loading screen is not still pending when play
        // starts.
        GetFactory()->FlushPendingChanges();
    }
    // Set before the walk, so that code called from it that reads the state finds Playing.
    CurrentPlayState() = Playing;
    StartOfPlayWalk();
    PhysicsSystem& physics = PhysicsSystem::GetInstance();
    physics.CollisionDetection(dt);
    physics.DebugDraw();
}

void StepStarting(Application& application, float dt)
{
    PhysicsSystem::GetInstance().setUpdateBehaviours(true);
    GetFactory()->ClearLogMessages();
    // The editor does not wait for assets. In the game build, the end of loading starts play even
    // if the splash is only halfway.
    if (application.editor.editorOn || !graphics::GetInstance().assetsLoading)
    {
        StartPlay(dt);
        return;
    }
    StepSplash(application, dt);
}

// The behaviours' frame and the pause menu are the engine's, shared with the
// gameplay tests.
void StepPlaying(Application& application)
{
    ::StepPlaying(application.controllerPort, application.windowManager.focusLost);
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
    // Made on the first call, so the state is ready even for a caller that runs during static
    // initialisation.
    static PlayState state = Stopped;
    return state;
}

void StepPlayState(Application& application)
{
    const float dt = ZTime::GetInstance().deltaTime;
    // A state written during a step takes effect at the next call: the call in which StartPlay
    // sets Playing does not also run StepPlaying.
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

/*
 * Switches the program between editing and playing, and draws the console through ImGui. Play
 * backs up the scene and hands the renderer to a scene camera; Stop and RecoverFromException bring
 * the backup back, silence the sound and return to the editor camera. The flags playBackupTaken
 * and editorCameraActive record what is still to be undone, so undoing twice does nothing more.
 * The play state is held twice, as the factory's number and as the PlayState value, and both are
 * set together. Update draws nothing until CreateImGuiGLObjects has succeeded.
 */
#include "editor/Editor.h"

#include "app/PlayState.h"
#include "factory/graphics/Graphics.h"
#include "physics/Collider.h"
#include "platform/SoundManager.h"
#include "runtime/Factory.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/PauseMenuSystem.h"
#include "runtime/ZTime.h"

#include <GL/glew.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <filesystem>
#include <iostream>
#include <system_error>

namespace
{

const char* const COLLIDER_CLASSES[] = { "MeshCollider", "BoxCollider", "SphereCollider", "Collider" };

} // namespace

Editor::Editor(bool editorOn_)
    : editorOn(editorOn_)
{
    if (editorOn)
    {
        GetFactory()->RegisterCoreComponents();
    }
}

Editor::~Editor()
{
    // The context belongs to the input manager, which outlives the editor.
    if (rendererReady)
    {
        ImGui_ImplOpenGL3_Shutdown();
    }
}

void Editor::CreateImGuiGLObjects()
{
    // Can be called repeatedly: it does nothing once ready, and without a context it returns so
    // that a later call can try again.
    if (rendererReady || graphics::GetInstance().contexts.empty())
    {
        return;
    }
    GLint major = 0;
    GLint minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    // OpenGL 4.5 and 5.0 count as modern, while 4.4 and 3.3 get the older shader version.
    const bool modern = major > 4 || (major == 4 && minor >= 5);
    rendererReady = ImGui_ImplOpenGL3_Init(modern ? "#version 450" : "#version 130");
    if (rendererReady)
    {
        ImGui_ImplOpenGL3_CreateDeviceObjects();
    }
}

void Editor::ScanAssets()
{
    assetFiles.clear();
    std::error_code error;
    // With an error code, a missing assets folder gives an empty list instead of an exception. The
    // path is relative to the working directory.
    std::filesystem::recursive_directory_iterator entry("assets", error);
    for (; !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
    {
        if (entry->is_regular_file(error))
        {
            assetFiles.push_back(entry->path().generic_string());
        }
    }
}

void Editor::Update()
{
    if (!editorOn || !rendererReady)
    {
        return;
    }
    const graphics& renderer = graphics::GetInstance();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(renderer.width > 0 ? renderer.width : 1),
                            static_cast<float>(renderer.height > 0 ? renderer.height : 1));
    const float dt = ZTime::GetInstance().deltaTime;
    // ImGui needs a positive time step, so a frame in which no time passed counts as a sixtieth of
    // a second.
    io.DeltaTime = dt > 0.0f ? dt : 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    console.Draw("Console");
    ImGui::Render();
    RenderImGuiDrawData(ImGui::GetDrawData());
}

void Editor::RecoverFromException()
{
    PlayState& state = CurrentPlayState();
    if (state == Stopped)
    {
        return;
    }
    Interface::FactoryInterface* const factory = GetFactory();
    factory->GetPlayState() = 0;
    console.Clear();
    state = Stopped;
    // Read before RestorePlayBackup, which clears the flag.
    const bool restored = playBackupTaken;
    RestorePlayBackup();
    SoundManager::GetInstance().StopAllAudio();
    selectedObject = nullptr;
    ReturnToEditorCamera();
    // Saved after the restore, so the file gets the backed-up scene if there was one and otherwise
    // the objects that were live at the failure.
    factory->SaveScene("_BackUpScene", false);
    if (!restored && !editorOn)
    {
        // The game build took no backup at Play: keep what was live, then
        // start the level over.
        factory->ChangeScene(factory->GetCurrentSceneName());
    }
}

void Editor::Play()
{
    Interface::FactoryInterface* const factory = GetFactory();
    factory->GetPlayState() = 1;
    PlayState& state = CurrentPlayState();
    if (state == Stopped)
    {
        // Noted before play can change scenes; Stop sets this name again.
        sceneNameAtPlay = factory->GetCurrentSceneName();
        state = Starting;
        factory->BackupScene();
        factory->ReassignDeletedPtrs();
        playBackupTaken = true;
        const std::vector<GameObject*> cameras = factory->FindGameObjectsWithComponent("CameraComponent");
        if (!cameras.empty())
        {
            graphics& renderer = graphics::GetInstance();
            if (editorCameraActive)
            {
                // Copied before SwitchCam gives the renderer another camera. In a scene without a
                // camera this step is skipped and the editor camera stays active.
                savedEditorCamera = renderer.camera;
                editorCameraActive = false;
            }
            renderer.SwitchCam(cameras.front());
        }
    }
    else if (state == Paused)
    {
        // Resuming takes no new backup, so a later Stop still returns to the scene as it was when
        // play began.
        state = Playing;
    }
    std::cout << "start" << std::endl;
}

void Editor::Pause()
{
    GetFactory()->GetPlayState() = 2;
    CurrentPlayState() = Paused;
}

void Editor::Stop()
{
    PlayState& state = CurrentPlayState();
    if (state == Stopped)
    {
        return;
    }
    GetFactory()->GetPlayState() = 0;
    PauseMenuSystem& pauseMenu = PauseMenuSystem::GetInstance();
    pauseMenu.UnpauseGame();
    pauseMenu.Reset();
    state = Stopped;
    std::cout << "stop" << std::endl;
    // Kept in a local because RestorePlayBackup clears the flag, and the scene name below must be
    // reset only if Play recorded one.
    const bool playedFromStopped = playBackupTaken;
    RestorePlayBackup();
    SoundManager::GetInstance().StopAllAudio();
    selectedObject = nullptr;
    ReturnToEditorCamera();
    // A scene change during play must not outlive it.
    if (playedFromStopped)
    {
        Interface::Factory::GetInstance()->SetCurrentSceneName(sceneNameAtPlay);
    }
}

void Editor::RestoreEditorCamera()
{
    Camera& camera = graphics::GetInstance().camera;
    camera.Position = savedEditorCamera.Position;
    camera.Front = savedEditorCamera.Front;
    camera.Up = savedEditorCamera.Up;
    camera.nearPlane = savedEditorCamera.nearPlane;
    camera.farPlane = savedEditorCamera.farPlane;
    editorCameraActive = true;
}

void Editor::ReturnToEditorCamera()
{
    // If Play never switched cameras, savedEditorCamera may be out of date, and restoring it would
    // move the view.
    if (editorCameraActive)
    {
        return;
    }
    graphics::GetInstance().followSceneCamera = false;
    sceneCamera = nullptr;
    RestoreEditorCamera();
}

void Editor::RestorePlayBackup()
{
    if (!playBackupTaken)
    {
        return;
    }
    playBackupTaken = false;
    Interface::FactoryInterface* const factory = GetFactory();
    // The order matters: the objects from play are destroyed while the live maps still hold them,
    // then the swap makes the backup live. Colliders come last, because that walk goes through the
    // live map and must meet the restored objects.
    factory->DestroyAllGameObjects(factory->GetGameObjectMap(), factory->GetComponentMap());
    factory->ClearDeletedPtrs();
    factory->SwapLiveAndBackup();
    ReturnCollidersToPhysics();
}

void Editor::ReturnCollidersToPhysics()
{
    for (GameObjectMap::value_type& group : GetFactory()->GetGameObjectMap())
    {
        for (GameObjectGroup::value_type& entry : group.second)
        {
            GameObject* const object = entry.second;
            if (object == nullptr)
            {
                continue;
            }
            for (const char* const className : COLLIDER_CLASSES)
            {
                // A class the object lacks gives null here, and the loop goes on to the next name.
                Collider* const collider = dynamic_cast<Collider*>(object->GetComponent(className));
                if (collider != nullptr)
                {
                    collider->AddToPhysics();
                }
            }
            Component* const text = object->GetComponent("TextComponent");
            if (text != nullptr)
            {
                text->Init();
            }
        }
    }
}

void DrawGroundGrid()
{
    // The renderer has no debug-line queue yet.
}

// The draw data must come from ImGui::Render in the same frame, since the next NewFrame
// invalidates it.
void RenderImGuiDrawData(ImDrawData* drawData)
{
    ImGui_ImplOpenGL3_RenderDrawData(drawData);
}

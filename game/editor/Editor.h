#pragma once

#include "editor/DebugConsole.h"
#include "factory/graphics/Camera.h"
#include "platform/PlatformTypes.h"

#include <string>
#include <vector>

struct ImDrawData;
struct ImGuiStyle;
class GameObject;

// The in-game editor. Always built; it acts only while editorOn is set.
class Editor
{
public:
    explicit                    Editor(bool editorOn);
    // Frees the editor's Dear ImGui renderer objects.
                                ~Editor();

    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    // The renderer of the Dear ImGui draw data, on the current context.
    void                        CreateImGuiGLObjects();
    // Rebuilds the asset list from the "assets" folder tree.
    void                        ScanAssets();
    // One Dear ImGui frame with the editor's windows; editor on only.
    void                        Update();
    // After a crash during play: back to Stopped with a scene to go on with.
    void                        RecoverFromException();
    // The Play, Pause and Stop buttons. Play from stopped saves the scene,
    // which Stop brings back.
    void                        Play();
    void                        Pause();
    void                        Stop();
    // Puts the saved editor camera's position, direction and near and far
    // distances back into the renderer; the editor camera is active again.
    void                        RestoreEditorCamera();

    bool                        editorOn = false;
    // Five per full frame: input, window messages, sound, play and physics,
    // rendering.
    std::vector<float>          frameTimes;
    float                       cameraSpeed = 10.0f;
    float                       snapSpeed = 50.0f;
    HWND                        window = nullptr;
    ImGuiStyle*                 style = nullptr;
    float                       gizmoView[16] = {};
    float                       gizmoProjection[16] = {};
    float                       gizmoMatrix[16] = {};
    DebugConsole                console;
    std::vector<std::string>    assetFiles;
    GameObject*                 selectedObject = nullptr;
    std::string                 sceneNameAtPlay;
    // The camera object the renderer follows at the editor's request.
    GameObject*                 sceneCamera = nullptr;
    // The editor's own camera while a scene camera is shown.
    Camera                      savedEditorCamera;
    bool                        editorCameraActive = true;

private:
    // The played scene goes and the one saved at Play comes back. Without a
    // saved scene (Pause pressed while stopped, or the game build, which
    // never saves one) the live scene stays.
    void                        RestorePlayBackup();
    // Colliders and texts of the restored scene rejoin physics and the text
    // pass.
    static void                 ReturnCollidersToPhysics();
    // After play: the renderer stops following the scene camera and shows
    // the editor's again, when Play had switched away from it.
    void                        ReturnToEditorCamera();

    bool                        rendererReady = false;
    bool                        playBackupTaken = false;
};

// Queues the ground grid as debug lines of the current frame.
void    DrawGroundGrid();
void    RenderImGuiDrawData(ImDrawData* drawData);

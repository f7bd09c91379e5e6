#pragma once

#include "factory/scenefbx/SceneFBX.h"
#include "platform/PlatformTypes.h"

#include <map>
#include <string>
#include <vector>

class thread_pool;

// The renderer. So far it keeps the size of the window it draws into, its
// flags and the tables that components look names up in.
class graphics
{
public:
    static graphics&    GetInstance();

    graphics(const graphics&) = delete;
    graphics& operator=(const graphics&) = delete;

    // The pixel format is chosen with the window, before any context exists.
    void                Init();
    // Makes window's OpenGL context current and loads the OpenGL functions;
    // a failed function load ends the program with exit code 1. False when no
    // context could be made. The pool gets the background model loads.
    bool                SetUp(HWND window, thread_pool* pool);
    // One frame's drawing into the back buffer.
    void                Render(float dt);
    // Presents the back buffer.
    void                Draw();
    // Frees the render targets; the context lives as long as its window.
    void                CleanUp();

    // A new window size; the render size stays.
    void                Resize(int width, int height);
    // The first texture index, in index order, whose file name is name; index
    // is left as it is when there is none.
    bool                FindTextureIndex(const std::string& name, int& index) const;
    // The first CameraComponent of the live store becomes the render camera;
    // none leaves the camera as it is.
    void                SwitchCam();
    // Model id becomes the prefab named by its sceneNames entry: an object
    // per node, with mesh and material components where the node places a
    // mesh. The objects are gone again afterwards. An id with no model or no
    // name imports nothing.
    void                TestImportScene(const unsigned& id);

    int                 width = 0;
    int                 height = 0;
    // The game is paused: the frame mirrors the pause menu's state here.
    bool                paused = false;
    // Texts are drawn only while set; the pause menu hides them.
    bool                textEnabled = false;
    bool                editorOn = false;
    // Background model loading still runs; the game build waits behind its
    // splash until it ends.
    bool                assetsLoading = true;
    // Plays the scene's ordered tween sequence; set after a scene change.
    bool                playTweens = false;
    // Id of the scene camera the renderer draws from, -1 for its own. An id,
    // not a pointer: the camera goes with its scene.
    int                 sceneCameraID = -1;
    HWND                window = nullptr;
    HGLRC               context = nullptr;
    thread_pool*        threadPool = nullptr;
    // Frames rendered and frames presented since start-up.
    unsigned            renderCount = 0;
    unsigned            presentCount = 0;
    // Texture index to the DDS file's name.
    std::map<int, std::string> textureNames;
    // Loaded models by id, and their names: file names up to the first ".".
    std::map<unsigned, SceneFBX> scenes;
    std::map<unsigned, std::string> sceneNames;
    // Ids of erased models, taken again from the back.
    std::vector<unsigned> freeSceneIds;
    // Models waiting for the background read and upload; they point into
    // scenes, so nothing erases or overwrites their entries meanwhile.
    std::vector<SceneFBX*> pendingScenes;

    // Post-processing settings; scene files carry them under these names.
    bool                RenderSkybox = true;
    bool                LensFlare = true;
    float               LensAlpha = 1.0f;
    int                 uGhosts = 3;
    float               uGhostDispersal = 1.0f;
    float               uHaloWidth = 0.5f;
    float               uDistortion = 0.0f;
    float               GlowThreshold = 1.0f;
    float               R_fxaaSpanMax = 8.0f;
    float               R_fxaaReduceMin = 1.0f / 128.0f;
    float               R_fxaaReduceMul = 1.0f / 8.0f;

private:
                        graphics() = default;
};

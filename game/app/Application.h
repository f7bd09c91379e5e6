#pragma once

#include "editor/Editor.h"
#include "runtime/Messenger.h"
#include "runtime/ThreadPool.h"
#include "platform/WindowManager.h"

#include <sstream>
#include <streambuf>
#include <string>

class GameObject;
class PauseMenuSystem;

// The program: starts the engine when built, runs one frame per Update and
// shuts the engine down when destroyed.
class Application
{
public:
    // Reads the "config.cfg" of the project folder "Sandtable".
                        Application();
    // Reads the "config.cfg" of the given project folder (ending in '/').
    explicit            Application(const std::string& projectFolder);
                        ~Application();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    void                Update();
    // Why start-up made no window or no GL context for it; empty when it
    // did, and then the program runs.
    const std::string&  StartFault() const;
    // The crash guard's handler: the factory's log into the console, the
    // editor's recovery, then the quit check the frame's tail would have made.
    void                RecoverFromCrash();

    bool                running = true;
    std::string         capturedText;
    std::streambuf*     savedCoutBuffer = nullptr;
    thread_pool         threadPool;
    Messenger           messenger;
    WindowManager       windowManager;
    Editor              editor;
    PauseMenuSystem*    pauseMenuSystem = nullptr;
    GameObject*         splashObject = nullptr;
    float               splashTimer = 0.0f;
    int                 controllerPort = 0;

    // Kept from frame to frame.
    bool                mouseLookActive = false;
    float               lastMouseX = 0.0f;
    float               lastMouseY = 0.0f;
    bool                audioStopped = false;

private:
    void                StartUp();
    void                SetUpImGui();
    void                FindController();

    void                BeginCapture();
    void                EndCapture();
    // The frame's body, which a pending message skips.
    void                FullFrame(float dt);
    void                SampleFrameTime();
    void                ClearTransformFlags();
    void                FrameTail(float dt, bool inputUpdated);
    // A quit request, a closed window or Ctrl+C stops the loop after this
    // frame.
    void                StopOnQuitRequest();
    void                HandleCameraKeys(float dt);

    // Standard output of the frame under way. A member, so that a frame the
    // crash guard abandons leaves no stream behind.
    std::ostringstream  frameStream;
    bool                mousePositionTaken = false;
    std::string         startFault;
};

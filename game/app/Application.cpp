/*
 * Brings up the window, renderer, physics, sound and editor, then advances them one frame per
 * Update. A frame catches std::cout in frameStream, takes the time step, does the full work unless
 * the messenger holds a message, runs a tail either way, and passes the caught text on. The same
 * code serves the editor and the game build, with editor.editorOn choosing between them. A failed
 * start or a quit request clears running; a frame that is abandoned midway goes through
 * RecoverFromCrash instead of its tail.
 */
#include "app/Application.h"

#include "app/PlayState.h"
#include "factory/graphics/Graphics.h"
#include "physics/PhysicsSystem.h"
#include "platform/Gamepad.h"
#include "platform/InputManager.h"
#include "platform/Interrupts.h"
#include "platform/SoundManager.h"
#include "platform/SystemWindow.h"
#include "runtime/FactoryInterface.h"
#include "runtime/LevelManager.h"
#include "runtime/PauseMenuSystem.h"
#include "runtime/PlayStep.h"
#include "runtime/ZTime.h"

#include <imgui.h>

#include <iostream>

namespace
{

struct KeyMapping
{
    ImGuiKey_   key;
    int         code;
};

// Windows virtual-key codes, the codes the input manager speaks.
const KeyMapping IMGUI_KEY_MAP[] =
{
    { ImGuiKey_Tab, 9 },        { ImGuiKey_LeftArrow, 37 }, { ImGuiKey_RightArrow, 39 },
    { ImGuiKey_UpArrow, 38 },   { ImGuiKey_DownArrow, 40 }, { ImGuiKey_PageUp, 33 },
    { ImGuiKey_PageDown, 34 },  { ImGuiKey_Home, 36 },      { ImGuiKey_End, 35 },
    { ImGuiKey_Delete, 46 },    { ImGuiKey_Backspace, 8 },  { ImGuiKey_Space, 32 },
    { ImGuiKey_Enter, 13 },     { ImGuiKey_Escape, 27 },    { ImGuiKey_A, 65 },
    { ImGuiKey_C, 67 },         { ImGuiKey_V, 86 },         { ImGuiKey_X, 88 },
};

} // namespace

Application::Application()
    : windowManager(&messenger)
    , editor(windowManager.getEditorOn())
{
    StartUp();
}

Application::Application(const std::string& projectFolder)
    : windowManager(&messenger, projectFolder)
    , editor(windowManager.getEditorOn())
{
    StartUp();
}

Application::~Application()
{
    graphics::GetInstance().CleanUp();
    // The renderer is reached through GetInstance and is not owned here, so the flag StartUp
    // raised is lowered again.
    graphics::GetInstance().deferTargets = false;
}

void Application::StartUp()
{
    pauseMenuSystem = &PauseMenuSystem::GetInstance();
    // Taken once, before any capture. BeginCapture does not save the buffer again, so even after
    // an abandoned frame EndCapture puts back the real one and not frameStream's.
    savedCoutBuffer = std::cout.rdbuf();
    InputManager& input = InputManager::GetInstance();
    windowManager.Initialize();
    windowManager.ToggleConsole();

    graphics& renderer = graphics::GetInstance();
    PhysicsSystem& physics = PhysicsSystem::GetInstance();
    SoundManager& sound = SoundManager::GetInstance();
    LevelManager& levelManager = LevelManager::GetInstance();
    physics.SetInputAndSoundMgr(&input, &sound);
    renderer.Init();
    renderer.editorOn = editor.editorOn;
    // The window takes its final mode and loading its render size before
    // the first frame that draws the scene: the targets are made there.
    renderer.deferTargets = true;

    for (const HWND window : windowManager.windows)
    {
        if (!renderer.SetUp(window, &threadPool))
        {
            // The editor's and the overlay's GL objects need the context.
            startFault = "the window has no OpenGL 4.5 core context";
            // The constructor still completes after this return, with the grid, the render size
            // and the controller left undone. The caller learns of it from running and StartFault.
            running = false;
            return;
        }
        editor.window = window;
        SetUpImGui();
        editor.CreateImGuiGLObjects();
        editor.style = &ImGui::GetStyle();
        for (int i = 0; i < 16; ++i)
        {
            // Indices 0, 5, 10 and 15 are the diagonal of a 4x4 matrix, so all three start as the
            // identity.
            editor.gizmoMatrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
            editor.gizmoView[i] = editor.gizmoMatrix[i];
            editor.gizmoProjection[i] = editor.gizmoMatrix[i];
        }
        levelManager.Init(&input, window);
    }

    if (editor.editorOn)
    {
        DrawGroundGrid();
        editor.ScanAssets();
    }
    else
    {
        platform::ShowCursor(false);
    }

    int width = 0;
    int height = 0;
    if (!windowManager.windows.empty())
    {
        platform::GetWindowSize(windowManager.windows.front(), &width, &height);
    }
    renderer.Resize(width, height);

    if (!editor.editorOn)
    {
        windowManager.ToggleFullScreen();
    }
    FindController();
}

const std::string& Application::StartFault() const
{
    // A fault of the window manager comes first, as it precedes the renderer's set-up. An empty
    // string means that neither has one.
    return windowManager.StartFault().empty() ? startFault : windowManager.StartFault();
}

void Application::SetUpImGui()
{
    // GetIO and GetStyle work on the current context, so it has to be set before anything below.
    ImGui::SetCurrentContext(InputManager::GetInstance().GetImGuiContext());
    ImGuiIO& io = ImGui::GetIO();
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    io.BackendFlags |= ImGuiBackendFlags_HasMouseCursors | ImGuiBackendFlags_HasSetMousePos;
    io.ConfigWindowsResizeFromEdges = true;
    ImGui::GetStyle().WindowRounding = 0.0f;
    ImGui::StyleColorsDark();
    for (const KeyMapping& mapping : IMGUI_KEY_MAP)
    {
        // ImGui looks a key up by its own name and needs the matching index into its key state:
        // Tab, for one, is found at 9.
        io.KeyMap[mapping.key] = mapping.code;
    }
}

void Application::FindController()
{
    InputManager& input = InputManager::GetInstance();
    const std::vector<Gamepad> pads = input.GetAllController();
    for (const Gamepad& pad : pads)
    {
        if (pad.connected)
        {
            // The loop does not stop at the first match, so the last connected pad wins: with
            // ports 1 and 3 connected, 3 is kept. Port 0 stands for no pad.
            controllerPort = pad.GetPort();
        }
    }
    if (controllerPort != 0)
    {
        input.GetController(controllerPort).SetRumble(0.0f, 0.0f);
    }
}

void Application::Update()
{
    BeginCapture();
    ZTime& clock = ZTime::GetInstance();
    clock.CalculateDeltaTime();
    const float dt = clock.deltaTime;
    // The time step is taken before this test, so a skipped frame has one too and can pass it to
    // its tail.
    const bool fullFrame = !messenger.TakeMessage();
    if (fullFrame)
    {
        FullFrame(dt);
    }
    FrameTail(dt, fullFrame);
    EndCapture();
}

void Application::RecoverFromCrash()
{
    for (const std::string& message : GetFactory()->GetLogMessages())
    {
        editor.console.AddLog("%s", message.c_str());
    }
    editor.RecoverFromException();
    // The abandoned frame never reached its tail, and a frame that crashes
    // every time would never end the program.
    StopOnQuitRequest();
}

void Application::BeginCapture()
{
    // What an abandoned frame wrote is dropped with it.
    frameStream.str("");
    frameStream.clear();
    std::cout.rdbuf(frameStream.rdbuf());
}

// The editor shows the frame's text in its console; the game build has none
// on screen and passes the text on to standard output.
void Application::EndCapture()
{
    capturedText = frameStream.str();
    if (!capturedText.empty() && editor.editorOn)
    {
        // Passed as an argument and not as the format, since the text may hold percent signs.
        editor.console.AddLog("%s", capturedText.c_str());
    }
    // Has to come before the print below, which would otherwise write the text back into
    // frameStream, where it is then erased.
    std::cout.rdbuf(savedCoutBuffer);
    if (!editor.editorOn)
    {
        std::cout << capturedText;
    }
    capturedText.clear();
    std::cout.flush();
    frameStream.str("");
}

void Application::FullFrame(float dt)
{
    InputManager& input = InputManager::GetInstance();
    graphics& renderer = graphics::GetInstance();
    SoundManager& sound = SoundManager::GetInstance();
    ZTime& clock = ZTime::GetInstance();
    const bool editorOn = editor.editorOn;
    if (editorOn)
    {
        editor.frameTimes.clear();
        clock.TimerStart();
    }

    input.CheckControllerConnections();
    input.Update();
    SampleFrameTime();
    windowManager.Update();
    SampleFrameTime();
    sound.Update();
    SampleFrameTime();

    // Held by reference, so a change made during StepPlayState is seen by the tests further down.
    PlayState& state = CurrentPlayState();
    // The game build has no Play button, so it starts play by itself whenever it finds the state
    // stopped.
    if (!editorOn && state == Stopped)
    {
        state = Starting;
        // As the editor's Play does: while the factory plays, a scene change
        // keeps the objects marked to outlive it.
        GetFactory()->GetPlayState() = 1;
        PhysicsSystem::GetInstance().setUpdateBehaviours(true);
    }
    StepPlayState(*this);
    GetFactory()->GetLateStartList().clear();
    // Read after the step: the frame that starts play steps physics too.
    if (state == Playing || state == Paused)
    {
        PhysicsSystem::GetInstance().Update(dt);
    }
    SampleFrameTime();

    renderer.Render(dt);
    if (editorOn)
    {
        // The fifth and last time of the frame, after input, window, sound, and play with physics.
        // The list is emptied at the start of each full frame, so it holds one frame's times.
        editor.frameTimes.push_back(clock.TimerEnd());
        editor.Update();
        renderer.stepAllTweens = true;
        if (windowManager.droppedFiles)
        {
            editor.ScanAssets();
        }
    }
    else if (state == Playing)
    {
        // The flag limits this to the first playing frame; stopping on every frame would cut off
        // whatever the level plays later.
        if (!audioStopped)
        {
            sound.StopAllAudio();
            audioStopped = true;
        }
        LevelManager::GetInstance().Update();
    }

    ClearTransformFlags();
    renderer.Draw();
}

void Application::SampleFrameTime()
{
    if (editor.editorOn)
    {
        ZTime& clock = ZTime::GetInstance();
        // Each sample covers the stretch since the previous one, because the timer restarts right
        // after it is read.
        editor.frameTimes.push_back(clock.TimerEnd());
        clock.TimerStart();
    }
}

// The leading :: selects the free function of the same name; without it the method would call
// itself without end.
void Application::ClearTransformFlags()
{
    ::ClearTransformFlags();
}

void Application::FrameTail(float dt, bool inputUpdated)
{
    // A skipped frame did not update the input: its keys are the last full
    // frame's, and acting on them again would undo what they did there (the
    // resize that F11 causes skips the next frame).
    if (inputUpdated)
    {
        InputManager& input = InputManager::GetInstance();
        if (input.GetKey("alt") && input.GetKeyDown("f9"))
        {
            // Gives the player back the cursor that StartUp hides in the game build.
            platform::ShowCursor(true);
        }
        HandleCameraKeys(dt);
    }
    // From here on the tail also serves skipped frames, so a quit request or a pending change does
    // not wait for the next full one.
    graphics::GetInstance().paused = pauseMenuSystem->IsGamePaused();
    StopOnQuitRequest();
    GetFactory()->FlushPendingChanges();
    windowManager.droppedFiles = false;
}

// A closed window and Ctrl+C end the program too, through main's own return.
void Application::StopOnQuitRequest()
{
    if (pauseMenuSystem->quitRequested || windowManager.closeRequested || platform::InterruptArrived())
    {
        running = false;
    }
}

void Application::HandleCameraKeys(float dt)
{
    // The context is tested first because the ImGui calls below need one.
    if (!editor.editorOn || ImGui::GetCurrentContext() == nullptr)
    {
        return;
    }
    if (ImGui::IsAnyItemActive() || ImGui::GetIO().WantCaptureMouse)
    {
        return;
    }
    InputManager& input = InputManager::GetInstance();
    if (input.GetKeyDown("f11"))
    {
        windowManager.ToggleFullScreen();
    }
    Camera& camera = graphics::GetInstance().camera;
    const MathLib::ZVector2 mouse = input.GetMousePosition();
    if (!mousePositionTaken)
    {
        // Seeds the last position on the first call, so the first movement is not measured from a
        // position the mouse never had.
        lastMouseX = mouse.x;
        lastMouseY = mouse.y;
        mousePositionTaken = true;
    }
    if (input.GetMouseButtonDown("right"))
    {
        SoundManager::GetInstance().PlayAudio("rotate", false, 0.0f);
        mouseLookActive = true;
        // The mouse moves freely while look is off. Had it gone from x 100 to 400 since then, the
        // view would jump by 300 without this.
        lastMouseX = mouse.x;
        lastMouseY = mouse.y;
    }
    if (mouseLookActive)
    {
        // Window y grows downwards, pitch upwards.
        camera.ProcessMouseMovement(mouse.x - lastMouseX, -(mouse.y - lastMouseY), true);
        lastMouseX = mouse.x;
        lastMouseY = mouse.y;
        // Tested after the movement is applied, so the motion of the releasing frame still counts.
        if (input.GetMouseButtonUp("right"))
        {
            mouseLookActive = false;
        }
    }
    if (input.GetKey("ctrl") && input.GetKeyDown("0"))
    {
        camera.Position = MathLib::ZVector3(5.0f, 5.0f, 5.0f);
    }
    if (input.GetKey("ctrl") && input.GetKeyDown("9"))
    {
        camera.Position = MathLib::ZVector3(15.0f, 15.0f, 15.0f);
    }
    // Scaled by the frame time to keep the speed independent of the frame rate: at speed 10, a
    // frame of 0.02 gives a step of 0.2.
    const float step = dt * editor.cameraSpeed;
    const float scroll = input.GetMouseScroll();
    // Only the sign of the scroll counts, so a fast spin moves the camera no further in a frame
    // than a single notch.
    if (scroll > 0.0f)
    {
        camera.ProcessKeyboard(FORWARD, step);
    }
    else if (scroll < 0.0f)
    {
        camera.ProcessKeyboard(BACKWARD, step);
    }
    struct HeldKey
    {
        const char*     name;
        Camera_Movement direction;
    };
    static const HeldKey cMoveKeys[] = { { "w", FORWARD }, { "s", BACKWARD }, { "a", LEFT }, { "d", RIGHT } };
    for (const HeldKey& key : cMoveKeys)
    {
        // Held keys are applied one after another, so W with D moves the camera diagonally.
        if (input.GetKey(key.name))
        {
            camera.ProcessKeyboard(key.direction, step);
        }
    }
}

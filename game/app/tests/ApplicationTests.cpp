#include "app/tests/ApplicationFixture.h"

#include "app/MainLoop.h"
#include "app/PlayState.h"
#include "factory/graphics/Graphics.h"
#include "platform/InputManager.h"
#include "platform/InputSeam.h"
#include "platform/Interrupts.h"
#include "platform/SystemWindow.h"
#include "runtime/FactoryInterface.h"
#include "runtime/FramePacer.h"
#include "runtime/GameObject.h"
#include "runtime/PauseMenuSystem.h"
#include "runtime/ZTime.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <vector>

namespace
{

struct ModeCase
{
    Mode        mode;
    bool        fullScreen;
    int         cursor;
};

class ApplicationModeTest : public ApplicationTest, public ::testing::WithParamInterface<ModeCase>
{
};

int CountEntriesWith(const std::vector<std::string>& items, const std::string& text)
{
    return static_cast<int>(std::count_if(items.begin(), items.end(),
        [&text](const std::string& item) { return item.find(text) != std::string::npos; }));
}

} // namespace

void ApplicationTest::PressUntil(std::initializer_list<const char*> keys, const std::function<bool()>& done)
{
    // A window of a test beside this one taking the focus makes the input
    // forget held keys, so a chord gets a few tries.
    for (int attempt = 0; attempt < 5 && !done(); ++attempt)
    {
        InputSeam::Clear();
        application->Update();
        for (const char* const key : keys)
        {
            InputSeam::PressKey(key);
        }
        application->Update();
    }
}

TEST_P(ApplicationModeTest, OpensTheWindowInItsMode)
{
    StartApplication(GetParam().mode);
    ASSERT_EQ(application->windowManager.windows.size(), 1u);
    SDL_Window* const window = application->windowManager.windows.front();
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Orrelune");
    EXPECT_EQ(application->editor.editorOn, GetParam().mode == Mode::Editor);
    EXPECT_EQ(application->windowManager.IsFullScreen(), GetParam().fullScreen);
    EXPECT_FALSE(application->windowManager.IsConsoleShown());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), GetParam().cursor);
    EXPECT_FALSE(graphics::GetInstance().contexts.empty());
    EXPECT_EQ(application->controllerPort, 0);
    ASSERT_FALSE(application->messenger.queue.empty());
    EXPECT_EQ(application->messenger.queue.front(), "initialized");
}

// The editor's frame has the 2D pass step every tween, so tweens can be
// placed while the game is stopped; the game build plays only sequences.
TEST_P(ApplicationModeTest, OnlyTheEditorsFrameStepsEveryTween)
{
    StartApplication(GetParam().mode);
    DrainMessages();
    graphics& renderer = graphics::GetInstance();
    renderer.stepAllTweens = false;
    application->Update();
    EXPECT_EQ(renderer.stepAllTweens, GetParam().mode == Mode::Editor);
    renderer.stepAllTweens = false;
}

INSTANTIATE_TEST_SUITE_P(Modes, ApplicationModeTest, ::testing::Values(
    ModeCase{ Mode::Editor, false, SDL_ENABLE },
    ModeCase{ Mode::Game, true, SDL_DISABLE }),
    [](const ::testing::TestParamInfo<ModeCase>& info)
    {
        return std::string(info.param.mode == Mode::Editor ? "EditorOn" : "EditorOff");
    });

TEST_F(ApplicationTest, FrameWithPendingMessageSkipsItsBodyButRunsItsTail)
{
    StartApplication(Mode::Editor);
    DrainMessages();
    application->messenger.Post("resize");
    application->messenger.Post("resize");
    const graphics& renderer = graphics::GetInstance();
    const unsigned rendered = renderer.renderCount;
    const unsigned presented = renderer.presentCount;
    InputSeam::TurnWheel(1);
    GameObject* const doomed = GetFactory()->CreateGameObject("Doomed", false);
    const int doomedID = doomed->id;
    doomed->Destroy();

    application->Update();
    EXPECT_EQ(application->messenger.queue.size(), 1u);
    EXPECT_EQ(renderer.renderCount, rendered);
    EXPECT_EQ(renderer.presentCount, presented);
    // Input was not updated, so the wheel turn is still this frame's.
    EXPECT_EQ(InputManager::GetInstance().GetMouseScroll(), 1.0f);
    EXPECT_EQ(GetFactory()->GetGameObjectByID(doomedID), nullptr);

    application->Update();
    EXPECT_TRUE(application->messenger.queue.empty());
    EXPECT_EQ(renderer.renderCount, rendered);

    application->Update();
    EXPECT_EQ(renderer.renderCount, rendered + 1);
    EXPECT_EQ(renderer.presentCount, presented + 1);
    EXPECT_EQ(InputManager::GetInstance().GetMouseScroll(), 0.0f);
    EXPECT_EQ(application->editor.frameTimes.size(), 5u);
}

// The game build shows no console: what a frame writes goes on to standard
// output, once.
TEST_F(ApplicationTest, FrameTextOfTheGameBuildReachesStandardOutputOnce)
{
    StartApplication(Mode::Game);
    ProbeBehaviour& behaviour = AddProbe();
    RunUntilPlaying();
    behaviour.action = [&behaviour]()
    {
        std::cout << "probe says 50%d done";
        behaviour.action = nullptr;
    };
    application->Update();
    application->Update();
    application->Update();

    const std::string written = realCout.str();
    const size_t at = written.find("probe says 50%d done");
    EXPECT_NE(at, std::string::npos) << written;
    EXPECT_EQ(written.find("probe says", at + 1), std::string::npos) << written;
    EXPECT_EQ(CountEntriesWith(application->editor.console.items, "probe says"), 0);
    EXPECT_EQ(std::cout.rdbuf(), realCout.rdbuf());
    std::cout << "after the frame";
    EXPECT_NE(realCout.str().find("after the frame"), std::string::npos);
}

// The editor's console takes what each frame writes as one entry, and the
// real standard output sees none of it.
TEST_F(ApplicationTest, FrameTextOfTheEditorReachesTheConsoleOnce)
{
    StartApplication(Mode::Editor);
    DrainMessages();
    // Every frame warns about it.
    GameObject* const bare = GetFactory()->CreateGameObject("Bare", false);
    application->Update();
    application->Update();
    bare->Destroy();
    application->Update();

    const std::vector<std::string>& items = application->editor.console.items;
    EXPECT_EQ(CountEntriesWith(items, "\"Bare\" has no Transform"), 3);
    EXPECT_EQ(realCout.str().find("has no Transform"), std::string::npos);
    EXPECT_EQ(std::cout.rdbuf(), realCout.rdbuf());
}

TEST_F(ApplicationTest, QuitRequestEndsTheLoopAfterThatFramesTail)
{
    StartApplication(Mode::Game);
    PauseMenuSystem::GetInstance().quitRequested = true;
    GameObject* const doomed = GetFactory()->CreateGameObject("Doomed", false);
    const int doomedID = doomed->id;
    doomed->Destroy();
    const size_t pending = application->messenger.queue.size();

    EXPECT_EQ(RunMain(*application), 0);
    EXPECT_FALSE(application->running);
    // Exactly one frame ran, and its tail flushed the factory.
    EXPECT_EQ(application->messenger.queue.size(), pending - 1);
    EXPECT_EQ(GetFactory()->GetGameObjectByID(doomedID), nullptr);
}

// At a low frame rate a held key's repeats pile up by the hundred: the next
// frame takes them all, and the close queued behind them ends the loop after
// that frame.
TEST_F(ApplicationTest, ACloseQueuedBehindAHeldKeysRepeatsEndsTheLoopAfterOneFrame)
{
    StartApplication(Mode::Game);
    DrainMessages();
    ASSERT_FALSE(application->windowManager.windows.empty());
    const Uint32 window = SDL_GetWindowID(application->windowManager.windows.front());
    for (int event = 0; event < 250; ++event)
    {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.windowID = window;
        key.key.state = SDL_PRESSED;
        key.key.repeat = event > 0 ? 1 : 0;
        key.key.keysym.sym = SDLK_w;
        ASSERT_EQ(SDL_PeepEvents(&key, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
    }
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = window;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    ASSERT_EQ(SDL_PeepEvents(&close, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 1);
    InputManager& input = InputManager::GetInstance();
    const unsigned long long updates = input.UpdateCount();

    EXPECT_EQ(RunMain(*application), 0);
    EXPECT_EQ(input.UpdateCount(), updates + 1);
    EXPECT_TRUE(input.GetKey("w"));
    InputSeam::Clear();
}

// The child of the test below: the program's own start and loop, a close
// from the window manager's side, then main's return and the release of
// every static, the application among them, as the program has it.
void CloseTheWindowAndReturnFromMain(const std::string& projectFolder)
{
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    static Application application(projectFolder);
    if (application.windowManager.windows.empty())
    {
        std::exit(2);
    }
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = SDL_GetWindowID(application.windowManager.windows.front());
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PeepEvents(&close, 1, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    std::exit(RunMain(application));
}

// A close that ended the process inside the frame left standard output
// writing into the frame's stream while the statics went, and the crash
// guard jumped back into a frame that was gone: the sanitizer builds catch
// either as a failed exit.
TEST(WindowClose, ClosingTheWindowEndsTheProgramThroughMainWithCodeZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* const editorFlag : { "1", "0" })
    {
        SCOPED_TRACE(editorFlag);
        char folderTemplate[] = "/tmp/brimwick-close-XXXXXX";
        ASSERT_NE(mkdtemp(folderTemplate), nullptr);
        const std::string folder = std::string(folderTemplate) + "/";
        std::ofstream(folder + "config.cfg") << "320 240 " << editorFlag << "\n";
        EXPECT_EXIT(CloseTheWindowAndReturnFromMain(folder), ::testing::ExitedWithCode(0), "");
        std::filesystem::remove_all(folder);
    }
}

// The child of the test below: Ctrl+C in the terminal while the loop runs.
void InterruptTheLoopAndReturnFromMain(const std::string& projectFolder)
{
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    static Application application(projectFolder);
    if (application.windowManager.windows.empty())
    {
        std::exit(2);
    }
    std::thread([]() {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(getpid(), SIGINT);
    }).detach();
    std::exit(RunMain(application));
}

TEST(Interrupt, CtrlCEndsTheProgramThroughMainWithCodeZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    char folderTemplate[] = "/tmp/brimwick-sigint-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::string folder = std::string(folderTemplate) + "/";
    std::ofstream(folder + "config.cfg") << "320 240 0\n";
    EXPECT_EXIT(InterruptTheLoopAndReturnFromMain(folder), ::testing::ExitedWithCode(0), "");
    std::filesystem::remove_all(folder);
}

TEST_F(ApplicationTest, CtrlCStopsTheLoopAfterThatFramesTail)
{
    StartApplication(Mode::Game);
    DrainMessages();
    platform::CatchInterrupts();
    raise(SIGINT);
    EXPECT_TRUE(application->running);
    application->Update();
    EXPECT_FALSE(application->running);
    platform::ReleaseInterrupts();
    EXPECT_FALSE(platform::InterruptArrived());
}

// No swap interval exists under a virtual display: the pacer alone keeps a
// still menu from being drawn flat out. The fixed-step clock of the tests
// runs unpaced.
TEST_F(ApplicationTest, FramesArePacedToSixtyASecondUnlessTheClockRunsAFixedStep)
{
    StartApplication(Mode::Game);
    DrainMessages();
    ZTime::ClearFixedStep();
    FramePacer pacer;
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 60; ++frame)
    {
        RunPacedFrame(*application, pacer);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 0.9);

    ZTime::SetFixedStep(1.0f / 60.0f);
    FramePacer fixed;
    for (int frame = 0; frame < 60; ++frame)
    {
        RunPacedFrame(*application, fixed);
    }
    ZTime::ClearFixedStep();
    EXPECT_EQ(fixed.waitedSeconds, 0.0);
}

// A driver that offers no OpenGL 4.5 core context: start-up stopped at
// the window's set-up and went on into the editor's GL objects, which
// crashed on the missing context.
void StartWithoutAGL45Context(const std::string& projectFolder)
{
    setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    Application application(projectFolder);
    std::cerr << "running " << application.running << '\n';
    std::exit(RunMain(application));
}

TEST(NoGLContext, StartUpStopsWithTheReasonInsteadOfCrashing)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* const editorFlag : { "1", "0" })
    {
        SCOPED_TRACE(editorFlag);
        char folderTemplate[] = "/tmp/brimwick-nogl-XXXXXX";
        ASSERT_NE(mkdtemp(folderTemplate), nullptr);
        const std::string folder = std::string(folderTemplate) + "/";
        std::ofstream(folder + "config.cfg") << "320 240 " << editorFlag << "\n";
        EXPECT_EXIT(StartWithoutAGL45Context(folder), ::testing::ExitedWithCode(1),
                    "running 0\n(.|\n)*Orrelune cannot start: the window has no OpenGL 4.5 core context");
        std::filesystem::remove_all(folder);
    }
}

// A window the screen cannot hold is not made, and the program stops at
// once with the reason instead of running frames without a window.
TEST_F(ApplicationTest, AWindowLargerThanTheScreenStopsTheProgram)
{
    if (!platform::HasScreen())
    {
        GTEST_SKIP() << "off-screen windows have no screen to fit";
    }
    char folderTemplate[] = "/tmp/brimwick-run-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    projectFolder = std::string(folderTemplate) + "/";
    std::ofstream(projectFolder + "config.cfg") << "100000 100000 1\n";
    application = std::make_unique<Application>(projectFolder);
    EXPECT_TRUE(application->windowManager.windows.empty());
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunMain(*application), 1);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Orrelune cannot start: \"config.cfg\" asks for a 100000x100000 window, larger than the "),
              std::string::npos) << printed;
}

// Start-up sets the window size, switches to full screen and ends loading at
// another render size before the menu's first frame: one set of targets, at
// the sizes of that frame.
TEST_F(ApplicationTest, StartUpMakesTheRenderTargetsOnceAndSameSizesMakeNone)
{
    graphics& renderer = graphics::GetInstance();
    const unsigned before = renderer.frameBufferBuilds;
    StartApplication(Mode::Game);
    renderer.loadedWidth = 256;
    renderer.loadedHeight = 144;
    for (int frame = 0; frame < 100 && !renderer.frameRecord.scene; ++frame)
    {
        application->Update();
    }
    ASSERT_TRUE(renderer.frameRecord.scene);
    EXPECT_EQ(renderer.frameBufferBuilds - before, 1u);
    GLint targetWidth = 0;
    glGetTextureLevelParameteriv(renderer.colorTex, 0, GL_TEXTURE_WIDTH, &targetWidth);
    EXPECT_EQ(targetWidth, 256);
    GLint maskWidth = 0;
    glGetTextureLevelParameteriv(renderer.maskTex, 0, GL_TEXTURE_WIDTH, &maskWidth);
    EXPECT_EQ(maskWidth, renderer.width);

    renderer.Resize(renderer.width, renderer.height);
    renderer.ChangeResolution(256, 144);
    application->Update();
    EXPECT_EQ(renderer.frameBufferBuilds - before, 1u);

    renderer.ChangeResolution(128, 72);
    application->Update();
    EXPECT_EQ(renderer.frameBufferBuilds - before, 2u);
    glGetTextureLevelParameteriv(renderer.colorTex, 0, GL_TEXTURE_WIDTH, &targetWidth);
    EXPECT_EQ(targetWidth, 128);
}

TEST_F(ApplicationTest, ScreenshotShowsTheClearedFrame)
{
    StartApplication(Mode::Editor);
    DrainMessages();
    application->Update();
    graphics& renderer = graphics::GetInstance();
    ASSERT_GT(renderer.width, 0);
    ASSERT_GT(renderer.height, 0);
    // After a swap the back buffer is undefined, so draw the next frame's
    // picture and read it before it is presented.
    renderer.Render(0.0f);
    application->editor.Update();
    glReadBuffer(GL_BACK);
    std::vector<uint8_t> pixels(static_cast<size_t>(renderer.width) * renderer.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, renderer.width, renderer.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    WriteBmp("Brimwick_screenshot.bmp", renderer.width, renderer.height, pixels);

    // The bottom-right corner lies outside the console window; the empty
    // scene, without a sky model, leaves the scene black there.
    const uint8_t* const corner = &pixels[(static_cast<size_t>(renderer.width) - 1) * 4];
    EXPECT_NEAR(corner[0], renderer.clearColor.x * 255.0f, 2);
    EXPECT_NEAR(corner[1], renderer.clearColor.y * 255.0f, 2);
    EXPECT_NEAR(corner[2], renderer.clearColor.z * 255.0f, 2);
}

TEST_F(ApplicationTest, F11TogglesFullScreenWithTheEditorOn)
{
    StartApplication(Mode::Editor);
    DrainMessages();
    ASSERT_FALSE(application->windowManager.IsFullScreen());
    PressUntil({ "f11" }, [this]() { return application->windowManager.IsFullScreen(); });
    EXPECT_TRUE(application->windowManager.IsFullScreen());
    // The resize this causes skips the next frames; they must not toggle back.
    for (int frame = 0; frame < 3; ++frame)
    {
        application->Update();
    }
    EXPECT_TRUE(application->windowManager.IsFullScreen());
    InputSeam::Clear();
}

TEST_F(ApplicationTest, AltF9ShowsTheCursorInTheGameBuild)
{
    StartApplication(Mode::Game);
    DrainMessages();
    ASSERT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    InputSeam::PressKey("f9");
    application->Update();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    InputSeam::Clear();
    application->Update();
    PressUntil({ "alt", "f9" }, []() { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; });
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    InputSeam::Clear();
}

TEST_F(ApplicationTest, PauseRequestWithoutAPauseMenuPrefabLeavesTheGameRunning)
{
    StartApplication(Mode::Game);
    PauseMenuSystem::GetInstance().pauseLocked = false;
    ProbeBehaviour& behaviour = AddProbe();
    RunUntilPlaying();
    application->windowManager.focusLost = true;
    application->Update();
    EXPECT_FALSE(application->windowManager.focusLost);
    EXPECT_FALSE(PauseMenuSystem::GetInstance().IsGamePaused());
    const int updates = behaviour.updateCount;
    application->Update();
    EXPECT_EQ(behaviour.updateCount, updates + 1);
}

/*
 * Builds and takes down a whole application for a test, in a temporary folder. Both start methods
 * write "config.cfg", redirect the resource folder, swap the buffer of std::cout and shrink the
 * render size before they construct the Application, so start-up already runs under these
 * settings. The helpers then call Update until a wanted state holds or a frame limit is reached.
 * TearDown puts process-wide state back, because the singletons and std::cout outlive the test.
 */
#include "app/tests/ApplicationFixture.h"

#include "app/PlayState.h"
#include "factory/graphics/Graphics.h"
#include "platform/SystemWindow.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/Factory.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/LevelManager.h"
#include "runtime/PauseMenuSystem.h"
#include "tests/LoopbackSound.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>

void ProbeBehaviour::Start()
{
    ++startCount;
}

void ProbeBehaviour::LateStart()
{
    ++lateStartCount;
}

void ProbeBehaviour::Update()
{
    ++updateCount;
    // Calling an empty std::function would throw, and a probe without an action is normal.
    if (action)
    {
        action();
    }
}

void WriteBmp(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    // BMP rows are padded to a multiple of four bytes. A width of 5 needs 15 bytes: 15 + 3 is 18,
    // and clearing the low two bits gives 16.
    const uint32_t rowSize = (static_cast<uint32_t>(width) * 3u + 3u) & ~3u;
    const uint32_t imageSize = rowSize * static_cast<uint32_t>(height);
    // The bytes not named here start as zero, so only the header fields that differ from zero are
    // written below.
    uint8_t header[54] = { 'B', 'M' };
    // Writes the lowest byte first, as BMP requires, whatever the byte order of the machine: 54
    // becomes 54, 0, 0, 0.
    const auto put32 = [&header](int at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
        {
            header[at + i] = static_cast<uint8_t>(value >> (8 * i));
        }
    };
    // The pixels start after 54 bytes, the 14 of the file header and the 40 of the info header.
    // The height is written as a positive number, which tells readers that the bottom row comes
    // first.
    put32(2, 54 + imageSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    header[26] = 1;
    header[28] = 24;
    put32(34, imageSize);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), sizeof(header));
    // One buffer serves all rows. The loop never touches the padding at its end, which therefore
    // stays zero.
    std::vector<uint8_t> row(rowSize, 0);
    // Rows bottom-up, as glReadPixels gives them and BMP stores them.
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const size_t from = (static_cast<size_t>(y) * width + x) * 4;
            // BMP stores blue, green, red, so the channels swap places and alpha is dropped.
            row[x * 3 + 0] = rgba[from + 2];
            row[x * 3 + 1] = rgba[from + 1];
            row[x * 3 + 2] = rgba[from + 0];
        }
        out.write(reinterpret_cast<const char*>(row.data()), rowSize);
    }
}

void ApplicationTest::StartInRunTree(Mode mode)
{
    namespace fs = std::filesystem;
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    char rootTemplate[] = "/tmp/brimwick-tree-XXXXXX";
    // mkdtemp writes the final name over the X's, so the template is a writable array and is read
    // only after this call.
    ASSERT_NE(mkdtemp(rootTemplate), nullptr);
    runTreeRoot = rootTemplate;
    const fs::path root = runTreeRoot;
    const fs::path source = ORRELUNE_SOURCE_DIR;
    fs::create_directories(root / "Sandtable");
    fs::create_directory_symlink(source / "shaders", root / "shaders");
    fs::create_directory_symlink(source / "images", root / "images");
    fs::create_directory_symlink(source / "Playbook", root / "Playbook");
    fs::create_directory_symlink(source / "assets", root / "Sandtable" / "assets");
    // A copy: a crash's recovery saves "_BackUpScene" into the resources.
    fs::copy(source / "Resources", root / "Resources", fs::copy_options::recursive);
    projectFolder = (root / "Sandtable").string() + "/";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // Application reads it.
    std::ofstream(projectFolder + "config.cfg") << windowWidth << " " << windowHeight << " "
                                                << (mode == Mode::Editor ? 1 : 0) << "\n";
    Interface::Factory::GetInstance()->RedirectResourceFolder("Resources", (root / "Resources").string());
    WorkInProjectFolder();

    SoundManager& sounds = LoopbackSoundManager();
    ResetLoopbackSound();
    sounds.LoadAudio();
    sounds.logCalls = true;

    // The old buffer is kept for TearDown. The swap comes before construction so that start-up's
    // output is caught as well.
    originalCout = std::cout.rdbuf(realCout.rdbuf());
    platform::ShowCursor(true);
    UseSmallRenderSize();
    application = std::make_unique<Application>(projectFolder);
    PauseMenuSystem::GetInstance().pauseLocked = true;
}

void ApplicationTest::StartApplication(Mode mode)
{
    // The software renderer's shader-cache thread ends while the leak check
    // of a sanitizer build walks the threads at exit, which breaks the check.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    char folderTemplate[] = "/tmp/brimwick-run-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    projectFolder = std::string(folderTemplate) + "/";
    std::ofstream(projectFolder + "config.cfg") << windowWidth << " " << windowHeight << " "
                                                << (mode == Mode::Editor ? 1 : 0) << "\n";
    // The checkout's own resources are never read or written: a crash's
    // recovery saves "_BackUpScene" into the resource folder.
    for (const char* const folder : { "Scenes", "Prefabs", "Materials" })
    {
        std::filesystem::create_directories(projectFolder + "Resources/" + folder);
    }
    Interface::Factory::GetInstance()->RedirectResourceFolder("Resources", projectFolder + "Resources");
    originalCout = std::cout.rdbuf(realCout.rdbuf());
    // The cursor is the process's: an earlier game-build test hid it.
    platform::ShowCursor(true);
    UseSmallRenderSize();
    application = std::make_unique<Application>(projectFolder);
    // The game build would switch to its main menu on the first playing
    // frame: tests stay in the scene they build.
    LevelManager::GetInstance().wantedScene = GetFactory()->GetCurrentSceneName();
    // Windows of tests running beside this one take the focus, which would
    // open the pause menu.
    PauseMenuSystem::GetInstance().pauseLocked = true;
}

void ApplicationTest::TearDown()
{
    Interface::FactoryInterface* const factory = GetFactory();
    if (probeOwner != nullptr)
    {
        // The probe belongs to the fixture and AddProbe entered it by address, so its entry must
        // leave the map before the fixture goes.
        factory->GetComponentMap()["ProbeBehaviour"].erase(probe.componentID);
        if (factory->GetComponentMap()["ProbeBehaviour"].empty())
        {
            factory->GetComponentMap().erase("ProbeBehaviour");
        }
    }
    PauseMenuSystem::GetInstance().quitRequested = false;
    PauseMenuSystem::GetInstance().pauseLocked = false;
    ResetPlayState();
    // A test that stops in the middle of a stage leaves coroutines running;
    // the coroutine system never frees the handles it still holds.
    CoroutineSystem::GetInstance().ClearCoroutines();
    application.reset();
    // The saved width is still zero if UseSmallRenderSize never ran, and then there is nothing to
    // restore.
    if (savedRenderSize.first > 0)
    {
        graphics& renderer = graphics::GetInstance();
        renderer.loadedWidth = gameRenderSize.first;
        renderer.loadedHeight = gameRenderSize.second;
        renderWidth = savedRenderSize.first;
        renderHeight = savedRenderSize.second;
    }
    Interface::Factory::GetInstance()->RedirectResourceFolder("Resources", "");
    if (originalCout != nullptr)
    {
        // realCout is destroyed with the fixture, so std::cout must let go of its buffer first.
        std::cout.rdbuf(originalCout);
    }
    if (!startFolder.empty())
    {
        // Leaves the project folder before it is deleted below.
        std::filesystem::current_path(startFolder);
    }
    if (!runTreeRoot.empty())
    {
        ResetLoopbackSound();
        // The project folder lies inside this tree and goes with it. remove_all deletes the
        // symbolic links themselves, not the checkout's folders behind them.
        std::filesystem::remove_all(runTreeRoot);
    }
    else if (!projectFolder.empty())
    {
        std::filesystem::remove_all(projectFolder);
    }
}

void ApplicationTest::DrainMessages()
{
    // The limit turns a queue that never empties into a failed test instead of a hang.
    for (int frame = 0; frame < 100 && !application->messenger.queue.empty(); ++frame)
    {
        application->Update();
    }
    ASSERT_TRUE(application->messenger.queue.empty());
}

void ApplicationTest::RunUntilPlaying()
{
    DrainMessages();
    for (int frame = 0; frame < 10 && CurrentPlayState() != Playing; ++frame)
    {
        application->Update();
    }
    ASSERT_EQ(CurrentPlayState(), Playing);
}

void ApplicationTest::UseSmallRenderSize()
{
    graphics& renderer = graphics::GetInstance();
    // The sizes are saved before they are overwritten. A second call in the same test would save
    // the small sizes as the originals.
    savedRenderSize = { renderWidth, renderHeight };
    gameRenderSize = { renderer.loadedWidth, renderer.loadedHeight };
    renderWidth = smallRenderSize.first;
    renderHeight = smallRenderSize.second;
    renderer.loadedWidth = smallRenderSize.first;
    renderer.loadedHeight = smallRenderSize.second;
}

void ApplicationTest::WorkInProjectFolder()
{
    startFolder = std::filesystem::current_path().string();
    std::filesystem::current_path(projectFolder);
}

ProbeBehaviour& ApplicationTest::AddProbe()
{
    Interface::FactoryInterface* const factory = GetFactory();
    probeOwner = factory->CreateGameObject("Probe", false);
    probeOwner->DontDestroyOnLoad();
    // Without one the frame warns about the object every time.
    factory->AddComponent(probeOwner, "Transform", false);
    probe.className = "ProbeBehaviour";
    probe.owner = probeOwner;
    probe.componentID = 700000;
    // Entered by hand under the name and ID that TearDown uses to erase it. The fixture holds a
    // single probe, so a test can add only one.
    factory->GetComponentMap()["ProbeBehaviour"][probe.componentID] = &probe;
    return probe;
}

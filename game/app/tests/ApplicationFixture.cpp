#include "app/tests/ApplicationFixture.h"

#include "app/PlayState.h"
#include "platform/SystemWindow.h"
#include "runtime/Factory.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/LevelManager.h"
#include "runtime/PauseMenuSystem.h"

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
    if (action)
    {
        action();
    }
}

void ApplicationTest::StartApplication(Mode mode)
{
    // The software renderer's shader-cache thread ends while the leak check
    // of a sanitizer build walks the threads at exit, which breaks the check.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    char folderTemplate[] = "/tmp/brimwick-run-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    projectFolder = std::string(folderTemplate) + "/";
    std::ofstream(projectFolder + "config.cfg") << "640 480 " << (mode == Mode::Editor ? 1 : 0) << "\n";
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
    application = std::make_unique<Application>(projectFolder);
    // The game build would switch to its main menu on the first playing
    // frame, and no object outlives a scene change there: tests stay in the
    // scene they build.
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
        factory->GetComponentMap()["ProbeBehaviour"].erase(probe.componentID);
        if (factory->GetComponentMap()["ProbeBehaviour"].empty())
        {
            factory->GetComponentMap().erase("ProbeBehaviour");
        }
    }
    PauseMenuSystem::GetInstance().quitRequested = false;
    PauseMenuSystem::GetInstance().pauseLocked = false;
    ResetPlayState();
    application.reset();
    Interface::Factory::GetInstance()->RedirectResourceFolder("Resources", "");
    if (originalCout != nullptr)
    {
        std::cout.rdbuf(originalCout);
    }
    if (!startFolder.empty())
    {
        std::filesystem::current_path(startFolder);
    }
    if (!projectFolder.empty())
    {
        std::filesystem::remove_all(projectFolder);
    }
}

void ApplicationTest::DrainMessages()
{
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
    factory->GetComponentMap()["ProbeBehaviour"][probe.componentID] = &probe;
    return probe;
}

/*
 * Runs gameplay code headless by resetting the program's shared services and stepping them in a
 * fixed order. SetUp moves the process into a temporary folder, resets the services, registers the
 * component classes and loads sound; a test then writes files and spawns objects. BeginPlay starts
 * the behaviours and raises the flag that gates the play step and physics in RunFrame, through
 * which both RunFrames and RunUntil advance. Because factory, clock, physics, sound and renderer
 * outlive a test, TearDown resets them again before it restores the working folder.
 */
#include "tests/GameplayTest.h"

#include "factory/graphics/Graphics.h"
#include "math/Random.h"
#include "physics/PhysicsSystem.h"
#include "tests/ContactSphere.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/Factory.h"
#include "runtime/PauseMenuSystem.h"
#include "runtime/PlayStep.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"
#include "tests/FactoryReset.h"
#include "tests/LoopbackSound.h"
#include "tests/OggFixtures.h"

#include <stdlib.h>

#include <fstream>

namespace fs = std::filesystem;

namespace
{

const float cDefaultStep = 1.0f / 60.0f;
const int   cWindowWidth = 640;
const int   cWindowHeight = 480;

void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream file(path, std::ios::binary);
    file << text;
    // One check covers a failed open as well as a failed write; the failure is non-fatal, so the
    // test carries on.
    if (!file)
    {
        ADD_FAILURE() << "cannot write " << path;
    }
}

void ResetPause()
{
    PauseMenuSystem& pause = PauseMenuSystem::GetInstance();
    pause.Reset();
    pause.popupOpen = false;
    pause.quitRequested = false;
    pause.pauseLocked = false;
    pause.pauseMenu = GameObjectHolder();
}

void ResetCoroutines()
{
    CoroutineSystem& coroutines = CoroutineSystem::GetInstance();
    coroutines.ClearCoroutines();
    coroutines.shaking = false;
    coroutines.shakeTarget = nullptr;
}

// Every live object's world matrix, as the renderer's walk of the scene
// leaves it: what behaviours read as world positions in the next frame.
void ComputeWorldMatrices()
{
    for (GameObjectMap::value_type& group : GetFactory()->GetGameObjectMap())
    {
        for (GameObjectGroup::value_type& entry : group.second)
        {
            Transform* const transform = entry.second->GetComponent<Transform>();
            if (transform != nullptr)
            {
                transform->ApplyTRS();
            }
        }
    }
}

} // namespace

// Some tests call TearDown and SetUp themselves between cases, so the pair has to work repeatedly
// within one test.
void GameplayTest::SetUp()
{
    std::string pattern = (fs::temp_directory_path() / "gameplay-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, hence the writable buffer. On failure SetUp
    // returns with both folder paths still empty on a first run, which is why TearDown checks
    // them.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    runFolder = pattern;
    for (const char* const folder : { "Resources/Prefabs", "Resources/Scenes", "Resources/Materials", "assets" })
    {
        fs::create_directories(runFolder / folder);
    }
    // Remembered before the change of folder, since TearDown must return here. Sound is loaded
    // further down, when the run folder is already current.
    startFolder = fs::current_path();
    fs::current_path(runFolder);
    // Capture starts before the reset, so whatever the services print while being set up is part
    // of Output() too.
    output = std::make_unique<CoutCapture>();
    ResetServices();
    Interface::Factory& factory = *Interface::Factory::GetInstance();
    factory.RegisterCoreComponents();
    factory.RedirectResourceFolder("Resources", (runFolder / "Resources").string());
    factory.GetObjectCounter() = 1;
    SoundManager& sound = LoopbackSoundManager();
    sound.LoadAudio();
    sound.logCalls = true;
}

void GameplayTest::TearDown()
{
    ResetServices();
    Interface::Factory::GetInstance()->RedirectResourceFolder("Resources", "");
    // ResetServices has just set the fixed step again, so this has to come after it to give the
    // clock back.
    ZTime::ClearFixedStep();
    ZTime::GetInstance().deltaTime = 0.0f;
    output.reset();
    if (!startFolder.empty())
    {
        fs::current_path(startFolder);
    }
    // Taking an error code keeps remove_all from throwing; a folder that cannot be removed does
    // not fail the test. The working folder was restored first, so the process no longer stands
    // inside the one being deleted.
    std::error_code ignored;
    if (!runFolder.empty())
    {
        fs::remove_all(runFolder, ignored);
    }
}

// What a new start has: no object, coroutine, input, pause or sound.
void GameplayTest::ResetServices()
{
    ResetCoroutines();
    ResetPause();
    FactoryTestAccess::Reset();
    InputSeam::Clear();
    MathLib::SeedRand(1);
    ZTime::SetFixedStep(cDefaultStep);
    ZTime::GetInstance().deltaTime = 0.0f;
    ResetLoopbackSound();
    // Collisions stay away from behaviours until BeginPlay turns this on; the list is emptied so
    // that no contact from an earlier test survives.
    PhysicsSystem::GetInstance().setUpdateBehaviours(false);
    PhysicsSystem::GetInstance().GetCollisions().clear();

    graphics& renderer = graphics::GetInstance();
    renderer.Resize(cWindowWidth, cWindowHeight);
    renderer.paused = false;
    SetCamera(MathLib::ZVector3(0.0f, 0.0f, 0.0f), MathLib::ZVector3(0.0f, 0.0f, -1.0f),
              MathLib::ZVector3(0.0f, 1.0f, 0.0f));

    sceneRequests.clear();
    frameInput.clear();
    frame = 0;
    playing = false;
    controllerPort = 0;
    focusLost = false;
}

const fs::path& GameplayTest::RunFolder() const
{
    return runFolder;
}

// The file is read straight after writing, so a prefab must be written before anything
// instantiates it.
void GameplayTest::WritePrefab(const std::string& name, const std::string& text)
{
    const fs::path path = runFolder / "Resources" / "Prefabs" / (name + ".PREFAB");
    WriteText(path, text);
    Interface::Factory::GetInstance()->ReadResourceFile(path.string());
}

void GameplayTest::WriteScene(const std::string& name, const std::string& text)
{
    WriteText(runFolder / "Resources" / "Scenes" / (name + ".txt"), text);
}

void GameplayTest::WriteSound(const std::string& name, float seconds)
{
    const fs::path path = runFolder / "assets" / (name + ".ogg");
    ToneShape tone;
    tone.seconds = seconds;
    if (!WriteToneOgg(path.string(), tone))
    {
        ADD_FAILURE() << "cannot write " << path;
    }
    LoopbackSoundManager().LoadAudio();
}

bool GameplayTest::LoadScene(const std::string& name)
{
    return GetFactory()->LoadScene(name);
}

GameObject* GameplayTest::Spawn(const std::string& name, const std::string& tag, const MathLib::ZVector3& position)
{
    Interface::FactoryInterface* const factory = GetFactory();
    GameObject* const object = factory->CreateGameObject(name, false);
    object->tag = tag;
    Transform* const transform = dynamic_cast<Transform*>(factory->AddComponent(object, "Transform", false));
    if (transform != nullptr)
    {
        transform->m_position = position;
        transform->m_scale = MathLib::ZVector3(1.0f, 1.0f, 1.0f);
    }
    return object;
}

void GameplayTest::AddSphereBody(GameObject* object, const float radius)
{
    ASSERT_NE(AddContactSphere(object, radius), nullptr);
}

GameObject* GameplayTest::Find(const std::string& name) const
{
    return GetFactory()->FindGameObject(name);
}

void GameplayTest::DuringNextFrame(const std::function<void()>& input)
{
    frameInput.push_back(input);
}

void GameplayTest::SetStep(float seconds)
{
    ZTime::SetFixedStep(seconds);
}

// Neither the frame count nor the clock moves here: called straight after SetUp, collision
// detection gets a step of 0. World matrices are computed first so that Start can already read
// world positions.
void GameplayTest::BeginPlay()
{
    // The scene as the frames before play have drawn it.
    ComputeWorldMatrices();
    ClearTransformFlags();
    playing = true;
    PhysicsSystem& physics = PhysicsSystem::GetInstance();
    physics.setUpdateBehaviours(true);
    StartOfPlayWalk();
    physics.CollisionDetection(ZTime::GetInstance().deltaTime);
    GetFactory()->GetLateStartList().clear();
}

void GameplayTest::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        RunFrame();
    }
}

// The condition is tested before each frame, so one that already holds runs none and returns 0. A
// result equal to limit does not tell success from giving up, so callers check the condition
// again.
int GameplayTest::RunUntil(const std::function<bool()>& done, int limit)
{
    int run = 0;
    while (run < limit && !done())
    {
        RunFrame();
        ++run;
    }
    return run;
}

int GameplayTest::Frame() const
{
    return frame;
}

void GameplayTest::RunFrame()
{
    // Counted up first, so the first frame is number 1 and a request made in it is stamped 1.
    ++frame;
    ZTime& clock = ZTime::GetInstance();
    clock.CalculateDeltaTime();
    const float dt = clock.deltaTime;

    InputSeam::StepFrame();
    // These run after StepFrame and before the play step, and are then dropped, so each acts in
    // one frame only.
    for (const std::function<void()>& input : frameInput)
    {
        input();
    }
    frameInput.clear();

    SoundManager& sound = LoopbackSoundManager();
    int rate = 0;
    if (sound.system != nullptr)
    {
        sound.system->GetSoftwareFormat(&rate, nullptr);
    }
    // The loopback output advances by as much sound as the step lasts: a rate of 48000 with a step
    // of 1/60 gives 800. Without a sound system the rate stays 0 and nothing is asked for.
    RenderLoopback(static_cast<int>(static_cast<float>(rate) * dt));
    sound.Update();

    if (playing)
    {
        StepPlaying(controllerPort, focusLost);
    }
    GetFactory()->GetLateStartList().clear();

    StepPhysics(dt);
    RenderFrame(dt);
    ClearTransformFlags();
    // Copied after rendering, so a pause that begins in this frame reaches the renderer in the
    // next.
    graphics::GetInstance().paused = PauseMenuSystem::GetInstance().IsGamePaused();

    // Noted before the flush, which carries out the pending scene change. The name is copied into
    // the list, so the entry does not depend on the factory's string.
    const std::string& requested = FactoryTestAccess::PendingSceneName();
    if (!requested.empty())
    {
        sceneRequests.push_back({ frame, requested });
    }
    GetFactory()->FlushPendingChanges();
}

void GameplayTest::StepPhysics(float dt)
{
    // Before BeginPlay frames still advance clock, input, sound and rendering, but bodies do not
    // move.
    if (playing)
    {
        PhysicsSystem::GetInstance().Update(dt);
    }
}

void GameplayTest::RenderFrame(float dt)
{
    graphics::GetInstance().Render(dt);
    ComputeWorldMatrices();
}

void GameplayTest::SetWindowSize(int width, int height)
{
    graphics::GetInstance().Resize(width, height);
}

void GameplayTest::SetCamera(const MathLib::ZVector3& position, const MathLib::ZVector3& front,
                             const MathLib::ZVector3& up)
{
    Camera& camera = graphics::GetInstance().camera;
    camera.Position = position;
    camera.Front = front.Normalized();
    camera.Up = up.Normalized();
    // Right is front cross up: the default front (0, 0, -1) and up (0, 1, 0) give (1, 0, 0). The
    // two must not be parallel, or the product has no direction.
    camera.Right = camera.Front.Cross(camera.Up).Normalized();
    camera.WorldUp = camera.Up;
    // Screen positions are read before the first frame draws.
    graphics::GetInstance().UpdateViewProjection();
}

const std::vector<SoundCall>& GameplayTest::SoundLog() const
{
    return LoopbackSoundManager().callLog;
}

std::vector<SoundCall> GameplayTest::SoundCalls(const std::string& name) const
{
    std::vector<SoundCall> calls;
    for (const SoundCall& call : SoundLog())
    {
        if (call.name == name)
        {
            calls.push_back(call);
        }
    }
    return calls;
}

std::string GameplayTest::Output() const
{
    // Empty once TearDown has released the capture.
    return output != nullptr ? output->Text() : std::string();
}

const std::vector<GameplayTest::SceneRequest>& GameplayTest::SceneRequests() const
{
    return sceneRequests;
}

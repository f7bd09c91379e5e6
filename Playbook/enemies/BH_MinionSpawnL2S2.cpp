/*
 * Drives the five scripted waves of the stage from a table of timed steps. Start opens with a
 * white fade and looks up the player and the camera; Update then passes a row of gates (active,
 * controller, player in flat mode, start delay) before it advances the wave clock and lets
 * RunWaveStep fire a due step. The last step of a wave clears waveRunning, and the next wave
 * begins once the controller's spawn list is empty. When the script is used up, a coroutine fades
 * out and requests the next scene.
 */
#include "enemies/BH_MinionSpawnL2S2.h"

#include "cutscenes/CamTransit.h"
#include "enemies/BH_MinionController.h"
#include "infrastructure/Coroutines.h"
#include "infrastructure/SceneChange.h"
#include "platform/SoundManager.h"
#include "player/FlatController.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/ZTime.h"
#include "ui/Fade.h"

#include <vector>

using MathLib::ZVector2;
using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<BH_MinionSpawnL2S2>(), true);

const char* const cBehaviour = "BH_MinionSpawnL2S2";
const float       cFlatDepth = 54.0f;
const ZVector3    cTopDownPoint(-10.0f, 0.0f, 0.0f);
const int         cTopDownMode = 3;
// Has to match the wave numbers in cScript, 0 to 4. If it were higher, Update would enter a wave
// without steps, waveRunning would stay true and the stage would never end.
const int         cWaveCount = 5;
// The second row of a wave stands this much further along x.
const float       cShiftedRow = 0.1f;

struct WaveSpawn
{
    const char* prefab;
    // Screen y of this spawn. The x belongs to the step, so the spawns of one step share it and
    // form a column.
    float       y;
};

// One step of the script: when waveTimer reaches time, the spawns at x (or
// x + 0.1) and the portal sound at volume.
struct WaveStep
{
    int                    wave;
    // Seconds since the wave began, not since the step before: wave 0 fires at 4 and at 6, two
    // seconds apart.
    float                  time;
    bool                   shifted;
    // Must be set on the final step of each wave. It is what ends waveRunning, so without it the
    // wave would never count as finished.
    bool                   last;
    float                  volume;
    std::vector<WaveSpawn> spawns;
};

const char* const cFish = "Enemy_FishV2";
const char* const cBurst = "BH_LineSpread_Burst";
const char* const cBomber = "BH_LineSpread_Bomber";
const char* const cOrbit = "BH_OrbitSpawner";
const char* const cCurve = "BH_LineCurveSpawner";
const char* const cAccel = "BH_WaveAccelSpawner";

// Each wave's steps in order; a step's index in its wave is its waveStep.
const std::vector<WaveStep> cScript = {
    { 0, 4.0f, false, false, 0.7f, { { cFish, -0.6f }, { cFish, -0.2f }, { cFish, 0.2f }, { cFish, 0.6f } } },
    { 0, 6.0f, true, true, 0.7f,
      { { cFish, -0.8f }, { cFish, -0.4f }, { cFish, 0.0f }, { cFish, 0.4f }, { cFish, 0.8f } } },
    { 1, 1.0f, false, false, 0.7f, { { cBurst, -0.6f }, { cOrbit, -0.2f }, { cOrbit, 0.2f }, { cBurst, 0.6f } } },
    { 1, 4.0f, true, true, 0.7f,
      { { cOrbit, -0.8f }, { cBomber, -0.4f }, { cBurst, 0.0f }, { cBomber, 0.4f }, { cOrbit, 0.8f } } },
    { 2, 1.0f, false, false, 0.7f, { { cCurve, -0.5f }, { cCurve, 0.0f }, { cCurve, 0.5f } } },
    { 2, 4.0f, true, true, 0.7f, { { cOrbit, -0.75f }, { cFish, -0.25f }, { cFish, 0.25f }, { cOrbit, 0.75f } } },
    { 3, 1.0f, false, false, 0.7f, { { cCurve, -0.5f }, { cAccel, 0.0f }, { cCurve, 0.5f } } },
    { 3, 4.0f, true, true, 0.7f, { { cAccel, -0.75f }, { cBurst, -0.25f }, { cBurst, 0.25f }, { cAccel, 0.75f } } },
    { 4, 2.0f, false, true, 1.0f, { { "Enemy_MiniBossBall_Flat", 0.0f } } },
};

// The step of the script for a wave and its step index; null past the end.
const WaveStep* FindStep(const int wave, const int step)
{
    // Counts only the entries of the wanted wave. For wave 1, step 1, the two entries of wave 0
    // are skipped, the entry at time 1.0 gets index 0 and the one at 4.0 gets index 1 and is
    // returned.
    int index = 0;
    for (const WaveStep& entry : cScript)
    {
        if (entry.wave != wave)
        {
            continue;
        }
        if (index == step)
        {
            return &entry;
        }
        ++index;
    }
    return nullptr;
}

} // namespace

BH_MinionSpawnL2S2::BH_MinionSpawnL2S2()
{
    Reflect();
}

BH_MinionSpawnL2S2::BH_MinionSpawnL2S2(const BH_MinionSpawnL2S2& other)
    : Monobehaviour(other)
    , minionController(other.minionController)
    , player(other.player)
    , mainCamera(other.mainCamera)
    , transitConfig(other.transitConfig)
    , sceneRequested(other.sceneRequested)
    , active(other.active)
    , waveRunning(other.waveRunning)
    , startDelay(other.startDelay)
    , startTimer(other.startTimer)
    , wave(other.wave)
    , waveStep(other.waveStep)
    , waveTimer(other.waveTimer)
    , screenXSpawnPos(other.screenXSpawnPos)
    , spawnArcAngle(other.spawnArcAngle)
    , spawnArcDist(other.spawnArcDist)
{
    // AddVariable is given the addresses of this object's own members, so the copy registers its
    // variables itself rather than relying on those of the source.
    Reflect();
}

void BH_MinionSpawnL2S2::Reflect()
{
    AddVariable("active", &active);
    AddVariable("startDelay", &startDelay);
    AddVariable("screenXSpawnPos", &screenXSpawnPos);
    AddVariable("spawnArcAngle", &spawnArcAngle);
    AddVariable("spawnArcDist", &spawnArcDist);
}

Component* BH_MinionSpawnL2S2::GetClass()
{
    return new BH_MinionSpawnL2S2();
}

Component* BH_MinionSpawnL2S2::Clone()
{
    return new BH_MinionSpawnL2S2(*this);
}

BH_MinionSpawnL2S2::~BH_MinionSpawnL2S2() = default;

void BH_MinionSpawnL2S2::Start()
{
    Interface::FactoryInterface* const factory = GetFactory();
    Fade* const fade = ComponentOf<Fade>(factory->InstantiatePrefabHandle("White"));
    if (fade != nullptr)
    {
        fade->fadeIn = true;
        fade->destroyWhenDone = true;
    }
    else
    {
        missing.Report(cBehaviour, "Fade on a prefab \"White\": the stage opens without its fade");
    }
    startTimer = 0.0f;
    wave = 0;
    minionController = owner->GetComponent<BH_MinionController>();
    if (minionController != nullptr)
    {
        minionController->ClearSpawnList();
    }
    player = factory->FindGameObjectHandleWithTag("Player");
    mainCamera = factory->FindGameObjectHandle("MainCamera");
    // RunWaveStep also uses this depth for its spawns, so the camera move and the minions share
    // one plane; a change here shifts both.
    transitConfig.depth = cFlatDepth;
    transitConfig.basePos = cTopDownPoint;
    waveRunning = active;
}

bool BH_MinionSpawnL2S2::PlayerInFlatMode()
{
    return ComponentOf<FlatController>(player) != nullptr;
}

void BH_MinionSpawnL2S2::Update()
{
    // Fetched again before any use, so a controller removed since the last frame shows up as null
    // here and is not used through an old pointer.
    minionController = owner->GetComponent<BH_MinionController>();
    if (!active)
    {
        return;
    }
    if (minionController == nullptr)
    {
        missing.Report(cBehaviour, "BH_MinionController on its own object: no wave spawns");
        return;
    }
    if (!PlayerInFlatMode())
    {
        missing.Report(cBehaviour, "FlatController on an object tagged \"Player\": the waves wait");
        return;
    }
    // This clock stands still while the controller or the flat mode is missing, so startDelay
    // counts only the time in which waves could run. A startDelay of 0 passes on the first such
    // frame.
    startTimer += ZTime::GetInstance().deltaTime;
    if (startDelay > startTimer)
    {
        return;
    }
    if (waveRunning)
    {
        waveTimer += ZTime::GetInstance().deltaTime;
        // Repeated on every frame until the first step of wave 0 has fired, so a camera that gets
        // its CamTransit only after Start still receives the request.
        if (wave == 0 && waveStep == 0)
        {
            RequestTopDown();
        }
        RunWaveStep(*minionController);
    }
    // Also reached in the frame in which the last step has just spawned. The wave waits only
    // because those spawns are in the controller's list by then; with an empty list the next wave
    // would start at once.
    if (!waveRunning && minionController->IsSpawnListEmpty())
    {
        ++wave;
        waveStep = 0;
        waveTimer = 0.0f;
        waveRunning = true;
        // After wave 4 is cleared, wave becomes 5 and the closing coroutine starts. sceneRequested
        // stays false until that coroutine ends, but FindStep finds nothing for wave 5, so
        // waveRunning stays true and this block is not entered a second time.
        if (wave >= cWaveCount && !sceneRequested)
        {
            StartCoroutine(FadeToScene("Level2S3"), owner);
        }
    }
}

void BH_MinionSpawnL2S2::RequestTopDown()
{
    CamTransit* const rig = ComponentOf<CamTransit>(mainCamera);
    if (rig == nullptr)
    {
        missing.Report(cBehaviour, "CamTransit on \"MainCamera\": the camera stays where it is");
        return;
    }
    if (rig->mode != cTopDownMode)
    {
        rig->StartTransit(cTopDownMode, cTopDownMode, transitConfig, true);
    }
}

void BH_MinionSpawnL2S2::RunWaveStep(BH_MinionController& controller)
{
    // A null step is the normal case after the script's end, and leaves the wave state untouched.
    // At most one step fires per call, so after a long frame an overdue second step follows in the
    // next frame.
    const WaveStep* const step = FindStep(wave, waveStep);
    if (step == nullptr || waveTimer < step->time)
    {
        return;
    }
    // Each wave starts with an empty list, so entries left from before can't hold up the check
    // that ends this wave.
    if (waveStep == 0)
    {
        controller.ClearSpawnList();
    }
    // With screenXSpawnPos at 0.8, an unshifted step spawns at x 0.8 and a shifted one at 0.9.
    const float x = screenXSpawnPos + (step->shifted ? cShiftedRow : 0.0f);
    for (const WaveSpawn& spawn : step->spawns)
    {
        controller.SpawnAtScreenPos(spawn.prefab, ZVector2(x, spawn.y), transitConfig.depth);
    }
    SoundManager::GetInstance().PlayAudio("Minion_Spawn", false, step->volume);
    if (step->last)
    {
        waveRunning = false;
    }
    ++waveStep;
}

// The name is taken by value because the coroutine outlives the call: a reference to the temporary
// built from the literal would dangle after the first co_yield.
ZEnum<void> BH_MinionSpawnL2S2::FadeToScene(const std::string sceneName)
{
    co_yield WaitSeconds(2.0f);
    if (GetFactory()->InstantiatePrefabHandle("White") == nullptr)
    {
        missing.Report(cBehaviour, "prefab \"White\": the stage ends without its fade");
    }
    // The scene is requested three seconds after the last wave is cleared: two before the white
    // prefab appears and one more for it to cover the screen.
    co_yield WaitSeconds(1.0f);
    SoundManager::GetInstance().FadeOutAllAudio(3.0f);
    RequestScene(sceneName);
    sceneRequested = true;
    // Stops Update at its first gate, so no wave logic runs while the requested scene is pending.
    active = false;
}

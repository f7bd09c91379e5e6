/*
 * Fills the controller's spawnList once in Start, then runs a repeating countdown in Update that
 * asks the same controller for a power-up. The controller is looked up at each use, while the
 * middle minion is kept as a handle and its Transform fetched when the countdown ends. Start must
 * run before Update for the countdown and the handle to be set.
 */
#include "enemies/MinionSpawnL1S3.h"

#include "enemies/BH_MinionController.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <vector>

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<MinionSpawnL1S3>(), true);

const char* const cBehaviour = "MinionSpawnL1S3";

} // namespace

MinionSpawnL1S3::MinionSpawnL1S3()
{
    Reflect();
}

MinionSpawnL1S3::MinionSpawnL1S3(const MinionSpawnL1S3& other)
    : Monobehaviour(other)
    , unused(other.unused)
    , middleMinion(other.middleMinion)
    , pUpSpawnInterval(other.pUpSpawnInterval)
    , pUpCountdown(other.pUpCountdown)
{
    Reflect();
}

void MinionSpawnL1S3::Reflect()
{
    // Registers the address of this instance's own field, which is why both constructors call it.
    AddVariable("pUpSpawnInterval", &pUpSpawnInterval);
}

Component* MinionSpawnL1S3::GetClass()
{
    return new MinionSpawnL1S3();
}

Component* MinionSpawnL1S3::Clone()
{
    return new MinionSpawnL1S3(*this);
}

MinionSpawnL1S3::~MinionSpawnL1S3() = default;

void MinionSpawnL1S3::Start()
{
    Interface::FactoryInterface* const factory = GetFactory();
    BH_MinionController* const controller = owner->GetComponent<BH_MinionController>();
    if (controller != nullptr)
    {
        std::vector<GameObjectHolder> enemies;
        for (GameObject** const enemy : factory->FindGameObjectHandlesWithTag("Enemy"))
        {
            enemies.emplace_back(enemy);
        }
        controller->spawnList = enemies;
    }
    else
    {
        missing.Report(cBehaviour, "BH_MinionController on its own object: no enemies tracked, no power-ups");
    }
    // Set with or without a controller, so the first roll comes one full interval after Start.
    pUpCountdown = pUpSpawnInterval;
    middleMinion = factory->FindGameObjectHandleWithTag("MiddleMinion");
}

void MinionSpawnL1S3::Update()
{
    pUpCountdown -= ZTime::GetInstance().deltaTime;
    if (pUpCountdown > 0.0f)
    {
        return;
    }
    BH_MinionController* const controller = owner->GetComponent<BH_MinionController>();
    const Transform* const middle = ComponentOf<Transform>(middleMinion);
    if (controller != nullptr && middle != nullptr)
    {
        controller->TrySpawnPowerUp(middle->m_position, false);
    }
    else if (controller != nullptr)
    {
        // A missing controller is not reported here, as Start has already done so.
        missing.Report(cBehaviour, "object tagged \"MiddleMinion\": no power-up roll");
    }
    // Restarts even when no roll was made, so a missing object is not retried every frame.
    // Overshoot is dropped: ending on -0.04 still gives a wait of 15 s.
    pUpCountdown = pUpSpawnInterval;
}

/*
 * Releases a wave from handles to the spawner's children, which Start collects. Update first
 * releases when the interval has passed, then checks whether released enemies still live, and last
 * decides if spawning may begin, so a wave switched on by the delay acts from the next frame. One
 * timer, spawnTimer, measures both the opening delay and the gaps. Released enemies are remembered
 * by id and looked up again at each check.
 */
#include "enemies/SpawnerBehaviour.h"

#include "physics/Collision.h"
#include "player/Targetter.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<SpawnerBehaviour>(), true);

const char* const cBehaviour = "SpawnerBehaviour";
const char* const cFinalPrefab = "EnemyBS";

bool TaggedAs(const Transform* transform, const std::string& tag)
{
    return transform != nullptr && transform->owner != nullptr && transform->owner->tag == tag;
}

} // namespace

SpawnerBehaviour::SpawnerBehaviour()
{
    Reflect();
}

SpawnerBehaviour::SpawnerBehaviour(const SpawnerBehaviour& other)
    : Monobehaviour(other)
    , prefabName(other.prefabName)
    , spawninterval(other.spawninterval)
    , spawnByTrigger(other.spawnByTrigger)
    , spawnDelay(other.spawnDelay)
    , targetTag(other.targetTag)
    , spawning(other.spawning)
    , spawnTimer(other.spawnTimer)
    , spawnPoints(other.spawnPoints)
    , nextPoint(other.nextPoint)
    , spawnedIds(other.spawnedIds)
    , finalSpawned(other.finalSpawned)
{
    Reflect();
}

void SpawnerBehaviour::Reflect()
{
    AddVariable("prefabName", &prefabName);
    AddVariable("spawninterval", &spawninterval);
    AddVariable("spawnByTrigger", &spawnByTrigger);
    AddVariable("spawnDelay", &spawnDelay);
    AddVariable("targetTag", &targetTag);
}

Component* SpawnerBehaviour::GetClass()
{
    return new SpawnerBehaviour();
}

Component* SpawnerBehaviour::Clone()
{
    return new SpawnerBehaviour(*this);
}

SpawnerBehaviour::~SpawnerBehaviour() = default;

void SpawnerBehaviour::Start()
{
    spawnTimer = 0.0f;
    spawnPoints.clear();
    // Child order becomes release order. The list is rebuilt here, so a copy uses its own children
    // instead of its source's points.
    for (const GameObject* const child : owner->GetChildren())
    {
        if (child != nullptr)
        {
            spawnPoints.emplace_back(GetFactory()->GetGameObjectHandleByID(child->id));
        }
    }
    nextPoint = 0;
}

void SpawnerBehaviour::Update()
{
    if (spawning)
    {
        // The timer is not reset when spawning starts: with a delay of 5 and an interval of 2, the
        // first enemy comes on the next frame and the second 2 s later.
        if (spawnTimer >= spawninterval)
        {
            ReleaseNext();
            spawnTimer = 0.0f;
        }
        // Runs after the release, so an enemy released this frame already counts. Points still
        // waiting are not considered.
        if (!finalSpawned && !AnyReleasedAlive())
        {
            if (GetFactory()->InstantiatePrefab(cFinalPrefab) == nullptr)
            {
                missing.Report(cBehaviour, std::string("prefab \"") + cFinalPrefab + "\": the wave ends without it");
            }
            // Set even on failure, or the prefab would be tried again every frame.
            finalSpawned = true;
        }
    }
    if (!spawnByTrigger && spawnTimer >= spawnDelay)
    {
        spawning = true;
    }
    spawnTimer += ZTime::GetInstance().deltaTime;
}

// The next point still standing; one whose enemy does not instantiate is
// used up all the same.
void SpawnerBehaviour::ReleaseNext()
{
    // Skips all destroyed points in one call, so they cost no interval: with points 1 and 2 gone,
    // point 3 follows point 0 directly.
    while (nextPoint < spawnPoints.size() && spawnPoints[nextPoint] == nullptr)
    {
        ++nextPoint;
    }
    if (nextPoint >= spawnPoints.size())
    {
        return;
    }
    const Transform* const point = ComponentOf<Transform>(spawnPoints[nextPoint]);
    ++nextPoint;
    GameObject* const enemy = GetFactory()->InstantiatePrefab(prefabName);
    if (enemy == nullptr)
    {
        missing.Report(cBehaviour, "prefab \"" + prefabName + "\": its spawn points stay empty");
        return;
    }
    Transform* const placed = enemy->GetComponent<Transform>();
    // Without either Transform the enemy stays where the prefab put it but is still tracked.
    if (placed != nullptr && point != nullptr)
    {
        placed->m_position = point->m_world_pos;
    }
    spawnedIds.push_back(enemy->id);
    Targetter* const targetter = ComponentOf<Targetter>(GetFactory()->FindGameObjectWithTag("Player"));
    if (targetter != nullptr)
    {
        targetter->trackedIDs.push_back(enemy->id);
    }
}

bool SpawnerBehaviour::AnyReleasedAlive() const
{
    for (const int id : spawnedIds)
    {
        if (GetFactory()->GetGameObjectByID(id) != nullptr)
        {
            return true;
        }
    }
    return false;
}

void SpawnerBehaviour::OnCollisionEnter(Collision collision)
{
    // Either side of the contact may carry the tag. With spawnByTrigger off, touches are ignored
    // and only the delay counts.
    if (spawnByTrigger && (TaggedAs(collision.transformA, targetTag) || TaggedAs(collision.transformB, targetTag)))
    {
        spawning = true;
    }
}

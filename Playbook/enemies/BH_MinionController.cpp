/*
 * Serves two kinds of object that are kept apart. Pooled bullets move between freeLists and their
 * users through TakeFromPool and ReturnToPool, and their active state tells parked (0) from in use
 * (1). Spawned minions and emitters are instantiated anew each time, recorded in spawnList by
 * SpawnListed, and leave the list in Update once their handles read null. Start must run before
 * spawning, since it finds the manager and player handles that the spawn methods pass on. The
 * power-up roll uses neither store, only the chance that it carries from one call to the next.
 */
#include "enemies/BH_MinionController.h"

#include "enemies/BulletHell_BaseBullet.h"
#include "enemies/BulletHell_BulletSpawner.h"
#include "factory/graphics/Graphics.h"
#include "infrastructure/Coroutines.h"
#include "infrastructure/SeedSource.h"
#include "math/Matrix3.h"
#include "math/MathFunctions.h"
#include "math/Vector4.h"
#include "physics/SphereCollider.h"
#include "player/SwarmTrack.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <utility>

using MathLib::ZVector2;
using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<BH_MinionController>(), true);

const char* const cName = "BH_MinionController";

// Uniform below n: outputs at or above the largest multiple of n are drawn
// again, so that no remainder comes up more often than another.
unsigned DrawBelow(std::mt19937& generator, const std::uint32_t n)
{
    // For n = 100 the limit is 4294967200, so the top 96 outputs are drawn again and each
    // remainder has the same number of sources. n must not be 0, since it is a divisor.
    const std::uint32_t limit = 0xFFFFFFFFu / n * n;
    std::uint32_t drawn = generator();
    while (drawn >= limit)
    {
        drawn = generator();
    }
    return drawn % n;
}

void PlaceAt(GameObject* object, const ZVector3& position)
{
    Transform* const transform = ComponentOf<Transform>(object);
    if (transform != nullptr)
    {
        transform->m_position = position;
    }
}

// The bullet that carries a pooled object's flag and set-up: its own, or the
// emitter it is.
BulletHell_BaseBullet* BulletOf(GameObject& object)
{
    BulletHell_BaseBullet* const bullet = object.GetComponent<BulletHell_BaseBullet>();
    // The emitter type derives from the bullet type, so the fallback converts to the base pointer;
    // SwitchBullet casts it back to reach the emitter's own flag.
    return bullet != nullptr ? bullet : object.GetComponent<BulletHell_BulletSpawner>();
}

// An emitter's switch is its own flag, which its bullet's follows.
void SwitchBullet(GameObject& object, const bool on)
{
    BulletHell_BaseBullet* const bullet = BulletOf(object);
    if (bullet != nullptr)
    {
        bullet->active = on;
    }
    // A null bullet gives a null emitter here, so an object without either still gets its collider
    // and active state switched.
    BulletHell_BulletSpawner* const emitter = dynamic_cast<BulletHell_BulletSpawner*>(bullet);
    if (emitter != nullptr)
    {
        emitter->active = on;
    }
    SphereCollider* const sphere = object.GetComponent<SphereCollider>();
    if (sphere != nullptr)
    {
        sphere->enabled = on;
    }
    // This state is what ReturnToPool and the destructor read to recognise a parked object, so
    // parking and waking must both go through this function.
    object.GetActiveState() = on ? 1 : 0;
}

} // namespace

BH_MinionController::BH_MinionController()
    : poolTable{ { "BulletHell_StraightBullet", 0 }, { "BH_TargettingBullet", 0 } }
{
    for (const std::pair<const std::string, int>& pool : poolTable)
    {
        // Indexing creates an empty list for the name. The key itself is what makes a prefab
        // pooled: with a table count of 0 nothing is made in advance, but returned objects are
        // still kept. A prefab without a key is destroyed on return.
        freeLists[pool.first];
    }
    Reflect();
}

BH_MinionController::BH_MinionController(const BH_MinionController& other)
    : Monobehaviour(other)
    , freeLists(other.freeLists)
    , poolTable(other.poolTable)
    , mgr(other.mgr)
    , player(other.player)
    , holdingWorldPos(other.holdingWorldPos)
    , spawnList(other.spawnList)
    , spawnListEmpty(other.spawnListEmpty)
    , powerupBaseRate(other.powerupBaseRate)
    , powerupChance(other.powerupChance)
    , powerupRateIncre(other.powerupRateIncre)
    , spawnCount(other.spawnCount)
    , powerupTrackingStr(other.powerupTrackingStr)
    , missing(other.missing)
{
    Reflect();
}

void BH_MinionController::Reflect()
{
    AddVariable("holdingWorldPos", &holdingWorldPos);
    AddVariable("powerupBaseRate", &powerupBaseRate);
    AddVariable("powerupRateIncre", &powerupRateIncre);
    AddVariable("powerupTrackingStr", &powerupTrackingStr);
}

Component* BH_MinionController::GetClass()
{
    return new BH_MinionController();
}

Component* BH_MinionController::Clone()
{
    return new BH_MinionController(*this);
}

// Only what is still parked here: a copy's lists name the same objects, and
// one taken since belongs to its user.
BH_MinionController::~BH_MinionController()
{
    for (const std::pair<const std::string, std::vector<GameObjectHolder>>& pool : freeLists)
    {
        for (const GameObjectHolder& parked : pool.second)
        {
            GameObject* const object = parked != nullptr ? *parked : nullptr;
            if (object != nullptr && object->GetActiveState() == 0 && object->GetPrefabName() == pool.first)
            {
                object->Destroy();
            }
        }
    }
}

void BH_MinionController::Start()
{
    mgr = GetFactory()->FindGameObjectHandleWithTag("Mgr");
    player = GetFactory()->FindGameObjectHandleWithTag("Player");
    if (mgr == nullptr)
    {
        missing.Report(cName, "object tagged \"Mgr\": spawned emitters keep their own");
    }
    // Set here and not only by the field's default, because powerupBaseRate is a registered
    // variable and may have been given another value since construction.
    powerupChance = powerupBaseRate;
    for (const std::pair<const std::string, int>& pool : poolTable)
    {
        for (int i = 0; i < pool.second; ++i)
        {
            const GameObjectHolder made = GetFactory()->InstantiatePrefabHandle(pool.first);
            if (made == nullptr)
            {
                missing.Report(cName, "prefab \"" + pool.first + "\" to pool");
                // The same name would fail again for the remaining count, so the loop goes on to
                // the next prefab.
                break;
            }
            Park(**made);
            freeLists[pool.first].push_back(made);
        }
    }
}

void BH_MinionController::Update()
{
    spawnList.erase(std::remove_if(spawnList.begin(), spawnList.end(),
                                   [](const GameObjectHolder& spawn) { return spawn == nullptr; }),
                    spawnList.end());
    // Both summaries are taken after the dead handles are removed, so they describe live spawns as
    // of this frame.
    spawnCount = static_cast<int>(spawnList.size());
    spawnListEmpty = spawnCount == 0;
}

GameObjectHolder BH_MinionController::SpawnAtScreenPos(const std::string& prefab, const ZVector2& screenPos,
                                                       const float depth)
{
    const GameObjectHolder spawn = SpawnListed(prefab);
    if (spawn == nullptr)
    {
        return spawn;
    }
    BulletHell_BulletSpawner* const emitter = spawn->GetComponent<BulletHell_BulletSpawner>();
    // A prefab without an emitter is accepted here as a plain minion, with no report. An emitter
    // is wired and turned to the manager's own forward and up directions.
    if (emitter != nullptr)
    {
        WireEmitter(**spawn, "SpawnAtScreenPos");
        Transform* const own = ComponentOf<Transform>(owner);
        Transform* const turned = ComponentOf<Transform>(*spawn);
        if (own != nullptr && turned != nullptr)
        {
            turned->LookAt(own->m_forward, false, own->m_up);
        }
    }
    const ZVector3 point = graphics::GetInstance().Screen2World(screenPos, depth, false).GetVec3();
    PlaceAt(Portal(), point);
    PlaceAt(*spawn, point);
    return spawn;
}

GameObjectHolder BH_MinionController::SpawnAtScreenPosToward(const std::string& prefab, const ZVector2& screenPos,
                                                             const float depth, const ZVector2& targetScreenPos)
{
    const GameObjectHolder spawn = SpawnAtScreenPos(prefab, screenPos, depth);
    if (spawn == nullptr)
    {
        return spawn;
    }
    BulletHell_BulletSpawner* const emitter = spawn->GetComponent<BulletHell_BulletSpawner>();
    if (emitter == nullptr)
    {
        missing.Report(cName, "BulletHell_BulletSpawner on \"" + prefab + "\": SpawnAtScreenPosToward aims nothing");
        return spawn;
    }
    // Both screen points are projected at the same depth, so the direction runs between points of
    // one depth. The spawn is already placed by SpawnAtScreenPos; only its direction is set here,
    // and an object without an emitter stays where it was put.
    const ZVector3 point = graphics::GetInstance().Screen2World(screenPos, depth, false).GetVec3();
    const ZVector3 target = graphics::GetInstance().Screen2World(targetScreenPos, depth, false).GetVec3();
    emitter->presetDir = true;
    emitter->upDir = ModelUp().Normalized();
    emitter->moveDir = (target - point).Normalized();
    return spawn;
}

GameObjectHolder BH_MinionController::SpawnAtOffset(const std::string& prefab, const ZVector3& offset,
                                                    const float height)
{
    const GameObjectHolder spawn = SpawnListed(prefab);
    if (spawn == nullptr)
    {
        return spawn;
    }
    BulletHell_BulletSpawner* const emitter = WireEmitter(**spawn, "SpawnAtOffset");
    Transform* const own = ComponentOf<Transform>(owner);
    ZVector3 point = (own != nullptr ? own->m_world_pos : ZVector3()) + offset;
    // The height replaces the y of the sum and is not added to it. With the manager at (10, 5,
    // 20), offset (3, 0, -4) and height 1, the spawn stands at (13, 1, 16) and its emitter heads
    // away along (0.6, 0, -0.8).
    point.y = height;
    PlaceAt(Portal(), point);
    PlaceAt(*spawn, point);
    if (emitter != nullptr)
    {
        emitter->presetDir = true;
        emitter->upDir = ModelUp().Normalized();
        emitter->moveDir = offset.Normalized();
    }
    SwarmTrack* const swarm = ComponentOf<SwarmTrack>(player);
    if (swarm != nullptr)
    {
        // The list receives the handle and not a raw pointer, and it gets every object spawned
        // this way, with or without an emitter.
        swarm->targetList.push_back(spawn);
    }
    return spawn;
}

GameObjectHolder BH_MinionController::TakeFromPool(const std::string& prefab)
{
    GameObjectHolder taken;
    const std::map<std::string, std::vector<GameObjectHolder>>::iterator pool = freeLists.find(prefab);
    if (pool != freeLists.end())
    {
        // Last parked, first reused; entries whose object went meanwhile
        // (the beam, a script) are dropped.
        std::vector<GameObjectHolder>& parked = pool->second;
        while (taken == nullptr && !parked.empty())
        {
            const GameObjectHolder candidate = parked.back();
            parked.pop_back();
            // A handle can still be valid while its object is already marked for destruction;
            // handing that one out would give the caller a bullet about to vanish.
            if (candidate != nullptr && candidate->GetToBeDestroyed() == 0)
            {
                taken = candidate;
            }
        }
    }
    if (taken == nullptr)
    {
        taken = GetFactory()->InstantiatePrefabHandle(prefab);
        if (taken == nullptr)
        {
            missing.Report(cName, "prefab \"" + prefab + "\" to take");
            return GameObjectHolder();
        }
    }
    Wake(**taken);
    return taken;
}

void BH_MinionController::ReturnToPool(GameObjectHolder object)
{
    GameObject* const returned = object != nullptr ? *object : nullptr;
    // State 0 means the object is already parked. Without this test a second return would list it
    // twice, and TakeFromPool could give one bullet to two users.
    if (returned == nullptr || returned->GetActiveState() == 0)
    {
        return;
    }
    const std::map<std::string, std::vector<GameObjectHolder>>::iterator pool =
        freeLists.find(returned->GetPrefabName());
    if (pool == freeLists.end())
    {
        returned->Destroy();
        return;
    }
    pool->second.push_back(object);
    Park(*returned);
}

void BH_MinionController::TrySpawnPowerUp(const ZVector3 position, const bool homing)
{
    std::mt19937 generator(FreshSeed(&ClockSeed));
    // With the defaults the chance is 5, so draws 0 to 4 win. Each miss adds 2: after 48 misses in
    // a row it is 101, above every possible draw, and the next roll must succeed.
    if (static_cast<int>(DrawBelow(generator, 100)) >= powerupChance)
    {
        powerupChance += powerupRateIncre;
        return;
    }
    const GameObjectHolder made = GetFactory()->InstantiatePrefabHandle("PowerUpPart");
    GameObject* const powerUp = made != nullptr ? *made : nullptr;
    if (powerUp == nullptr)
    {
        missing.Report(cName, "prefab \"PowerUpPart\": no power-up drops");
    }
    PlaceAt(powerUp, position);
    BulletHell_BaseBullet* const bullet = ComponentOf<BulletHell_BaseBullet>(powerUp);
    if (bullet != nullptr)
    {
        // Drawn from the generator that made the roll, so an equal seed repeats the heading as
        // well. Whole degrees from 0 to 359 turn the X axis about Y, which keeps the drift level.
        const float heading = static_cast<float>(DrawBelow(generator, 360));
        MathLib::ZMatrix3 turn;
        turn.Rotate(ZVector3(0.0f, 1.0f, 0.0f), MathLib::DegToRad(heading));
        bullet->moveDir = MathLib::Transform(turn, ZVector3(1.0f, 0.0f, 0.0f));
        bullet->presetDir = true;
        bullet->upDir = ZVector3(0.0f, 1.0f, 0.0f);
        if (homing)
        {
            bullet->angularVel = powerupTrackingStr;
            // Seeking is given the same length as the bullet's maxDuration, so it does not stop
            // before that time is over.
            bullet->seekDuration = bullet->maxDuration;
            bullet->seekPlayer = true;
        }
    }
    // A won roll resets the chance even when the prefab could not be made; only a lost roll lets
    // it grow.
    powerupChance = powerupBaseRate;
}

void BH_MinionController::ClearSpawnList()
{
    // Forgets the spawns without destroying them. spawnCount and spawnListEmpty keep their old
    // values until they are next worked out.
    spawnList.clear();
}

bool BH_MinionController::IsSpawnListEmpty()
{
    // Refreshes spawnCount on the way, but leaves spawnListEmpty to Update.
    spawnCount = static_cast<int>(spawnList.size());
    return spawnList.empty();
}

void BH_MinionController::SetSeedSource(SeedSource source)
{
    ::SetSeedSource(std::move(source));
}

std::uint32_t BH_MinionController::ClockSeed()
{
    using Ticks = std::chrono::duration<long long, std::ratio<1, 10000000>>;
    const long long ticks =
        std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Keeps the low 32 bits, which change with each 100 ns tick and repeat after about 429 s.
    // Going through the unsigned type first keeps the mask well defined for a clock before its
    // epoch.
    return static_cast<std::uint32_t>(static_cast<unsigned long long>(ticks) & 0xFFFFFFFFull);
}

void BH_MinionController::Park(GameObject& object)
{
    SwitchBullet(object, false);
    // The object is switched off before it is moved, so it does not arrive at the holding point
    // with its collider enabled.
    PlaceAt(&object, holdingWorldPos);
}

void BH_MinionController::Wake(GameObject& object)
{
    BulletHell_BaseBullet* const bullet = BulletOf(object);
    if (bullet != nullptr)
    {
        // The set-up coroutine is started on the manager's object and not on the bullet's, which
        // is still switched off at this moment.
        StartCoroutine(bullet->Reinitialise(), owner);
    }
    else
    {
        missing.Report(cName, "BulletHell_BaseBullet on pooled \"" + object.GetPrefabName() + "\": no set-up");
    }
    SwitchBullet(object, true);
}

GameObjectHolder BH_MinionController::SpawnListed(const std::string& prefab)
{
    const GameObjectHolder spawn = GetFactory()->InstantiatePrefabHandle(prefab);
    if (spawn == nullptr)
    {
        missing.Report(cName, "prefab \"" + prefab + "\" to spawn");
        return spawn;
    }
    spawnList.push_back(spawn);
    return spawn;
}

BulletHell_BulletSpawner* BH_MinionController::WireEmitter(GameObject& spawn, const char* const operation)
{
    BulletHell_BulletSpawner* const emitter = spawn.GetComponent<BulletHell_BulletSpawner>();
    if (emitter == nullptr)
    {
        missing.Report(cName, "BulletHell_BulletSpawner on \"" + spawn.GetPrefabName() + "\": " + operation +
                                  " sets no emitter up");
        return nullptr;
    }
    // An empty manager handle must not overwrite the one the emitter may already have.
    if (mgr != nullptr)
    {
        emitter->mgr = mgr;
    }
    // The owner is a plain pointer, so the factory is asked for a handle by id; without an owner
    // the emitter gets an empty one.
    emitter->spawnOwner = owner != nullptr ? GetFactory()->GetGameObjectHandleByID(owner->id) : nullptr;
    emitter->active = true;
    return emitter;
}

GameObject* BH_MinionController::Portal()
{
    // Each spawn gets a new portal. It is neither pooled nor put in spawnList, so it does not
    // count as a live spawn.
    GameObject* const portal = GetFactory()->InstantiatePrefab("MinionPortal");
    if (portal == nullptr)
    {
        missing.Report(cName, "prefab \"MinionPortal\": spawns come without it");
    }
    return portal;
}

ZVector3 BH_MinionController::ModelUp() const
{
    Transform* const own = ComponentOf<Transform>(owner);
    // The model matrix may carry scale, so the axis is not certain to have length 1; the callers
    // normalise it. Without a transform the world's Y axis stands in.
    return own != nullptr ? own->m_modelMatrix.Basis3Y() : ZVector3(0.0f, 1.0f, 0.0f);
}

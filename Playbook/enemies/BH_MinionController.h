#pragma once

#include "infrastructure/Missing.h"
#include "infrastructure/SeedSource.h"
#include "math/Vector2.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class BulletHell_BaseBullet;
class BulletHell_BulletSpawner;

// The spawn manager of the bullet-hell sections, on "Mgr", "MinionSpawner"
// and "BossController": it parks and reuses the emitters' bullets, spawns
// minions and emitters with a portal effect, keeps the list of its live
// spawns and rolls the power-up drops, whose chance grows after every miss.
class BH_MinionController : public Monobehaviour
{
public:
    // The power-up roll's seed: by default the clock, in 100-ns ticks.
    using SeedSource = ::SeedSource;

    BH_MinionController();
    // The copy's variables and free lists are its own.
    BH_MinionController(const BH_MinionController& other);

    Component*                 GetClass() override;
    Component*                 Clone() override;
    // Parked objects go with their pools.
    ~BH_MinionController() override;

    void                       Start() override;
    // Drops the spawns that are gone.
    void                       Update() override;

    // Each returns the new object's handle, empty when the prefab is unknown.
    GameObjectHolder           SpawnAtScreenPos(const std::string& prefab, const MathLib::ZVector2& screenPos,
                                                float depth);
    GameObjectHolder           SpawnAtScreenPosToward(const std::string& prefab, const MathLib::ZVector2& screenPos,
                                                      float depth, const MathLib::ZVector2& targetScreenPos);
    GameObjectHolder           SpawnAtOffset(const std::string& prefab, const MathLib::ZVector3& offset, float height);
    // A live object of the prefab, parked or new; the caller places it. Empty
    // when the prefab does not instantiate.
    GameObjectHolder           TakeFromPool(const std::string& prefab);
    // Parks a pooled object; destroys any other. Twice is harmless.
    void                       ReturnToPool(GameObjectHolder object);
    void                       TrySpawnPowerUp(MathLib::ZVector3 position, bool homing);
    void                       ClearSpawnList();
    // Counts dead entries too: only Update drops them.
    bool                       IsSpawnListEmpty();

    // The shared seed source of gameplay; null gives the clock back.
    static void                SetSeedSource(SeedSource source);
    static std::uint32_t       ClockSeed();

    std::map<std::string, std::vector<GameObjectHolder>> freeLists;
    std::map<std::string, int> poolTable;
    GameObjectHolder           mgr;
    GameObjectHolder           player;
    MathLib::ZVector3          holdingWorldPos;
    std::vector<GameObjectHolder> spawnList;
    bool                       spawnListEmpty = false;
    int                        powerupBaseRate = 5;
    int                        powerupChance = 5;
    int                        powerupRateIncre = 2;
    int                        spawnCount = 0;
    float                      powerupTrackingStr = 60.0f;

private:
    void                       Reflect();
    void                       Park(GameObject& object);
    void                       Wake(GameObject& object);
    // Instantiates and lists the spawn; null when the prefab is unknown.
    GameObjectHolder           SpawnListed(const std::string& prefab);
    // The spawn's emitter tied to this manager and switched on; null, with
    // one message, when it has none.
    BulletHell_BulletSpawner* WireEmitter(GameObject& spawn, const char* operation);
    GameObject*                Portal();
    MathLib::ZVector3          ModelUp() const;

    MissingReports             missing;
};

#pragma once

#include "infrastructure/Missing.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <string>
#include <vector>

class Collision;

// A wave: one "prefabName" enemy at each child of the spawner, in child
// order, "spawninterval" apart, after "spawnDelay" or on a touch by
// "targetTag"; each marked by the player's Targetter. Once none of those
// released is alive, "EnemyBS" comes, once.
class SpawnerBehaviour : public Monobehaviour
{
public:
    SpawnerBehaviour();
    SpawnerBehaviour(const SpawnerBehaviour& other);

    Component*                    GetClass() override;
    Component*                    Clone() override;
                                  ~SpawnerBehaviour() override;

    void                          Start() override;
    void                          Update() override;
    void                          OnCollisionEnter(Collision collision) override;

    std::string                   prefabName;
    float                         spawninterval = 0.0f;
    bool                          spawnByTrigger = false;
    float                         spawnDelay = 0.0f;
    std::string                   targetTag = "Player";

    bool                          spawning = false;
    float                         spawnTimer = 0.0f;
    // By handle: a point destroyed before its turn is passed over.
    std::vector<GameObjectHolder> spawnPoints;
    size_t                        nextPoint = 0;
    std::vector<int>              spawnedIds;
    bool                          finalSpawned = false;

private:
    void                          Reflect();
    void                          ReleaseNext();
    bool                          AnyReleasedAlive() const;

    MissingReports                missing;
};

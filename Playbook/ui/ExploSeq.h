#pragma once

#include "infrastructure/Missing.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <string>
#include <vector>

class Transform;

// A sequence of explosions: "subExplosionAmount" sub-explosions, one every
// "timeBetweenExplosions" seconds, each "subExplosionOffset" from the object
// and tilted up to "coneAngle" degrees off its Z axis; the main explosion at
// Start or after the last of them; "despawnTime" seconds after both, all of
// them go with the object.
class ExploSeq : public Monobehaviour
{
public:
    ExploSeq();
    // The copy's variables are its own; it holds the same explosions.
    ExploSeq(const ExploSeq& other);

    Component*                    GetClass() override;
    Component*                    Clone() override;
                                  ~ExploSeq() override;

    void                          Start() override;
    void                          Update() override;

    std::string                   mainExplosionName;
    std::string                   subExplosionName;
    int                           subExplosionAmount = 0;
    float                         subExplosionOffset = 0.0f;
    float                         timeBetweenExplosions = 0.0f;
    float                         despawnTime = 0.0f;
    bool                          mainExplosionFirst = false;
    // Degrees; a negative cone counts as none.
    int                           coneAngle = 0;
    GameObjectHolder              mainExplosion;
    // Set once the main explosion was asked for, even when its prefab made
    // nothing, so that the sequence still ends.
    bool                          mainExplosionMade = false;
    std::vector<GameObjectHolder> subExplosions;
    int                           spawnedCount = 0;
    float                         cooldown = 0.0f;
    float                         despawnTimer = 0.0f;

private:
    void                          Reflect();
    void                          MakeMainExplosion(const MathLib::ZVector3& position);
    void                          MakeSubExplosion(const Transform& transform);
    void                          DestroyAll();

    MissingReports                missing;
};

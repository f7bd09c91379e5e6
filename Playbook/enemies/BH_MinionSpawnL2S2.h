#pragma once

#include "infrastructure/CamTransitConfig.h"
#include "infrastructure/Missing.h"
#include "infrastructure/ZEnum.h"
#include "math/Vector2.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <string>

class BH_MinionController;

// The wave script of level two, stage two: five waves of minions and
// emitters at screen positions on the flat plane, each waiting until all it
// spawned is gone, the last a mini-boss; then the white fade and "Level2S3".
// It spawns through the BH_MinionController on its own object.
class BH_MinionSpawnL2S2 : public Monobehaviour
{
public:
    BH_MinionSpawnL2S2();
    BH_MinionSpawnL2S2(const BH_MinionSpawnL2S2& other);

    Component*           GetClass() override;
    Component*           Clone() override;
                         ~BH_MinionSpawnL2S2() override;

    void                 Start() override;
    void                 Update() override;

    // The close of the stage, owned by the spawner's object.
    ZEnum<void>          FadeToScene(std::string sceneName);

    // Looked up on the own object each frame; null when it has none.
    BH_MinionController* minionController = nullptr;
    GameObjectHolder     player;
    GameObjectHolder     mainCamera;
    // Depth 54 (the spawn depth) and the top-down point (-10, 0, 0).
    CamTransitConfig     transitConfig;
    bool                 sceneRequested = false;
    bool                 active = true;
    bool                 waveRunning = false;
    float                startDelay = 0.0f;
    float                startTimer = 0.0f;
    int                  wave = 0;
    int                  waveStep = 0;
    float                waveTimer = 0.0f;
    float                screenXSpawnPos = 0.0f;
    MathLib::ZVector2    spawnArcAngle;
    float                spawnArcDist = 10.0f;

private:
    void                 Reflect();
    bool                 PlayerInFlatMode();
    void                 RequestTopDown();
    void                 RunWaveStep(BH_MinionController& controller);

    MissingReports       missing;
};

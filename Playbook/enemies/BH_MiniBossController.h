#pragma once

#include "infrastructure/CamTransitConfig.h"
#include "infrastructure/Missing.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

class BH_MinionController;

// The mini-boss of the flat sections: it alternates two attack patterns,
// each two attack objects 2 s and 5 s into the pattern kept 14 s after the
// second, drops a sure power-up every "pUpSpawnCooldown" seconds and, when
// its hull is empty, removes its attacks, its health bar and itself.
class BH_MiniBossController : public Monobehaviour
{
public:
    BH_MiniBossController();
    BH_MiniBossController(const BH_MiniBossController& other);

    Component*           GetClass() override;
    Component*           Clone() override;
                         ~BH_MiniBossController() override;

    void                 Start() override;
    void                 Update() override;

    GameObjectHolder     minionSpawner;
    // Looked up through minionSpawner each frame: the spawner may go.
    BH_MinionController* minionController = nullptr;
    GameObjectHolder     player;
    GameObjectHolder     mainCamera;
    GameObjectHolder     hpBar;
    // Its depth is the attacks' spawn depth.
    CamTransitConfig     transitConfig;
    GameObjectHolder     attackA;
    GameObjectHolder     attackB;
    bool                 active = true;
    bool                 attacking = false;
    float                startDelay = 0.0f;
    float                startTimer = 0.0f;
    float                gapTimer = 0.0f;
    float                pUpSpawnCooldown = 8.0f;
    float                pUpTimer = 0.0f;
    int                  pattern = 0;
    int                  attackStep = 0;
    float                patternTimer = 0.0f;
    float                screenXSpawnPos = 0.0f;

private:
    void                 Reflect();
    bool                 Dead();
    void                 Die();
    void                 DropPowerUp(BH_MinionController& controller);
    void                 Attack(BH_MinionController& controller);
    void                 EndPattern();

    MissingReports       missing;
};

#pragma once

#include "infrastructure/Missing.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

// Level one, stage three: hands the stage's placed "Enemy" objects to the
// BH_MinionController on its own object and rolls for a power-up at the
// "MiddleMinion" every "pUpSpawnInterval" seconds.
class MinionSpawnL1S3 : public Monobehaviour
{
public:
    MinionSpawnL1S3();
    MinionSpawnL1S3(const MinionSpawnL1S3& other);

    Component*       GetClass() override;
    Component*       Clone() override;
                     ~MinionSpawnL1S3() override;

    void             Start() override;
    void             Update() override;

    // Never set: kept for the layout of stored instances.
    void*            unused = nullptr;
    GameObjectHolder middleMinion;
    float            pUpSpawnInterval = 15.0f;
    float            pUpCountdown = 0.0f;

private:
    void             Reflect();

    MissingReports   missing;
};

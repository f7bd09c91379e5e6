#pragma once

#include "infrastructure/Missing.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

// On a bullet: "initDur" seconds after it is placed it clones itself, in one
// frame, into "bulletCount" bullets at its point along its direction, each
// clone faster than the last ("velIncrementPolicy" 0 linear, 1 squared), so
// the bullets draw out into a line. Clones never clone.
class BH_LineSpread : public Monobehaviour
{
public:
    BH_LineSpread();
    // The copy's variables are its own.
    BH_LineSpread(const BH_LineSpread& other);

    Component*       GetClass() override;
    Component*       Clone() override;
                     ~BH_LineSpread() override;

    void             Start() override;
    void             Update() override;

    float            initDur = 0.0f;
    int              bulletCount = 4;
    int              velIncrementPolicy = 0;
    float            velIncrement = 0.4f;
    bool             spawnsClones = true;
    int              cloneIndex = 1;
    float            spawnTimer = 0.0f;
    GameObjectHolder mgr;

private:
    void             Reflect();
    void             MakeClone();

    MissingReports   missing;
};

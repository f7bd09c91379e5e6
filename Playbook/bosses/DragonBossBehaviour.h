#pragma once

#include "bosses/DragonBossBase.h"

// The dragon's top-down stage. Its head, the first child of its object,
// carries the CommonShipSys it listens to; a shield that breaks there leaves
// its shatter effect on the head.
class DragonBossBehaviour : public DragonBossBase
{
public:
    DragonBossBehaviour() = default;
    DragonBossBehaviour(const DragonBossBehaviour& other) = default;

    Component*   GetClass() override;
    Component*   Clone() override;
                 ~DragonBossBehaviour() override;
};

#pragma once

#include "runtime/Monobehaviour.h"

// The cutscene that closes the first flying section of level one; it stays
// dormant until the level's last checkpoint sets active.
class CutSceneL1S1toS2 : public Monobehaviour
{
public:
    CutSceneL1S1toS2() = default;
    CutSceneL1S1toS2(const CutSceneL1S1toS2& other) = default;

    Component* GetClass() override;
    Component* Clone() override;
               ~CutSceneL1S1toS2() override;

    bool       active = false;
};

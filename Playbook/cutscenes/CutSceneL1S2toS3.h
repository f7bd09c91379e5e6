#pragma once

#include "runtime/Monobehaviour.h"

class MissingReports;

// The cutscene that closes the arc fight of level one; it stays dormant
// until the fight's minion, beaten and its targets hit, sets active.
class CutSceneL1S2toS3 : public Monobehaviour
{
public:
    CutSceneL1S2toS3() = default;
    CutSceneL1S2toS3(const CutSceneL1S2toS3& other) = default;

    Component* GetClass() override;
    Component* Clone() override;
               ~CutSceneL1S2toS3() override;

    bool       active = false;
};

// The electric zaps over the beaten minion: "Zap1" to "Zap3" are particle
// emitters, "Zap4" and "Zap5" sprites, all shown at full alpha. A missing
// one is skipped with a line, through reports when given.
void StartZapEffects();
void StartZapEffects(MissingReports& reports, const char* behaviour);

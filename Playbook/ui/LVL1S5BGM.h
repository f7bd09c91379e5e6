#pragma once

#include "runtime/Monobehaviour.h"

class BGMController;

// The music of level one, stage five: at Start, the listed tracks of the
// BGMController on "SoundObject" (else "AllScripts") that have a volume.
class LVL1S5BGM : public Monobehaviour
{
public:
    LVL1S5BGM() = default;
    LVL1S5BGM(const LVL1S5BGM& other) = default;

    Component*     GetClass() override;
    Component*     Clone() override;
                   ~LVL1S5BGM() override;

    void           Start() override;

    BGMController* controller = nullptr;
};

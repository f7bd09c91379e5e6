#pragma once

#include "runtime/Monobehaviour.h"

// The layered music of level one, stage two, on "SoundObjectS2". For now it
// only keeps the switch to the final track, which the stage's minions ask for.
class LVL1S2BGM : public Monobehaviour
{
public:
    LVL1S2BGM() = default;
    LVL1S2BGM(const LVL1S2BGM& other) = default;

    Component* GetClass() override;
    Component* Clone() override;
               ~LVL1S2BGM() override;

    void       PlayFinalTrack();

    // Set for good by PlayFinalTrack: the layering is over.
    bool       finalPlaying = false;
};

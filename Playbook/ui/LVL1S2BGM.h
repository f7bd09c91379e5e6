#pragma once

#include "infrastructure/Missing.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

class BGMController;

// The layered music of level one, stage two, on "SoundObjectS2", over the
// tracks of that object's BGMController: track 0 from the start, 1 from
// 8 s, 2 from 20 s (0 and 1 turned down), 3 from 28 s; the stage's minions
// switch to the final track 4.
class LVL1S2BGM : public Monobehaviour
{
public:
    LVL1S2BGM() = default;
    LVL1S2BGM(const LVL1S2BGM& other) = default;

    Component*       GetClass() override;
    Component*       Clone() override;
                     ~LVL1S2BGM() override;

    void             Start() override;
    void             Update() override;

    // Stops tracks 0 to 3 and plays track 4, the layering over for good.
    void             PlayFinalTrack();

    float            elapsed = 0.0f;
    bool             layer8Done = false;
    bool             layer20Done = false;
    bool             layer28Done = false;
    // Set for good by PlayFinalTrack: the layering is over.
    bool             finalPlaying = false;

private:
    // Null, said once, without the music object or its controller.
    BGMController*   Controller();

    GameObjectHolder musicObject;
    MissingReports   missing;
};

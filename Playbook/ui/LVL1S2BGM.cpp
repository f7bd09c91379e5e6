/*
 * Builds up stage music by adding tracks as time passes, until a final track replaces them. Start
 * finds the music object and plays the first track; Update then compares the elapsed time with
 * three thresholds, each guarded by its own flag so that it fires once. PlayFinalTrack sets a flag
 * that ends Update's work for good.
 */
#include "ui/LVL1S2BGM.h"

#include "platform/SoundManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/ZTime.h"
#include "ui/BGMController.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<LVL1S2BGM>(), true);

const char* const cName = "LVL1S2BGM";
const int         cLayeredTracks = 4;
const int         cFinalTrack = 4;

} // namespace

Component* LVL1S2BGM::GetClass()
{
    return new LVL1S2BGM();
}

Component* LVL1S2BGM::Clone()
{
    return new LVL1S2BGM(*this);
}

LVL1S2BGM::~LVL1S2BGM() = default;

// Goes through the handle on every call instead of keeping a component pointer, so callers must
// check for null each time.
BGMController* LVL1S2BGM::Controller()
{
    BGMController* const controller = musicObject != nullptr ? musicObject->GetComponent<BGMController>() : nullptr;
    if (controller == nullptr)
    {
        missing.Report(cName, "BGMController on \"SoundObjectS2\": no music");
    }
    return controller;
}

void LVL1S2BGM::Start()
{
    musicObject = GetFactory()->FindGameObjectHandle("SoundObjectS2");
    BGMController* const controller = Controller();
    if (controller != nullptr && !controller->BGM.empty())
    {
        SoundManager::GetInstance().PlayAudio(controller->BGM[0], true, 0.2f);
    }
}

void LVL1S2BGM::Update()
{
    if (finalPlaying)
    {
        return;
    }
    // Time runs on without a controller, so overdue layers start as soon as one is found.
    elapsed += ZTime::GetInstance().deltaTime;
    BGMController* const controller = Controller();
    if (controller == nullptr)
    {
        return;
    }
    // The checks are independent so that a long frame skips nothing: a jump from 7 s to 21 s adds
    // track 1, turns it down to 0.2 and adds track 2, in that order.
    if (elapsed >= 8.0f && !layer8Done)
    {
        controller->AddTrack(1, 0.5f, true);
        layer8Done = true;
    }
    if (elapsed >= 20.0f && !layer20Done)
    {
        controller->SetTrackVol(0, 0.05f);
        controller->SetTrackVol(1, 0.2f);
        controller->AddTrack(2, 0.4f, true);
        layer20Done = true;
    }
    if (elapsed >= 28.0f && !layer28Done)
    {
        controller->AddTrack(3, 0.3f, true);
        layer28Done = true;
    }
}

void LVL1S2BGM::PlayFinalTrack()
{
    // Set before the lookup, so the layering ends even when there is no controller.
    finalPlaying = true;
    BGMController* const controller = Controller();
    if (controller == nullptr)
    {
        return;
    }
    for (int track = 0; track < cLayeredTracks; ++track)
    {
        controller->StopTrack(track);
    }
    // Guards the index into BGM; without a fifth track the layers have still been stopped.
    if (controller->HasTrack(cFinalTrack))
    {
        SoundManager::GetInstance().PlayAudio(controller->BGM[cFinalTrack], true, 0.5f);
    }
}

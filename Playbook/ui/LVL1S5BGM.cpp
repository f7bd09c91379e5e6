/*
 * Starts a stage's music once, in Start, by pairing the controller's track numbers with its
 * volumes and adding each pair as a track.
 */
#include "ui/LVL1S5BGM.h"

#include "infrastructure/Missing.h"
#include "reflection/ClassRegistry.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "ui/BGMController.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<LVL1S5BGM>(), true);

} // namespace

Component* LVL1S5BGM::GetClass()
{
    return new LVL1S5BGM();
}

Component* LVL1S5BGM::Clone()
{
    return new LVL1S5BGM(*this);
}

LVL1S5BGM::~LVL1S5BGM() = default;

void LVL1S5BGM::Start()
{
    GameObject* music = GetFactory()->FindGameObject("SoundObject");
    // The fallback applies only when the first object is absent, not when it lacks a controller.
    if (music == nullptr)
    {
        music = GetFactory()->FindGameObject("AllScripts");
    }
    controller = music != nullptr ? music->GetComponent<BGMController>() : nullptr;
    if (controller == nullptr)
    {
        ReportMissing("LVL1S5BGM", "BGMController on \"SoundObject\" or \"AllScripts\": no music");
        return;
    }
    // The shorter list sets the end: three track numbers with two volumes start two tracks.
    for (std::size_t i = 0; i < controller->playTrackNumber.size() && i < controller->tracksVolume.size(); ++i)
    {
        controller->AddTrack(controller->playTrackNumber[i], controller->tracksVolume[i], true);
    }
}

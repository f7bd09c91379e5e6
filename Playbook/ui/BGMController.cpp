#include "ui/BGMController.h"

#include "platform/SoundManager.h"
#include "reflection/ClassRegistry.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<BGMController>(), true);

} // namespace

BGMController::BGMController()
{
    Reflect();
}

BGMController::BGMController(const BGMController& other)
    : Monobehaviour(other)
    , BGM(other.BGM)
    , playTrackNumber(other.playTrackNumber)
    , tracksVolume(other.tracksVolume)
{
    Reflect();
}

void BGMController::Reflect()
{
    AddVariable("BGM", &BGM);
    AddVariable("playTrackNumber", &playTrackNumber);
    AddVariable("tracksVolume", &tracksVolume);
}

Component* BGMController::GetClass()
{
    return new BGMController();
}

Component* BGMController::Clone()
{
    return new BGMController(*this);
}

BGMController::~BGMController() = default;

void BGMController::AddTrack(const int track, const float volume, const bool loop)
{
    if (track < 0 || track >= static_cast<int>(BGM.size()))
    {
        return;
    }
    SoundManager::GetInstance().PlayAudio(BGM[track], loop, volume);
}

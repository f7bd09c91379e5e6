/*
 * Update does the start-up work once, in two steps with a flag each: it starts the listed tracks,
 * then applies the listed volumes. The calls that play, stop or set a volume check the index with
 * HasTrack, then hand the name that BGM holds there to SoundManager. SwitchTrack also rewrites
 * playTrackNumber, so that the next switch knows what to stop.
 */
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

// The two flags are copied as well, so a copy of a controller that has already started does not
// start its tracks again.
BGMController::BGMController(const BGMController& other)
    : Monobehaviour(other)
    , BGM(other.BGM)
    , playTrackNumber(other.playTrackNumber)
    , tracksVolume(other.tracksVolume)
    , loadStart(other.loadStart)
    , startPending(other.startPending)
    , volumesApplied(other.volumesApplied)
{
    Reflect();
}

void BGMController::Reflect()
{
    AddVariable("BGM", &BGM);
    AddVariable("playTrackNumber", &playTrackNumber);
    AddVariable("tracksVolume", &tracksVolume);
    AddVariable("loadStart", &loadStart);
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

void BGMController::Update()
{
    if (loadStart && startPending)
    {
        for (std::size_t i = 0; i < playTrackNumber.size(); ++i)
        {
            // A track with no volume at its position plays at 1: tracks {0, 2} with volumes {0.5}
            // play at 0.5 and 1.
            AddTrack(playTrackNumber[i], i < tracksVolume.size() ? tracksVolume[i] : 1.0f, true);
        }
        startPending = false;
    }
    if (!volumesApplied)
    {
        for (std::size_t i = 0; i < playTrackNumber.size() && i < tracksVolume.size(); ++i)
        {
            SetTrackVol(playTrackNumber[i], tracksVolume[i]);
        }
        volumesApplied = true;
    }
}

bool BGMController::HasTrack(const int track) const
{
    return track >= 0 && track < static_cast<int>(BGM.size());
}

void BGMController::AddTrack(const int track, const float volume, const bool loop)
{
    if (HasTrack(track))
    {
        SoundManager::GetInstance().PlayAudio(BGM[track], loop, volume);
    }
}

void BGMController::SwitchTrack(const int track, const float volume)
{
    // Checked before anything is stopped, so a bad number leaves the current music playing.
    if (!HasTrack(track))
    {
        return;
    }
    // A track started by AddTrack and not in the list plays on.
    for (const int listed : playTrackNumber)
    {
        StopTrack(listed);
    }
    SoundManager::GetInstance().PlayAudio(BGM[track], true, volume);
    playTrackNumber = { track };
}

void BGMController::StopTrack(const int track)
{
    if (HasTrack(track))
    {
        SoundManager::GetInstance().StopAudio(BGM[track]);
    }
}

void BGMController::SetTrackVol(const int track, const float volume)
{
    if (HasTrack(track))
    {
        SoundManager::GetInstance().SetVolume(BGM[track], volume);
    }
}

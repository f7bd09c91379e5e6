/*
 * Turns panel clicks into calls on the SoundManager singleton, each addressed by the slot number.
 * Drawing the panel reads the channel's state, shows the buttons, acts on clicks and finally moves
 * the channel, so nothing here runs between draws.
 */
#include "platform/AudioSource.h"

#include "math/Vector3.h"
#include "platform/SoundManager.h"
#include "reflection/ReflectedVariable.h"
#include "runtime/GameObject.h"

#include <imgui.h>
#include <imgui_stdlib.h>

AudioSource::AudioSource()
{
    AddVariable<float>("masterVolume", &masterVolume);
}

Component* AudioSource::GetClass()
{
    return new AudioSource();
}

Component* AudioSource::Clone()
{
    return new AudioSource(*this);
}

AudioSource::~AudioSource() = default;

void AudioSource::AddToImGUIPlusPlus()
{
    // Must come before the buttons, whose labels it sets. A click on pause or mute therefore shows
    // in the label at the next draw.
    RefreshState();
    ImGui::InputText("Audio Name", &audioName);
    if (ImGui::Button("Play"))
    {
        Play();
    }
    if (ImGui::Button(pauseLabel.c_str()))
    {
        TogglePause();
    }
    if (ImGui::Button(muteLabel.c_str()))
    {
        ToggleMute();
    }
    if (ImGui::Button("Stop"))
    {
        Stop();
    }
    // Comes after the buttons, so a sound started by this draw is placed as well.
    FollowOwner();
}

void AudioSource::Play()
{
    audio::Vector position;
    audio::Vector velocity;
    // The result is ignored on purpose: without a Transform the sound still plays, at the origin.
    OwnerPosition(&position);
    SoundManager::GetInstance().PlayAudio(slot, audioName, false, &position, &velocity);
}

void AudioSource::TogglePause()
{
    SoundManager::GetInstance().Pause(slot);
}

void AudioSource::ToggleMute()
{
    SoundManager::GetInstance().MuteToggle(slot);
}

void AudioSource::Stop()
{
    SoundManager::GetInstance().StopAudio(slot);
}

void AudioSource::RefreshState()
{
    SoundManager& sounds = SoundManager::GetInstance();
    // slots is indexed directly, so the range is checked first. Outside it both flags keep their
    // last values and the labels follow those.
    if (slot >= 0 && slot < SoundManager::SLOT_COUNT)
    {
        sounds.slots[slot].channel.GetMute(&muted);
        sounds.slots[slot].channel.GetPaused(&paused);
    }
    pauseLabel = paused ? "Unpause" : "Pause";
    muteLabel = muted ? "Unmute" : "Mute";
}

void AudioSource::FollowOwner()
{
    audio::Vector position;
    SoundManager& sounds = SoundManager::GetInstance();
    if (slot >= 0 && slot < SoundManager::SLOT_COUNT && OwnerPosition(&position))
    {
        sounds.slots[slot].channel.Set3DAttributes(&position, nullptr, &position);
    }
}

// The position is read through the Transform's reflected "m_position", the
// same member its files and panel show.
bool AudioSource::OwnerPosition(audio::Vector* position) const
{
    Component* const transform = owner != nullptr ? owner->GetComponent("Transform") : nullptr;
    if (transform == nullptr)
    {
        return false;
    }
    const MathLib::ZVector3 at = GetVariableValue<MathLib::ZVector3>(transform->varMap, "m_position");
    *position = {at.x, at.y, at.z};
    return true;
}

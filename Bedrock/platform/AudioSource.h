#pragma once

#include "runtime/Component.h"

#include "platform/audio/AudioTypes.h"

#include <cstdint>
#include <string>

// Plays a named sound at its object's position through one fixed slot of the
// sound manager. Everything it does is driven from its inspector panel, and
// the slot's channel follows the object only while the panel is drawn.
class AudioSource : public Component
{
public:
    AudioSource();
    AudioSource(const AudioSource& other) = default;

    Component* GetClass() override;
    // Copies the component part as it is, so the copy's "masterVolume" still
    // designates this object's member.
    Component* Clone() override;
    void       AddToImGUIPlusPlus() override;
               ~AudioSource() override;

    // What the panel's buttons do, on the slot of this source.
    void       Play();
    void       TogglePause();
    void       ToggleMute();
    void       Stop();
    // paused, muted and both labels from the slot's channel.
    void       RefreshState();
    // Moves the slot's channel to the owner's position.
    void       FollowOwner();

    bool        paused = false;
    bool        muted = false;
    int32_t     slot = 0;    // nothing changes it: every source shares slot 0
    float       masterVolume = 100.0f;    // stored in files; no sound reads it
    std::string audioName;
    std::string pauseLabel = "Pause";
    std::string muteLabel = "Mute";

private:
    // False, leaving position at the origin, for an owner without a Transform.
    bool       OwnerPosition(audio::Vector* position) const;
};

#pragma once

#include "platform/audio/AudioTypes.h"

namespace audio
{

class System;
struct Voice;

// A handle to one playing voice. Copies are cheap; a null handle, or one
// whose voice has finished or was stopped, rejects every call with
// InvalidHandle and changes nothing.
class Channel
{
public:
    Channel() = default;

    bool IsNull() const { return system == nullptr; }
    bool operator==(const Channel& other) const = default;

    Result SetVolume(float volume);
    Result GetVolume(float* volume) const;
    Result SetMute(bool mute);
    Result GetMute(bool* mute) const;
    Result SetPaused(bool paused);
    Result GetPaused(bool* paused) const;
    // True while paused too; a finished voice fails with InvalidHandle.
    Result IsPlaying(bool* playing) const;
    Result Stop();
    Result GetSystemObject(System** owner) const;
    // The channel has no time base of its own: both are the system clock.
    Result GetDSPClock(Clock* own, Clock* parent) const;
    // The fade volume runs linearly from point to point and holds after the last.
    Result AddFadePoint(Clock clock, float volume);
    // Holds the voice until start; at end stops it, or pauses it.
    Result SetDelay(Clock start, Clock end, bool stopChannels);
    // Null arguments are left as they are. Panning follows the position, so
    // panPosition is accepted for the callers' sake and not used.
    Result Set3DAttributes(const Vector* position, const Vector* velocity, const Vector* panPosition);

private:
    friend class System;

    Channel(System* owner, int voiceIndex, unsigned voiceGeneration);
    // Found afresh on every call, so a handle never outlives its sound.
    Voice* FindVoice() const;

    System*  system = nullptr;
    int      index = -1;
    unsigned generation = 0;
};

// The master group: its volume and mute scale every channel.
class ChannelGroup
{
public:
    Result SetVolume(float volume);
    Result GetVolume(float* volume) const;
    Result SetMute(bool mute);
    Result GetMute(bool* mute) const;
    Result GetDSPClock(Clock* own, Clock* parent) const;

private:
    friend class System;

    explicit ChannelGroup(System* owner);

    System* system = nullptr;
    float   volume = 1.0f;
    bool    mute = false;
};

}

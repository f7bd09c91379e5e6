/*
 * Turns calls on a channel handle or on the master group into changes of the system's voices. A
 * Channel call first looks its voice up, which also brings that voice up to date and may free it,
 * then changes the Voice and lets the system pass the effect on to OpenAL. ChannelGroup keeps its
 * own volume and mute and sweeps the voices so that their gains are computed anew. A Voice pointer
 * is used within one call only; the handle keeps just an index and a generation.
 */
#include "platform/audio/AudioChannel.h"

#include "platform/audio/AudioSystem.h"

#include <AL/al.h>

#include <algorithm>

namespace audio
{

Channel::Channel(System* owner, const int voiceIndex, const unsigned voiceGeneration)
    : system(owner), index(voiceIndex), generation(voiceGeneration)
{
}

// The generation ties the handle to one use of the slot: a handle with index 3 and generation 7
// finds nothing once voice 3 has been freed and counts 8.
Voice* Channel::FindVoice() const
{
    return system != nullptr ? system->FindVoice(index, generation) : nullptr;
}

Result Channel::SetVolume(const float volume)
{
    Voice* const voice = FindVoice();
    if (voice == nullptr)
    {
        return Result::InvalidHandle;
    }
    // Stored as given, without a clamp; ApplyGain limits only the final product that OpenAL
    // receives.
    voice->volume = volume;
    system->ApplyGain(*voice, system->CurrentClock());
    return Result::Ok;
}

// Gives the voice's own volume, without fades, mute or the master group.
Result Channel::GetVolume(float* volume) const
{
    Voice* const voice = FindVoice();
    if (voice == nullptr)
    {
        return Result::InvalidHandle;
    }
    if (volume == nullptr)
    {
        return Result::InvalidParam;
    }
    *volume = voice->volume;
    return Result::Ok;
}

// Mute is a factor of its own in ApplyGain, so unmuting brings the old volume back.
Result Channel::SetMute(const bool mute)
{
    Voice* const voice = FindVoice();
    if (voice == nullptr)
    {
        return Result::InvalidHandle;
    }
    voice->mute = mute;
    system->ApplyGain(*voice, system->CurrentClock());
    return Result::Ok;
}

Result Channel::GetMute(bool* mute) const
{
    Voice* const voice = FindVoice();
    if (voice == nullptr)
    {
        return Result::InvalidHandle;
    }
    if (mute == nullptr)
    {
        return Result::InvalidParam;
    }
    *mute = voice->mute;
    return Result::Ok;
}

Result Channel::SetPaused(const bool paused)
{
    Voice* const voice = FindVoice();
    if (voice == nullptr)
    {
        return Result::InvalidHandle;
    }
    // This is only the wish to pause: a voice still waiting for its start clock stays silent after
    // false is set, and starts when a later refresh finds the clock reached.
    voice->paused = paused;
    system->SyncPlayState(*voice);
    return Result::Ok;
}

Result Channel::GetPaused(bool* paused) const
{
    Voice* const voice = FindVoice();
    if (voice == nullptr)
    {
        return Result::InvalidHandle;
    }
    if (paused == nullptr)
    {
        return Result::InvalidParam;
    }
    *paused = voice->paused;
    return Result::Ok;
}

// Finding the voice is the whole answer, because the lookup frees a voice whose source has run
// out.
Result Channel::IsPlaying(bool* playing) const
{
    Voice* const voice = FindVoice();
    if (voice == nullptr)
    {
        return Result::InvalidHandle;
    }
    if (playing == nullptr)
    {
        return Result::InvalidParam;
    }
    *playing = true;
    return Result::Ok;
}

Result Channel::Stop()
{
    Voice* const voice = FindVoice();
    if (voice == nullptr)
    {
        return Result::InvalidHandle;
    }
    system->FreeVoice(*voice);
    return Result::Ok;
}

Result Channel::GetSystemObject(System** owner) const
{
    Voice* const voice = FindVoice();
    if (voice == nullptr)
    {
        return Result::InvalidHandle;
    }
    if (owner == nullptr)
    {
        return Result::InvalidParam;
    }
    *owner = system;
    return Result::Ok;
}

Result Channel::GetDSPClock(Clock* own, Clock* parent) const
{
    Voice* const voice = FindVoice();
    if (voice == nullptr)
    {
        return Result::InvalidHandle;
    }
    // Read once for both results, since on a loopback device each reading can move the clock on.
    const Clock now = system->CurrentClock();
    if (own != nullptr)
    {
        *own = now;
    }
    if (parent != nullptr)
    {
        *parent = now;
    }
    return Result::Ok;
}

Result Channel::AddFadePoint(const Clock clock, const float volume)
{
    Voice* const voice = FindVoice();
    if (voice == nullptr)
    {
        return Result::InvalidHandle;
    }
    std::vector<FadePoint>& fades = voice->fades;
    // Keeps the points sorted by clock, as FadeAt needs. A new point goes behind those of the same
    // clock, so adding volume 1 and then 0 at clock 100 makes a sudden drop there.
    const std::vector<FadePoint>::iterator after = std::upper_bound(
        fades.begin(), fades.end(), clock,
        [](const Clock at, const FadePoint& point) { return at < point.clock; });
    fades.insert(after, FadePoint{clock, volume});
    system->ApplyGain(*voice, system->CurrentClock());
    return Result::Ok;
}

Result Channel::SetDelay(const Clock start, const Clock end, const bool stopChannels)
{
    Voice* const voice = FindVoice();
    if (voice == nullptr)
    {
        return Result::InvalidHandle;
    }
    voice->delayStart = start;
    voice->delayEnd = end;
    // An end of 0 means no end, and a start of 0 never holds the voice. Both are absolute clock
    // values, not lengths.
    voice->hasDelayEnd = end != 0;
    voice->stopAtEnd = stopChannels;
    // Applied at once: an end that has already passed frees or pauses the voice here, so the voice
    // must not be used after this call.
    system->RefreshVoice(*voice, system->CurrentClock());
    return Result::Ok;
}

Result Channel::Set3DAttributes(const Vector* position, const Vector* velocity, const Vector*)
{
    Voice* const voice = FindVoice();
    if (voice == nullptr)
    {
        return Result::InvalidHandle;
    }
    if (!voice->is3D)
    {
        return Result::Needs3D;
    }
    if (position != nullptr)
    {
        // Z changes sign for OpenAL's right-handed axes, as in ToOpenAL; the listener and the
        // sources have to agree on this.
        alSource3f(voice->source, AL_POSITION, position->x, position->y, -position->z);
    }
    if (velocity != nullptr)
    {
        alSource3f(voice->source, AL_VELOCITY, velocity->x, velocity->y, -velocity->z);
    }
    return Result::Ok;
}

ChannelGroup::ChannelGroup(System* owner)
    : system(owner)
{
}

Result ChannelGroup::SetVolume(const float newVolume)
{
    // Stored even when no context can be made current; later gain calculations read it from here.
    volume = newVolume;
    if (system->MakeCurrent())
    {
        system->Sweep(system->CurrentClock());
    }
    return Result::Ok;
}

Result ChannelGroup::GetVolume(float* outVolume) const
{
    if (outVolume == nullptr)
    {
        return Result::InvalidParam;
    }
    *outVolume = volume;
    return Result::Ok;
}

Result ChannelGroup::SetMute(const bool newMute)
{
    mute = newMute;
    if (system->MakeCurrent())
    {
        system->Sweep(system->CurrentClock());
    }
    return Result::Ok;
}

Result ChannelGroup::GetMute(bool* outMute) const
{
    if (outMute == nullptr)
    {
        return Result::InvalidParam;
    }
    *outMute = mute;
    return Result::Ok;
}

// Asks the system's checked clock, so without a context the caller gets an error and both outputs
// stay untouched.
Result ChannelGroup::GetDSPClock(Clock* own, Clock* parent) const
{
    Clock now = 0;
    const Result result = system->GetDSPClock(&now);
    if (result != Result::Ok)
    {
        return result;
    }
    if (own != nullptr)
    {
        *own = now;
    }
    if (parent != nullptr)
    {
        *parent = now;
    }
    return Result::Ok;
}

}

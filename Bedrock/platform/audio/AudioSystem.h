#pragma once

#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioSound.h"
#include "platform/audio/AudioTypes.h"
#include "platform/audio/AudioVoice.h"

#include <chrono>
#include <string>
#include <vector>

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace audio
{

class System;
struct DecodedAudio;

Result CreateSystem(System** system);

// Systems created from now on skip the sound card and open the loopback
// device at once, as tests do to render and measure what plays.
void UseLoopbackOnly(bool only);

// The output: a sound device, or the loopback device when none opens, so
// that every call behaves the same without a sound card. Main thread only.
class System
{
public:
    // 1 once a device (possibly the loopback one) has opened, else 0.
    Result GetNumDrivers(int* count);
    Result Init(int maxChannels);
    Result Release();

    Result Set3DSettings(float dopplerScale, float distanceFactor, float rolloffScale);
    Result Set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity,
                                   const Vector* forward, const Vector* up);
    Result GetMasterChannelGroup(ChannelGroup** group);
    Result GetSoftwareFormat(int* rate, int* channels) const;
    Result GetDSPClock(Clock* clock);

    Result CreateSound(const char* path, unsigned mode, Sound** sound);
    // Several at once, decoded side by side; sounds and results line up with
    // the paths, a failed one null.
    void   CreateSounds(const std::vector<std::string>& paths, unsigned mode, std::vector<Sound*>* made,
                        std::vector<Result>* results);
    // group: null or the master group.
    Result PlaySound(Sound* sound, ChannelGroup* group, bool paused, Channel* channel);

    // Loopback output. With the manual clock nothing advances until the
    // caller renders; otherwise each call catches up with the wall clock.
    bool   IsLoopback() const { return loopback; }
    void   SetManualClock(bool manual);
    // Interleaved stereo floats, frames * 2 of them.
    Result RenderSamples(float* interleaved, int frames);

private:
    friend Result CreateSystem(System** system);
    friend class Channel;
    friend class ChannelGroup;
    friend class Sound;

    System();
    ~System() = default;

    bool   MakeCurrent() const;
    void   OpenDevice();
    Clock  CurrentClock();
    void   CatchUpWithWallClock();
    void   RenderBlock(float* interleaved, int frames);
    void   Sweep(Clock now);
    void   RefreshVoice(Voice& voice, Clock now);
    void   SyncPlayState(Voice& voice);
    void   ApplyGain(Voice& voice, Clock now);
    static float FadeAt(const std::vector<FadePoint>& fades, Clock now);
    static size_t BatchEnd(const std::vector<std::string>& paths, size_t first);
    void   FreeVoice(Voice& voice);
    Voice* FindVoice(int index, unsigned generation);
    Result UploadSound(const DecodedAudio& decoded, unsigned mode, Sound** sound);
    bool   OwnsSound(const Sound* sound) const;
    void   ReleaseSound(Sound* sound);

    ALCdevice_struct*  device = nullptr;
    ALCcontext_struct* context = nullptr;
    bool               probed = false;
    bool               loopback = false;
    bool               manualClock = false;
    int                rate = 48000;
    float              referenceDistance = 1.0f;
    float              maxDistance = 10000.0f;
    float              rolloff = 1.0f;
    ChannelGroup       master;
    std::vector<Voice> voices;
    std::vector<Sound*> sounds;

    // The loopback clock: frames rendered so far, and the wall-clock anchor
    // that automatic catch-up renders towards.
    Clock                                 renderedFrames = 0;
    std::chrono::steady_clock::time_point wallAnchor;
    Clock                                 anchorFrames = 0;
    std::vector<float>                    scratch;

    // A sound card's clock: the time since Init, counted at the output rate.
    std::chrono::steady_clock::time_point startTime;
};

}

#pragma once

#include "platform/audio/AudioChannel.h"
#include "platform/audio/AudioSound.h"
#include "platform/audio/AudioSystem.h"

#include <map>
#include <string>
#include <vector>

// One playback slot; free while its channel is null. A freed slot keeps its name.
struct SoundSlot
{
    std::string    name;
    audio::Channel channel;
};

// One call of the sound manager by name, kept while its call log is on, so
// tests hear what gameplay asked for without listening to the output.
struct SoundCall
{
    enum Kind
    {
        Play,
        Stop,
        StopAll,
        Volume,
        MasterVolume,
        FadeIn,
        FadeOut,
        FadeOutAll,
    };

    // The manager's update count when the call came: frame n's calls after
    // its sound update carry n.
    int         frame = 0;
    Kind        kind = Play;
    // Empty for the calls on every sound.
    std::string name;
    bool        loop = false;
    // The volume asked for, or a fade's seconds.
    float       value = 0.0f;
    // A play that started a channel: the sound was known and a slot free.
    bool        sounded = false;
};

// Plays the ".ogg" files under the assets folder by file stem, in 64 slots.
class SoundManager
{
public:
    static constexpr int SLOT_COUNT = 64;

    static SoundManager& GetInstance();

    void LoadAudio();
    void Update();

    void PlayAudio(std::string name, bool loop, float volume);
    void StopAudio(std::string name);
    void SetVolume(std::string name, float volume);
    void GetVolume(std::string name, float* volume);
    void SetVolume(float volume);
    void MuteToggle();
    void PauseToggleAllAudio();
    void SetPauseAllAudio(bool paused);
    void StopAllAudio();
    void FadeInAudio(std::string name, float seconds);
    void FadeOutAudio(std::string name, float seconds);
    void FadeOutAllAudio(float seconds);

    // One slot each; an index outside the table does nothing.
    void PlayAudio(int slot, std::string name, bool loop, audio::Vector* position, audio::Vector* velocity);
    void MuteToggle(int slot);
    void Pause(int slot);
    void StopAudio(int slot);

    audio::System*                      system = nullptr;
    audio::ChannelGroup*                masterGroup = nullptr;
    std::map<std::string, audio::Sound*> sounds;    // null: the file could not be read
    float                               masterVolume = 1.0f;
    std::map<std::string, std::string>  paths;
    std::vector<SoundSlot>              slots;
    audio::Vector                       listenerVelocity;
    audio::Vector                       listenerUp;
    audio::Vector                       listenerForward;
    audio::Vector                       listenerPosition;
    // Updates since start-up; tests may set it back.
    int                                 updateCount = 0;
    bool                                logCalls = false;
    std::vector<SoundCall>              callLog;

private:
    SoundManager();
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    void                WalkAssets(const std::string& folder);
    void                CreatePendingSounds();
    audio::Sound*       PrepareSound(const std::string& name, bool loop);
    audio::Channel*     LastChannelNamed(const std::string& name);
    void                FadeOutSlot(SoundSlot& slot, float seconds);
    static audio::Clock FadeEnd(audio::Channel& channel, float seconds, audio::Clock* start);
    static bool         ValidSlot(int slot);
    void                LogCall(SoundCall::Kind kind, const std::string& name, bool loop, float value,
                                bool sounded);
};

/*
 * Plays sounds by name through a fixed table of slots, each holding one channel. Walking the
 * assets folder only records paths; Update later turns them into sounds, so a name can be played
 * only after an update has followed the walk. Update must keep running, as it also frees the slots
 * of sounds that have ended and passes the listener on. Calls by name act on the slots that carry
 * the name, and those that play, stop, fade or set a volume are logged on request.
 */
#include "platform/SoundManager.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace
{

const char* const ASSETS_FOLDER = ".//assets//";

}

SoundManager& SoundManager::GetInstance()
{
    // Built on the first call, which therefore opens the output and walks the assets folder, and
    // destroyed at program exit.
    static SoundManager instance;
    return instance;
}

SoundManager::SoundManager()
    : slots(SLOT_COUNT)
{
    if (audio::CreateSystem(&system) != audio::Result::Ok)
    {
        // With a null system Update returns before it creates any sound, so PrepareSound finds
        // none and the play methods return before they would use system.
        system = nullptr;
        return;
    }
    int drivers = 0;
    system->GetNumDrivers(&drivers);
    // Without a driver the assets are not walked here and masterGroup stays null, while system
    // itself is kept and released at exit.
    if (drivers == 0)
    {
        return;
    }
    listenerVelocity = {0.0f, 0.0f, 0.0f};
    listenerUp = {0.0f, 1.0f, 0.0f};
    listenerForward = {0.0f, 0.0f, 1.0f};
    listenerPosition = {0.0f, 0.0f, 0.0f};
    system->Init(SLOT_COUNT);
    system->Set3DSettings(0.1f, 0.1f, 0.1f);
    system->GetMasterChannelGroup(&masterGroup);
    LoadAudio();
}

SoundManager::~SoundManager()
{
    // Closing the output at exit keeps the device from being reported as leaked.
    if (system != nullptr)
    {
        system->Release();
    }
}

void SoundManager::LoadAudio()
{
    std::error_code error;
    // A missing folder is passed over silently: there is then nothing to play. A repeated call
    // adds new files, but names that already have a sound keep it.
    if (!std::filesystem::is_directory(ASSETS_FOLDER, error))
    {
        return;
    }
    try
    {
        WalkAssets(ASSETS_FOLDER);
    }
    catch (const std::system_error& exception)
    {
        std::cerr << "Exception :: " << exception.what();
    }
}

// Sorted by name within each folder, so which of two files with one stem
// wins is the same on every machine.
void SoundManager::WalkAssets(const std::string& folder)
{
    std::error_code                    error;
    std::vector<std::filesystem::path> entries;
    // A failed step ends the loop through error, and the folder is then dropped as a whole, with
    // the entries gathered so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        entries.push_back(it->path());
    }
    if (error)
    {
        std::cerr << "Error While Accessing : " << folder << " :: " << error.message() << "\n";
        return;
    }
    std::sort(entries.begin(), entries.end());
    for (const std::filesystem::path& entry : entries)
    {
        // The path as walked, so every recorded path starts with the assets folder.
        const std::string walked = folder + (folder.back() == '/' ? "" : "/") + entry.filename().string();
        // symlink_status does not follow links, so a linked folder is never entered and a link to
        // a parent cannot make the walk endless. A link to an ".ogg" file is still taken, because
        // is_regular_file below does follow it.
        const std::filesystem::file_status status = std::filesystem::symlink_status(entry, error);
        if (error)
        {
            std::cerr << "Error While Accessing : " << walked << " :: " << error.message() << "\n";
            error.clear();
            continue;
        }
        if (std::filesystem::is_directory(status))
        {
            WalkAssets(walked);
            continue;
        }
        if (!std::filesystem::is_regular_file(entry, error) || entry.extension() != ".ogg")
        {
            error.clear();
            continue;
        }
        const std::string name = entry.stem().string();
        // The last path walked wins: with a/hit.ogg and b/hit.ogg, "hit" plays the one in b. Once
        // a sound exists under the name, its recorded path no longer changes.
        if (sounds.find(name) == sounds.end())
        {
            paths[name] = walked;
        }
    }
}

void SoundManager::Update()
{
    // Counted before the null check, so the frames in the call log advance even without a sound
    // system.
    ++updateCount;
    if (system == nullptr)
    {
        return;
    }
    CreatePendingSounds();
    // A sound that has ended holds its slot until this loop runs. Without regular updates the 64
    // slots would fill up and plays by name would find none free.
    for (SoundSlot& slot : slots)
    {
        if (slot.channel.IsNull())
        {
            continue;
        }
        bool playing = false;
        if (slot.channel.IsPlaying(&playing) != audio::Result::Ok || !playing)
        {
            slot.channel.Stop();
            slot.channel = audio::Channel();
        }
    }
    // The listener fields are read here, so a change to them takes effect with the next update.
    system->Set3DListenerAttributes(0, &listenerPosition, &listenerVelocity, &listenerForward, &listenerUp);
}

// In name order, each tried once: a file that cannot be read stays a null sound.
void SoundManager::CreatePendingSounds()
{
    std::vector<std::string> names;
    std::vector<std::string> files;
    // names and files grow in step, and the results are read back by the same index, so entry i of
    // all four vectors means the same sound.
    for (const auto& [name, path] : paths)
    {
        if (sounds.find(name) == sounds.end())
        {
            names.push_back(name);
            files.push_back(path);
        }
    }
    if (names.empty())
    {
        return;
    }
    std::vector<audio::Sound*> made;
    std::vector<audio::Result> results;
    system->CreateSounds(files, audio::Mode3D, &made, &results);
    for (size_t i = 0; i < names.size(); ++i)
    {
        // Without an output nothing can play, and that is no fault of the file.
        if (results[i] != audio::Result::Ok && results[i] != audio::Result::NotReady)
        {
            std::cerr << "Could not load sound file : " << files[i] << " :: " << audio::ResultText(results[i]) << "\n";
        }
        // Failures are stored as well: an entry in sounds, even a null one, is what keeps the next
        // update from trying the file again.
        sounds[names[i]] = made[i];
    }
}

// The mode is set on the sound itself before every play, even one that finds
// no free slot.
audio::Sound* SoundManager::PrepareSound(const std::string& name, const bool loop)
{
    const std::map<std::string, audio::Sound*>::iterator found = sounds.find(name);
    // An unknown name and a file that failed to load look the same to the caller. A name recorded
    // since the last update is still unknown here.
    if (found == sounds.end() || found->second == nullptr)
    {
        return nullptr;
    }
    audio::Sound* const sound = found->second;
    if (loop)
    {
        sound->SetMode(audio::ModeLoopNormal);
        sound->SetLoopCount(-1);
    }
    else
    {
        sound->SetMode(audio::ModeLoopOff);
    }
    return sound;
}

void SoundManager::PlayAudio(const std::string name, const bool loop, const float volume)
{
    audio::Sound* const sound = PrepareSound(name, loop);
    const std::vector<SoundSlot>::iterator free = std::find_if(
        slots.begin(), slots.end(), [](const SoundSlot& slot) { return slot.channel.IsNull(); });
    if (sound == nullptr || free == slots.end())
    {
        LogCall(SoundCall::Play, name, loop, volume, false);
        return;
    }
    free->name = name;
    system->PlaySound(sound, nullptr, false, &free->channel);
    // A volume of zero or below means the master volume: with masterVolume at 0.5, asking for 0
    // plays at 0.5 and asking for 0.3 plays at 0.3. The log keeps the volume as it was asked for.
    free->channel.SetVolume(volume > 0.0f ? volume : masterVolume);
    // The channel tells whether the play worked: if it is still null, the slot stays free for the
    // next play.
    LogCall(SoundCall::Play, name, loop, volume, !free->channel.IsNull());
}

void SoundManager::PlayAudio(const int slot, const std::string name, const bool loop, audio::Vector* position,
                             audio::Vector* velocity)
{
    if (!ValidSlot(slot))
    {
        return;
    }
    audio::Sound* const sound = PrepareSound(name, loop);
    if (sound == nullptr)
    {
        LogCall(SoundCall::Play, name, loop, 0.0f, false);
        return;
    }
    SoundSlot& target = slots[slot];
    if (target.channel.IsNull())
    {
        target.name = name;
    }
    // A channel already in the slot plays on, no longer tracked.
    audio::Channel played;
    // Started into a local channel, so that a failed play leaves the slot's present channel in
    // place.
    if (system->PlaySound(sound, nullptr, false, &played) != audio::Result::Ok)
    {
        LogCall(SoundCall::Play, name, loop, 0.0f, false);
        return;
    }
    target.channel = played;
    target.channel.Set3DAttributes(position, velocity, position);
    target.channel.SetVolume(masterVolume);
    LogCall(SoundCall::Play, name, loop, 0.0f, true);
}

void SoundManager::StopAudio(const std::string name)
{
    // Logged before the search, so the call is recorded even when no slot matches.
    LogCall(SoundCall::Stop, name, false, 0.0f, false);
    // One sound can play in several slots at once, so the loop goes through them all and does not
    // end at the first match.
    for (SoundSlot& slot : slots)
    {
        if (slot.name == name)
        {
            slot.channel.Stop();
            slot.channel = audio::Channel();
        }
    }
}

void SoundManager::SetVolume(const std::string name, const float volume)
{
    LogCall(SoundCall::Volume, name, false, volume, false);
    // Only present slots change. masterVolume stays as it is, and a later play of the same name
    // starts at its own volume.
    for (SoundSlot& slot : slots)
    {
        if (slot.name == name)
        {
            slot.channel.SetVolume(volume);
        }
    }
}

void SoundManager::GetVolume(const std::string name, float* volume)
{
    // Each matching slot writes to volume in turn, so a later slot's answer replaces an earlier
    // one's. With no match, volume is left as the caller set it.
    for (SoundSlot& slot : slots)
    {
        if (slot.name == name)
        {
            slot.channel.GetVolume(volume);
        }
    }
}

void SoundManager::SetVolume(const float volume)
{
    LogCall(SoundCall::MasterVolume, "", false, volume, false);
    masterVolume = volume;
    // Every slot takes the new volume, which replaces those set by name or given to a play. Later
    // plays without a volume of their own start from it too.
    for (SoundSlot& slot : slots)
    {
        slot.channel.SetVolume(volume);
    }
}

void SoundManager::MuteToggle()
{
    // Each slot flips its own state, so a mix stays a mix: muted and sounding channels trade
    // places.
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
    {
        MuteToggle(slot);
    }
}

void SoundManager::PauseToggleAllAudio()
{
    for (int slot = 0; slot < SLOT_COUNT; ++slot)
    {
        Pause(slot);
    }
}

void SoundManager::SetPauseAllAudio(const bool paused)
{
    // Sets one state for all slots, whatever each had before, where PauseToggleAllAudio flips them
    // one by one.
    for (SoundSlot& slot : slots)
    {
        slot.channel.SetPaused(paused);
    }
}

void SoundManager::StopAllAudio()
{
    LogCall(SoundCall::StopAll, "", false, 0.0f, false);
    for (SoundSlot& slot : slots)
    {
        slot.channel.Stop();
        slot.channel = audio::Channel();
    }
}

// Freed slots keep their names, so only slots that still play are looked at:
// a stale name in a later slot must not keep a fade-in from fading.
audio::Channel* SoundManager::LastChannelNamed(const std::string& name)
{
    // Searched from the end: with the name playing in slots 2 and 5, slot 5 is returned. The
    // pointer reaches into slots, so the table must not be resized while it is in use.
    for (std::vector<SoundSlot>::reverse_iterator slot = slots.rbegin(); slot != slots.rend(); ++slot)
    {
        if (slot->name == name && !slot->channel.IsNull())
        {
            return &slot->channel;
        }
    }
    return nullptr;
}

// The end of a fade of the given length on the output clock, from now.
audio::Clock SoundManager::FadeEnd(audio::Channel& channel, const float seconds, audio::Clock* start)
{
    audio::System* owner = nullptr;
    // Stays 0 when the channel names no system; the fade then has no length and its end equals its
    // start.
    int            rate = 0;
    audio::Clock   parentClock = 0;
    channel.GetSystemObject(&owner);
    if (owner != nullptr)
    {
        owner->GetSoftwareFormat(&rate, nullptr);
    }
    channel.GetDSPClock(nullptr, &parentClock);
    *start = parentClock;
    // A negative length would not convert to a clock: it means now.
    const float frames = static_cast<float>(rate) * seconds;
    // At a rate of 48000, a fade of 0.5 seconds from clock 10000 ends at 10000 + 24000 = 34000.
    return parentClock + (frames > 0.0f ? static_cast<audio::Clock>(frames) : 0);
}

void SoundManager::FadeInAudio(const std::string name, const float seconds)
{
    LogCall(SoundCall::FadeIn, name, false, seconds, false);
    audio::Channel* channel = LastChannelNamed(name);
    if (channel == nullptr)
    {
        // Volume 0 makes PlayAudio use the master volume. The log then holds a play right after
        // the fade-in. The channel is looked up again because the play may have found no sound or
        // no free slot.
        PlayAudio(name, false, 0.0f);
        channel = LastChannelNamed(name);
    }
    if (channel == nullptr)
    {
        return;    // nothing plays, so there is nothing to fade
    }
    audio::Clock       start = 0;
    const audio::Clock end = FadeEnd(*channel, seconds, &start);
    // A channel that was already playing is also taken from level 0, without being started again.
    channel->AddFadePoint(start, 0.0f);
    channel->AddFadePoint(end, 1.0f);
}

void SoundManager::FadeOutSlot(SoundSlot& slot, const float seconds)
{
    audio::Clock       start = 0;
    // One end clock serves both the last fade point and the delay, so the fade and the channel's
    // end cannot drift apart. The slot itself is freed by a later Update, once the channel no
    // longer plays.
    const audio::Clock end = FadeEnd(slot.channel, seconds, &start);
    slot.channel.AddFadePoint(start, 1.0f);
    slot.channel.AddFadePoint(end, 0.0f);
    slot.channel.SetDelay(0, end, true);
}

void SoundManager::FadeOutAudio(const std::string name, const float seconds)
{
    LogCall(SoundCall::FadeOut, name, false, seconds, false);
    for (SoundSlot& slot : slots)
    {
        // Every playing match fades out, unlike a fade-in, which takes a single channel. Free
        // slots are skipped, since their names may be left from earlier sounds.
        if (slot.name == name && !slot.channel.IsNull())
        {
            FadeOutSlot(slot, seconds);
        }
    }
}

void SoundManager::FadeOutAllAudio(const float seconds)
{
    LogCall(SoundCall::FadeOutAll, "", false, seconds, false);
    for (SoundSlot& slot : slots)
    {
        if (!slot.channel.IsNull())
        {
            FadeOutSlot(slot, seconds);
        }
    }
}

void SoundManager::MuteToggle(const int slot)
{
    if (!ValidSlot(slot))
    {
        return;
    }
    bool mute = false;
    // The state is flipped only when the channel could report it; otherwise the false above would
    // be taken for a real answer.
    if (slots[slot].channel.GetMute(&mute) == audio::Result::Ok)
    {
        slots[slot].channel.SetMute(!mute);
    }
}

void SoundManager::Pause(const int slot)
{
    if (!ValidSlot(slot))
    {
        return;
    }
    bool paused = false;
    if (slots[slot].channel.GetPaused(&paused) == audio::Result::Ok)
    {
        slots[slot].channel.SetPaused(!paused);
    }
}

void SoundManager::StopAudio(const int slot)
{
    if (!ValidSlot(slot))
    {
        return;
    }
    // Logged before the stop under the slot's kept name, which may belong to a sound that has
    // already ended.
    LogCall(SoundCall::Stop, slots[slot].name, false, 0.0f, false);
    slots[slot].channel.Stop();
    slots[slot].channel = audio::Channel();
}

bool SoundManager::ValidSlot(const int slot)
{
    return slot >= 0 && slot < SLOT_COUNT;
}

void SoundManager::LogCall(const SoundCall::Kind kind, const std::string& name, const bool loop, const float value,
                           const bool sounded)
{
    if (logCalls)
    {
        // The log only grows here, so whoever turns it on must also empty it.
        callLog.push_back({ updateCount, kind, name, loop, value, sounded });
    }
}

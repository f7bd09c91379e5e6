/*
 * Sets up the shared sound manager once, then lets tests render its output by hand and measure the
 * level. Rendering and resetting both go through LoopbackSoundManager, so either may be the first
 * call. The manager outlives each test, so its state carries over until ResetLoopbackSound.
 */
#include "tests/LoopbackSound.h"

#include <cmath>
#include <vector>

SoundManager& LoopbackSoundManager()
{
    static SoundManager& sounds = []() -> SoundManager&
    {
        // Chosen before GetInstance below, so a manager made there already finds the loopback set.
        audio::UseLoopbackOnly(true);
        SoundManager& made = SoundManager::GetInstance();
        if (made.system != nullptr)
        {
            made.system->SetManualClock(true);
        }
        made.Update();
        return made;
    }();
    return sounds;
}

float RenderLoopback(const int frames)
{
    SoundManager& sounds = LoopbackSoundManager();
    if (sounds.system == nullptr || frames <= 0)
    {
        return 0.0f;
    }
    std::vector<float> samples(static_cast<size_t>(frames) * 2);
    sounds.system->RenderSamples(samples.data(), frames);
    double sum = 0.0;
    for (const float sample : samples)
    {
        sum += static_cast<double>(sample) * sample;
    }
    // Both channels share the mean: 0.5 on the left and silence on the right give sqrt(0.25 / 2),
    // about 0.354.
    return static_cast<float>(std::sqrt(sum / samples.size()));
}

void ResetLoopbackSound()
{
    SoundManager& sounds = LoopbackSoundManager();
    sounds.logCalls = false;
    sounds.StopAllAudio();
    sounds.SetVolume(1.0f);
    if (sounds.masterGroup != nullptr)
    {
        sounds.masterGroup->SetVolume(1.0f);
        sounds.masterGroup->SetMute(false);
    }
    for (SoundSlot& slot : sounds.slots)
    {
        slot.name.clear();
    }
    for (const std::pair<const std::string, audio::Sound*>& entry : sounds.sounds)
    {
        if (entry.second != nullptr)
        {
            entry.second->Release();
        }
    }
    // The table holds plain pointers, so they had to be released before this drops them.
    sounds.sounds.clear();
    sounds.paths.clear();
    sounds.callLog.clear();
    sounds.updateCount = 0;
}

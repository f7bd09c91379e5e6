// Start-up cost of the sounds: decoding 50 short ".ogg" files and starting the
// first play of each, as the first frame does after the folder walk. "theirs"
// makes the sounds one after another; "ours" decodes several side by side.

#include "Compare.h"

#include "platform/SoundManager.h"
#include "platform/audio/AudioSystem.h"

#include "tests/OggFixtures.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

constexpr int   FILE_COUNT = 50;
constexpr float FILE_SECONDS = 0.5f;

// A working folder whose assets hold the fixtures, made once.
const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = []
    {
        const std::filesystem::path made =
            std::filesystem::temp_directory_path() / ("orrelune-sound-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(made / "assets");
        for (int i = 0; i < FILE_COUNT; ++i)
        {
            char name[32];
            std::snprintf(name, sizeof(name), "Sound%02d.ogg", i);
            ToneShape tone;
            tone.seconds = FILE_SECONDS;
            tone.frequency = 220.0f + 10.0f * i;
            WriteToneOgg((made / "assets" / name).string(), tone);
        }
        return made;
    }();
    return folder;
}

std::vector<std::string> FixturePaths()
{
    std::vector<std::string> paths;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(Folder() / "assets"))
    {
        paths.push_back(entry.path().string());
    }
    return paths;
}

// Made one by one, as a plain loop would, or as the engine's first update
// makes them, several decoded side by side; then each played once.
void FirstUpdate(benchmark::State& state, const bool batched)
{
    audio::UseLoopbackOnly(true);
    const std::vector<std::string> paths = FixturePaths();
    if (paths.size() != FILE_COUNT)
    {
        state.SkipWithError("the fixtures could not be written");
        return;
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        audio::System* system = nullptr;
        audio::CreateSystem(&system);
        system->Init(SoundManager::SLOT_COUNT);
        system->SetManualClock(true);
        state.ResumeTiming();

        std::vector<audio::Sound*> made(paths.size(), nullptr);
        if (batched)
        {
            std::vector<audio::Result> results;
            system->CreateSounds(paths, audio::Mode3D, &made, &results);
        }
        else
        {
            for (size_t i = 0; i < paths.size(); ++i)
            {
                system->CreateSound(paths[i].c_str(), audio::Mode3D, &made[i]);
            }
        }
        for (audio::Sound* sound : made)
        {
            audio::Channel channel;
            system->PlaySound(sound, nullptr, false, &channel);
        }

        state.PauseTiming();
        system->Release();
        state.ResumeTiming();
    }
    state.counters["per_file_us"] =
        benchmark::Counter(FILE_COUNT, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
    state.counters["audio_s"] = FILE_COUNT * FILE_SECONDS;
}

void BM_FirstUpdateOurs(benchmark::State& state)
{
    FirstUpdate(state, true);
}
BENCHMARK(BM_FirstUpdateOurs)->Name("FirstUpdate/ours")->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstUpdateTheirs(benchmark::State& state)
{
    FirstUpdate(state, false);
}
BENCHMARK(BM_FirstUpdateTheirs)->Name("FirstUpdate/theirs")->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine's own start-up, once: the folder walk at creation, the first
// update that makes every sound, and the first play of each.
void BM_SoundManagerStartUp(benchmark::State& state)
{
    audio::UseLoopbackOnly(true);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(Folder());
    using Clock = std::chrono::steady_clock;
    double walk = 0.0;
    double firstUpdate = 0.0;
    double plays = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        SoundManager& sounds = SoundManager::GetInstance();
        const Clock::time_point walked = Clock::now();
        sounds.Update();
        const Clock::time_point updated = Clock::now();
        for (const auto& [name, sound] : sounds.sounds)
        {
            sounds.PlayAudio(name, false, 0.0f);
        }
        const Clock::time_point played = Clock::now();
        walk = std::chrono::duration<double, std::milli>(walked - start).count();
        firstUpdate = std::chrono::duration<double, std::milli>(updated - walked).count();
        plays = std::chrono::duration<double, std::milli>(played - updated).count();
        sounds.StopAllAudio();
    }
    std::filesystem::current_path(previous);
    state.counters["walk_ms"] = walk;
    state.counters["first_update_ms"] = firstUpdate;
    state.counters["plays_ms"] = plays;
}
BENCHMARK(BM_SoundManagerStartUp)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}

int main(int argc, char** argv)
{
    const int result = bench::RunComparisons(argc, argv);
    std::error_code ignored;
    std::filesystem::remove_all(Folder(), ignored);
    return result;
}

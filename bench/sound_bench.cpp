// Start-up cost of the sounds: decoding 50 short ".ogg" files and starting the
// first play of each, as the first frame does after the folder walk. "theirs"
// makes the sounds one after another; "ours" decodes several side by side.

#include "Compare.h"

#include "platform/SoundManager.h"
#include "platform/audio/AudioSystem.h"

#include <vorbis/vorbisenc.h>

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

constexpr int   FILE_COUNT = 50;
constexpr float FILE_SECONDS = 0.5f;
constexpr int   RATE = 48000;

// The benchmark programs link only the engine, so the encoder that makes the
// fixtures is bound at run time.
struct Encoder
{
    decltype(&vorbis_info_init)           infoInit = nullptr;
    decltype(&vorbis_encode_init_vbr)     initVbr = nullptr;
    decltype(&vorbis_comment_init)        commentInit = nullptr;
    decltype(&vorbis_analysis_init)       analysisInit = nullptr;
    decltype(&vorbis_block_init)          blockInit = nullptr;
    decltype(&vorbis_analysis_headerout)  headerOut = nullptr;
    decltype(&vorbis_analysis_buffer)     buffer = nullptr;
    decltype(&vorbis_analysis_wrote)      wrote = nullptr;
    decltype(&vorbis_analysis_blockout)   blockOut = nullptr;
    decltype(&vorbis_analysis)            analysis = nullptr;
    decltype(&vorbis_bitrate_addblock)    addBlock = nullptr;
    decltype(&vorbis_bitrate_flushpacket) flushPacket = nullptr;
    decltype(&ogg_stream_init)            streamInit = nullptr;
    decltype(&ogg_stream_packetin)        packetIn = nullptr;
    decltype(&ogg_stream_pageout)         pageOut = nullptr;
    decltype(&ogg_stream_flush)           flush = nullptr;
    decltype(&ogg_stream_clear)           streamClear = nullptr;
    decltype(&vorbis_block_clear)         blockClear = nullptr;
    decltype(&vorbis_dsp_clear)           dspClear = nullptr;
    decltype(&vorbis_comment_clear)       commentClear = nullptr;
    decltype(&vorbis_info_clear)          infoClear = nullptr;
    bool                                  complete = false;
};

template<typename F>
bool Bind(void* library, const char* name, F* function)
{
    *function = reinterpret_cast<F>(dlsym(library, name));
    return *function != nullptr;
}

const Encoder& GetEncoder()
{
    static const Encoder encoder = []
    {
        Encoder e;
        void* const library = dlopen("libvorbisenc.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
        {
            return e;
        }
        e.complete = Bind(library, "vorbis_info_init", &e.infoInit) && Bind(library, "vorbis_encode_init_vbr", &e.initVbr)
                     && Bind(library, "vorbis_comment_init", &e.commentInit)
                     && Bind(library, "vorbis_analysis_init", &e.analysisInit)
                     && Bind(library, "vorbis_block_init", &e.blockInit)
                     && Bind(library, "vorbis_analysis_headerout", &e.headerOut)
                     && Bind(library, "vorbis_analysis_buffer", &e.buffer)
                     && Bind(library, "vorbis_analysis_wrote", &e.wrote)
                     && Bind(library, "vorbis_analysis_blockout", &e.blockOut)
                     && Bind(library, "vorbis_analysis", &e.analysis)
                     && Bind(library, "vorbis_bitrate_addblock", &e.addBlock)
                     && Bind(library, "vorbis_bitrate_flushpacket", &e.flushPacket)
                     && Bind(library, "ogg_stream_init", &e.streamInit)
                     && Bind(library, "ogg_stream_packetin", &e.packetIn)
                     && Bind(library, "ogg_stream_pageout", &e.pageOut)
                     && Bind(library, "ogg_stream_flush", &e.flush)
                     && Bind(library, "ogg_stream_clear", &e.streamClear)
                     && Bind(library, "vorbis_block_clear", &e.blockClear)
                     && Bind(library, "vorbis_dsp_clear", &e.dspClear)
                     && Bind(library, "vorbis_comment_clear", &e.commentClear)
                     && Bind(library, "vorbis_info_clear", &e.infoClear);
        return e;
    }();
    return encoder;
}

void WritePages(const Encoder& e, ogg_stream_state* stream, std::ofstream& out, const bool flush)
{
    ogg_page page;
    while (flush ? e.flush(stream, &page) != 0 : e.pageOut(stream, &page) != 0)
    {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }
}

void Drain(const Encoder& e, vorbis_dsp_state* dsp, vorbis_block* block, ogg_stream_state* stream, std::ofstream& out)
{
    while (e.blockOut(dsp, block) == 1)
    {
        e.analysis(block, nullptr);
        e.addBlock(block);
        ogg_packet packet;
        while (e.flushPacket(dsp, &packet) != 0)
        {
            e.packetIn(stream, &packet);
            WritePages(e, stream, out, false);
        }
    }
}

bool WriteTone(const std::string& path, const float frequency)
{
    const Encoder& e = GetEncoder();
    std::ofstream  out(path, std::ios::binary);
    if (!e.complete || !out)
    {
        return false;
    }
    vorbis_info info;
    e.infoInit(&info);
    e.initVbr(&info, 1, RATE, 0.4f);
    vorbis_comment comment;
    e.commentInit(&comment);
    vorbis_dsp_state dsp;
    e.analysisInit(&dsp, &info);
    vorbis_block block;
    e.blockInit(&dsp, &block);
    ogg_stream_state stream;
    e.streamInit(&stream, 1);
    ogg_packet header, commentHeader, codeHeader;
    e.headerOut(&dsp, &comment, &header, &commentHeader, &codeHeader);
    e.packetIn(&stream, &header);
    e.packetIn(&stream, &commentHeader);
    e.packetIn(&stream, &codeHeader);
    WritePages(e, &stream, out, true);

    const int frames = static_cast<int>(FILE_SECONDS * RATE);
    float**   samples = e.buffer(&dsp, frames);
    for (int i = 0; i < frames; ++i)
    {
        samples[0][i] = 0.5f * static_cast<float>(std::sin(2.0 * M_PI * frequency * i / RATE));
    }
    e.wrote(&dsp, frames);
    Drain(e, &dsp, &block, &stream, out);
    e.wrote(&dsp, 0);
    Drain(e, &dsp, &block, &stream, out);
    WritePages(e, &stream, out, true);

    e.streamClear(&stream);
    e.blockClear(&block);
    e.dspClear(&dsp);
    e.commentClear(&comment);
    e.infoClear(&info);
    return static_cast<bool>(out);
}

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
            WriteTone((made / "assets" / name).string(), 220.0f + 10.0f * i);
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

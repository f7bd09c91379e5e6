#include "factory/scenefbx/SceneFBX.h"
#include "factory/scenefbx/tests/ModelTestSupport.h"
#include "runtime/ThreadPool.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <thread>

namespace
{

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
const bool cShadowMemory = true;
#else
const bool cShadowMemory = false;
#endif

// The bytes of address space this process holds now.
size_t AddressSpace()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    return pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// Reads every model on a pool with the address space capped a little above
// what the process holds, and exits 0 when the big one failed and the others
// were read.
void ReadUnderACap(const ModelFolder& folder)
{
    std::map<std::string, SceneFBX> models;
    for (const char* name : { "A.Brimwick", "Big.Brimwick", "C.Brimwick" })
    {
        models[name].path = folder.Path(name);
        models[name].loadState = LoadState::Reading;
    }
    // Its threads and their stacks come before the cap.
    thread_pool pool;
    const rlimit cap { AddressSpace() + 96ull * 1024 * 1024, RLIM_INFINITY };
    if (::setrlimit(RLIMIT_AS, &cap) != 0)
    {
        std::exit(2);
    }
    for (std::pair<const std::string, SceneFBX>& model : models)
    {
        SceneFBX* const reading = &model.second;
        pool.submit([reading] { reading->ReadScene(); });
    }
    const std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool reading = true;
    while (reading && std::chrono::steady_clock::now() < deadline)
    {
        reading = false;
        for (const std::pair<const std::string, SceneFBX>& model : models)
        {
            reading = reading || model.second.loadState.Load() == LoadState::Reading;
        }
        std::this_thread::yield();
    }
    const bool expected = models["A.Brimwick"].loadState.Load() == LoadState::Parsed &&
                          models["Big.Brimwick"].loadState.Load() == LoadState::Failed &&
                          models["C.Brimwick"].loadState.Load() == LoadState::Parsed;
    std::cerr << (expected ? "as expected" : "not as expected") << std::endl;
    std::exit(expected ? 0 : 1);
}

// The renderer's background load, without the upload: the main thread sets
// Reading, a worker reads, and the main thread touches a model only once its
// state, loaded with acquire order, says the read has ended.
TEST(ModelPoolTest, TwentyModelsReadOnThePoolAreCompleteWhenTheirStateSaysSo)
{
    ModelFolder folder;
    std::map<unsigned, SceneFBX> scenes;
    for (unsigned id = 0; id < 20; ++id)
    {
        SceneFBX& model = scenes[id];
        const std::string name = "Model" + std::to_string(id) + ".Brimwick";
        const std::string text = id % 2 == 0 ? StaticPairJson() : SkinnedChainJson();
        // The last one has no file.
        model.path = id == 19 ? folder.Path(name) : folder.Write(name, text);
    }
    CerrCapture quiet;
    {
        thread_pool pool;
        for (std::pair<const unsigned, SceneFBX>& entry : scenes)
        {
            entry.second.loadState = LoadState::Reading;
            SceneFBX* const model = &entry.second;
            pool.submit([model] { model->ReadScene(); });
        }
        const std::chrono::steady_clock::time_point deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(30);
        unsigned ended = 0;
        std::map<unsigned, bool> checked;
        while (ended < scenes.size() && std::chrono::steady_clock::now() < deadline)
        {
            for (std::pair<const unsigned, SceneFBX>& entry : scenes)
            {
                const LoadState state = entry.second.loadState.Load();
                if (checked[entry.first] || state == LoadState::Reading)
                {
                    continue;
                }
                checked[entry.first] = true;
                ++ended;
                const SceneFBX& model = entry.second;
                SCOPED_TRACE(entry.first);
                if (entry.first == 19)
                {
                    EXPECT_EQ(state, LoadState::Failed);
                    continue;
                }
                ASSERT_EQ(state, LoadState::Parsed);
                const bool skinned = entry.first % 2 == 1;
                EXPECT_EQ(model.hasBones, skinned);
                EXPECT_EQ(model.positions.size(), skinned ? 2u : 6u);
                EXPECT_EQ(model.boneData.size(), model.positions.size());
                EXPECT_EQ(model.root.children.size(), skinned ? 1u : 2u);
                EXPECT_EQ(model.animations.size(), skinned ? 2u : 0u);
            }
            std::this_thread::yield();
        }
        EXPECT_EQ(ended, scenes.size());
    }
    EXPECT_EQ(quiet.Text(), folder.Path("Model19.Brimwick") + ": no model file here\n");
}

// Running out of memory on a worker ends that model in Failed with its line,
// and the reads beside it go on. The big file is sparse and under the size
// limit; the cap on the address space in the child makes taking it in fail.
TEST(ModelPoolTest, AReadThatRunsOutOfMemoryFailsAndTheOthersAreRead)
{
    if (cShadowMemory)
    {
        GTEST_SKIP() << "the sanitizers reserve address space of their own";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Static: the dying child leaves no folder behind.
    static const ModelFolder folder;
    folder.Write("A.Brimwick", StaticPairJson());
    folder.Write("C.Brimwick", SkinnedChainJson());
    std::filesystem::resize_file(folder.Write("Big.Brimwick", StaticPairJson()), 160ull * 1024 * 1024);
    EXPECT_EXIT(ReadUnderACap(folder), ::testing::ExitedWithCode(0), "Big\\.Brimwick: std::bad_alloc\n.*as expected");
}

} // namespace

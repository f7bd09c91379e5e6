#include "factory/scenefbx/SceneFBX.h"
#include "factory/scenefbx/tests/ModelTestSupport.h"
#include "runtime/ThreadPool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

namespace
{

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

} // namespace

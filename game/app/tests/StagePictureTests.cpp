// Each built stage drawn twice in the same state, through the program's own
// renderer on the committed content: once with the post-processing chain at
// the render size, as it was first built, and once as the game draws it,
// at half size with one blur pass a direction. The two pictures must agree: a small
// mean difference per channel, and no part of the picture that the full
// chain lights left dark.

#include "app/tests/ApplicationFixture.h"

#include "app/MainLoop.h"
#include "app/PlayState.h"
#include "factory/graphics/Graphics.h"
#include "runtime/FactoryInterface.h"
#include "runtime/LevelManager.h"
#include "runtime/ZTime.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{

const float cStep = 1.0f / 64.0f;
const int   cWidth = 320;
const int   cHeight = 180;
// Of 255, per channel, over the whole picture.
const double cMeanTolerance = 2.0;
// A block whose mean brightest channel reaches this is lit; it must keep at
// least a third of it.
const int    cBlock = 16;
const double cLit = 24.0;

class Picture
{
public:
    int                  width = 0;
    int                  height = 0;
    std::vector<uint8_t> rgba;
};

// Mean over the pixels of channel c's absolute difference.
double MeanDifference(const Picture& a, const Picture& b, int c)
{
    double sum = 0.0;
    for (size_t at = static_cast<size_t>(c); at < a.rgba.size(); at += 4)
    {
        sum += std::abs(static_cast<int>(a.rgba[at]) - static_cast<int>(b.rgba[at]));
    }
    return sum / static_cast<double>(a.rgba.size() / 4);
}

// The mean of the brightest channel over the block at (bx, by).
double BlockLevel(const Picture& picture, int bx, int by)
{
    double sum = 0.0;
    int count = 0;
    for (int y = by; y < std::min(by + cBlock, picture.height); ++y)
    {
        for (int x = bx; x < std::min(bx + cBlock, picture.width); ++x)
        {
            const size_t at = (static_cast<size_t>(y) * picture.width + x) * 4;
            sum += std::max({ picture.rgba[at], picture.rgba[at + 1], picture.rgba[at + 2] });
            ++count;
        }
    }
    return count > 0 ? sum / count : 0.0;
}

class StagePicture : public ApplicationTest
{
protected:
    void SetUp() override
    {
        ZTime::SetFixedStep(cStep);
        graphics& renderer = graphics::GetInstance();
        savedHalfSize = renderer.halfSizeBloom;
        StartInRunTree(Mode::Game);
        GetFactory()->Init();
        GetFactory()->PushUndoState(1);
        LevelManager::GetInstance().wantedScene = "ZQ_MainMenu";
    }

    void TearDown() override
    {
        graphics& renderer = graphics::GetInstance();
        renderer.halfSizeBloom = savedHalfSize;
        ZTime::ClearFixedStep();
        ApplicationTest::TearDown();
    }

    bool RunUntil(const std::function<bool()>& done, int frames)
    {
        for (int frame = 0; frame < frames && !done(); ++frame)
        {
            RunGuardedFrame(*application);
        }
        return done();
    }

    // The frame drawn now with the chain at half or at the render size,
    // read from the back buffer before it is presented.
    Picture Draw(bool halfSize)
    {
        graphics& renderer = graphics::GetInstance();
        renderer.halfSizeBloom = halfSize;
        renderer.CleanUp();
        renderer.CreateFrameBuffers();
        renderer.Render(0.0f);
        Picture picture;
        picture.width = renderer.width;
        picture.height = renderer.height;
        picture.rgba.resize(static_cast<size_t>(picture.width) * picture.height * 4);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.rgba.data());
        return picture;
    }

    void ExpectSamePicture(const std::string& stage)
    {
        SCOPED_TRACE(stage);
        const Picture reference = Draw(false);
        const Picture reduced = Draw(true);
        ASSERT_EQ(reduced.rgba.size(), reference.rgba.size());
        bool failed = false;
        for (int c = 0; c < 3; ++c)
        {
            const double mean = MeanDifference(reference, reduced, c);
            EXPECT_LE(mean, cMeanTolerance) << "channel " << c;
            failed = failed || mean > cMeanTolerance;
        }
        int litBlocks = 0;
        for (int by = 0; by < reference.height; by += cBlock)
        {
            for (int bx = 0; bx < reference.width; bx += cBlock)
            {
                const double lit = BlockLevel(reference, bx, by);
                if (lit < cLit)
                {
                    continue;
                }
                ++litBlocks;
                const double level = BlockLevel(reduced, bx, by);
                EXPECT_GE(level, lit / 3.0) << "the block at " << bx << ", " << by << " went dark";
                failed = failed || level < lit / 3.0;
            }
        }
        // A stage that shows nothing would agree with anything.
        EXPECT_GT(litBlocks, 0);
        if (failed)
        {
            const std::filesystem::path folder = std::filesystem::path(startFolder) / "screenshots";
            std::filesystem::create_directories(folder);
            WriteBmp((folder / (stage + "_full_chain.bmp")).string(), reference.width, reference.height,
                     reference.rgba);
            WriteBmp((folder / (stage + "_reduced_chain.bmp")).string(), reduced.width, reduced.height,
                     reduced.rgba);
        }
    }

    bool savedHalfSize = true;
};

TEST_F(StagePicture, EveryStageKeepsItsPictureWithTheChainAtHalfSize)
{
    ASSERT_TRUE(graphics::GetInstance().halfSizeBloom) << "the game draws its chain at the render size";
    DrainMessages();
    ASSERT_TRUE(RunUntil([] { return CurrentPlayState() == Playing; }, 30 * 64)) << "the splash never ended";
    graphics::GetInstance().ChangeResolution(cWidth, cHeight);
    graphics::GetInstance().Resize(cWidth, cHeight);
    for (const char* const stage : { "ZQ_MainMenu", "Level1S1", "Level1S3", "Level1S3_2" })
    {
        LevelManager::GetInstance().wantedScene = stage;
        ASSERT_TRUE(RunUntil([stage] { return GetFactory()->GetCurrentSceneName() == stage; }, 10 * 64))
            << stage << " never came";
        // A second of play: the stage's effects and overlay are up.
        RunUntil([] { return false; }, 64);
        ExpectSamePicture(stage);
    }
}

}

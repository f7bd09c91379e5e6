// The debug-line queue: batches drawn one by one and read back, and the
// frame drawing and emptying the queue.
#include "GraphicsTestSupport.h"

#include "factory/graphics/Graphics.h"

#include <GL/glew.h>

#include <gtest/gtest.h>

#include <vector>

using MathLib::ZMatrix4;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

// The target and the window are both this size, and the row numbers expected below depend on it:
// device y runs from -1 to 1, so one row is 2 / 30 high.
const int cWidth = 40;
const int cHeight = 30;

// The device y of the centre of pixel row.
float RowCentre(int row)
{
    // Aiming at the centre keeps a line off the border between two rows. Row 15 gives 15.5 / 30 *
    // 2 - 1 = 0.033.
    return (static_cast<float>(row) + 0.5f) / static_cast<float>(cHeight) * 2.0f - 1.0f;
}

std::vector<LineSegment> AcrossAtRow(int row)
{
    return { LineSegment(ZVector3(-1.0f, RowCentre(row), 0.0f), ZVector3(1.0f, RowCentre(row), 0.0f)) };
}

ZMatrix4 Shift(float x, float y)
{
    ZMatrix4 shift;
    shift.Translate(x, y, 0.0f);
    return shift;
}

// The rows that hold any drawn pixel.
std::vector<int> LitRows(const std::vector<uint8_t>& pixels)
{
    // Rows come out in ascending order and once each, whatever order the batches were drawn in.
    // Alpha counts as well, so the target has to read as all zeros where nothing was drawn.
    std::vector<int> rows;
    for (int y = 0; y < cHeight; ++y)
    {
        for (int x = 0; x < cWidth; ++x)
        {
            const uint8_t* const pixel = &pixels[(static_cast<size_t>(y) * cWidth + x) * 4];
            if (pixel[0] != 0 || pixel[1] != 0 || pixel[2] != 0 || pixel[3] != 0)
            {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

// The renderer is one shared instance that outlives each test, so queued lines and switched OpenGL
// state would reach the next test unless TearDown puts them back.
class DebugLines : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!StartRenderer())
        {
            GTEST_SKIP() << "no display";
        }
        target = std::make_unique<TestTarget>(cWidth, cHeight);
        // The tests compare exact bytes, alpha included; blending could mix the line's colour with
        // what is already in the target.
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        // Lines given straight in device coordinates.
        const Shader& program = renderer.programs["drawLines"];
        program.Use();
        program.SetMat4("vMat", ZMatrix4::cIdentity);
        program.SetMat4("projMat", ZMatrix4::cIdentity);
    }

    void TearDown() override
    {
        // The frame test has already let go of the target by now; resetting an empty pointer does
        // nothing.
        target.reset();
        glEnable(GL_DEPTH_TEST);
        renderer.ClearLines();
    }

    graphics& renderer = graphics::GetInstance();
    std::unique_ptr<TestTarget> target;
};

TEST_F(DebugLines, ABatchAcrossTheMiddleLandsOnItsRowOnlyInItsColour)
{
    renderer.DrawLines(AcrossAtRow(15), ZMatrix4::cIdentity, ZVector4(255.0f, 0.0f, 0.0f, 51.0f));
    const std::vector<uint8_t> pixels = target->Image();
    EXPECT_EQ(LitRows(pixels), std::vector<int>{ 15 });
    // The line ends exactly on the target's left and right edges, where the rasteriser may leave
    // out the end pixel, so the first and last columns are not checked.
    for (int x = 1; x < cWidth - 1; ++x)
    {
        const uint8_t* const pixel = &pixels[(15 * cWidth + x) * 4];
        ASSERT_EQ(std::vector<uint8_t>(pixel, pixel + 4), (std::vector<uint8_t>{ 255, 0, 0, 51 })) << "x " << x;
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DebugLines, TheModelMatrixMovesTheBatch)
{
    // Five rows up; two batches from one list, as callers queue them.
    const std::vector<LineSegment> line = AcrossAtRow(15);
    // A shift of 5 * 2 / 30 = 0.333 takes the centre of row 15 from 0.033 to 0.367, the centre of
    // row 20. The second shift of -0.667 takes it to -0.633, the centre of row 5.
    renderer.DrawLines(line, Shift(0.0f, 5.0f * 2.0f / cHeight), ZVector4(0.0f, 255.0f, 0.0f, 255.0f));
    renderer.DrawLines(line, Shift(0.0f, -10.0f * 2.0f / cHeight), ZVector4(0.0f, 0.0f, 255.0f, 255.0f));
    const std::vector<uint8_t> pixels = target->Image();
    EXPECT_EQ(LitRows(pixels), (std::vector<int>{ 5, 20 }));
    EXPECT_EQ(target->Pixel(20, 20), (std::vector<uint8_t>{ 0, 255, 0, 255 }));
    EXPECT_EQ(target->Pixel(20, 5), (std::vector<uint8_t>{ 0, 0, 255, 255 }));
}

TEST_F(DebugLines, AnEmptyBatchDrawsNothing)
{
    renderer.DrawLines({}, ZMatrix4::cIdentity, ZVector4(255.0f, 255.0f, 255.0f, 255.0f));
    EXPECT_TRUE(LitRows(target->Image()).empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(DebugLines, TheQueueKeepsCopiesUntilClearedAllThreeWays)
{
    std::vector<LineSegment> segments = AcrossAtRow(3);
    for (int i = 0; i < 3; ++i)
    {
        renderer.AddLines(segments, Shift(0.0f, static_cast<float>(i)), ZVector4(255.0f, 0.0f, 0.0f, 255.0f));
    }
    // Emptying the caller's list shows that the queue holds its own segments: batch 0 must still
    // have one afterwards.
    segments.clear();
    // An empty batch still takes a place, so the lists of batches, models and colours stay the
    // same length and one index serves all three.
    renderer.AddLines({}, ZMatrix4::cIdentity, ZVector4());
    ASSERT_EQ(renderer.lineBatches.size(), 4u);
    EXPECT_EQ(renderer.lineBatches[0].size(), 1u);
    EXPECT_TRUE(renderer.lineBatches[3].empty());
    EXPECT_EQ(renderer.lineModels.size(), 4u);
    // The translation sits in the fourth row of the matrix; the third batch was shifted by 2.
    EXPECT_EQ(renderer.lineModels[2].rows[3].y, 2.0f);
    EXPECT_EQ(renderer.lineColors.size(), 4u);
    renderer.ClearLines();
    EXPECT_TRUE(renderer.lineBatches.empty());
    EXPECT_TRUE(renderer.lineModels.empty());
    EXPECT_TRUE(renderer.lineColors.empty());
}

// The frame draws the queue over the window's picture through the camera,
// then empties it, so nothing is drawn twice.
TEST_F(DebugLines, TheFrameDrawsTheQueueIntoTheWindowAndEmptiesIt)
{
    target.reset();
    const Camera saved = renderer.camera;
    renderer.camera = MakeDefaultCamera(cWidth, cHeight);
    renderer.camera.Position = ZVector3(0.0f, 0.0f, 5.0f);
    renderer.camera.Front = ZVector3(0.0f, 0.0f, -1.0f);
    renderer.camera.Up = ZVector3(0.0f, 1.0f, 0.0f);
    renderer.AddLines({ LineSegment(ZVector3(-10.0f, 0.0f, 0.0f), ZVector3(10.0f, 0.0f, 0.0f)) },
                      ZMatrix4::cIdentity, ZVector4(255.0f, 255.0f, 255.0f, 255.0f));

    // Gives the row with the most red in column x, and that red value. Only a brighter pixel
    // replaces the best, so on a tie the lowest row wins, and an all-black column gives row 0 and
    // value 0.
    const auto brightestInColumn = [this](const std::vector<uint8_t>& pixels, int x)
    {
        int row = -1;
        int best = -1;
        for (int y = 0; y < renderer.height; ++y)
        {
            const int red = pixels[(static_cast<size_t>(y) * renderer.width + x) * 4];
            if (red > best)
            {
                best = red;
                row = y;
            }
        }
        return std::make_pair(row, best);
    };

    // The camera and the checked column use the constants while the lambda indexes by the
    // renderer's size, so the two have to agree before any pixel is read.
    ASSERT_EQ(renderer.width, cWidth);
    ASSERT_EQ(renderer.height, cHeight);
    const std::vector<uint8_t> first = RenderedWindow();
    EXPECT_TRUE(renderer.lineBatches.empty());
    EXPECT_TRUE(renderer.lineModels.empty());
    EXPECT_TRUE(renderer.lineColors.empty());
    const std::pair<int, int> lit = brightestInColumn(first, cWidth / 2);
    // The line projects to the border between rows 14 and 15, so rows 13 to 16 are accepted.
    EXPECT_GE(lit.first, cHeight / 2 - 2);
    EXPECT_LE(lit.first, cHeight / 2 + 1);
    // A smoothed one-pixel line over the black scene covers about half a row.
    EXPECT_GE(lit.second, 120);
    // The next frame has nothing left to draw: the cleared picture only.
    const std::vector<uint8_t> second = RenderedWindow();
    EXPECT_LT(brightestInColumn(second, cWidth / 2).second, 40);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    renderer.camera = saved;
}

} // namespace

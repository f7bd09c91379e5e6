#include "math/Random.h"

#include <gtest/gtest.h>

#include <vector>

using namespace MathLib;

namespace
{

class RandomTest : public ::testing::Test
{
protected:
    void SetUp() override { SeedRand(1); }
    void TearDown() override { SeedRand(1); }
};

// The first numbers of the start-up sequence: scene content tuned by hand
// depends on them.
TEST_F(RandomTest, StartsWithTheSameNumbersOnEveryRun)
{
    std::vector<int> drawn;
    for (int i = 0; i < 5; ++i)
    {
        drawn.push_back(Rand());
    }
    EXPECT_EQ(drawn, (std::vector<int>{ 41, 18467, 6334, 26500, 19169 }));
}

TEST_F(RandomTest, StaysInItsRangeAndReachesBothEnds)
{
    int lowest = cRandMax;
    int highest = 0;
    for (int i = 0; i < 200000; ++i)
    {
        const int value = Rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, cRandMax);
        lowest = value < lowest ? value : lowest;
        highest = value > highest ? value : highest;
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, cRandMax);
}

TEST_F(RandomTest, ReseedingRepeatsTheSequence)
{
    SeedRand(77);
    const int first = Rand();
    const int second = Rand();
    SeedRand(77);
    EXPECT_EQ(Rand(), first);
    EXPECT_EQ(Rand(), second);
}

// A draw below n is the next number modulo n; below nothing it is 0 and the
// sequence does not move.
TEST_F(RandomTest, DrawsBelowABoundByTheRemainderAndBelowNothingAsZero)
{
    EXPECT_EQ(RandBelow(361), 41);
    EXPECT_EQ(RandBelow(361), 18467 % 361);
    EXPECT_EQ(RandBelow(0), 0);
    EXPECT_EQ(RandBelow(-5), 0);
    EXPECT_EQ(RandBelow(1), 0);
    EXPECT_EQ(Rand(), 26500) << "the draw below 1 took a number, those below nothing none";
}

} // namespace

/*
 * Checks when a comparison reads its operands and how it treats signed and NaN values. The last
 * template argument decides the right-hand side: 1 stores its value at creation, 0 keeps its
 * address. The left side is read through a pointer at each Check in both forms. The pointed-to
 * variables must therefore outlive the condition.
 */
#include "infrastructure/Compare.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace
{

TEST(Compare, ByValueIgnoresLaterChangesOfTheRightHandSide)
{
    int count = 3;
    int limit = 5;
    const std::unique_ptr<CompareBase> test(MakeCompare<int, std::greater_equal<int>, 1>(&count, limit));

    EXPECT_FALSE(test->Check());
    // If the new limit were read, 3 >= 0 would hold and the next check would be true.
    limit = 0;
    EXPECT_FALSE(test->Check());
    count = 5;
    EXPECT_TRUE(test->Check());
}

TEST(Compare, ByPointerFollowsBothSides)
{
    int count = 3;
    int limit = 5;
    const std::unique_ptr<CompareBase> test(MakeCompare<int, std::greater_equal<int>, 0>(&count, limit));

    EXPECT_FALSE(test->Check());
    // Now 3 >= 3 holds without a change to count, so the right side is read afresh; lowering count
    // to 2 then does the same for the left.
    limit = 3;
    EXPECT_TRUE(test->Check());
    count = 2;
    EXPECT_FALSE(test->Check());
}

// The instances the behaviours use, on the values that separate them.
TEST(Compare, TheInstancesInUse)
{
    bool held = false;
    bool wanted = true;
    // Compared as unsigned, -1 would become the largest value and -1 <= 0 would fail.
    int spawnCount = -1;
    int zero = 0;
    float charge = 1.0f;
    float needed = 0.5f;
    // An ordered comparison with NaN is false on either side, so both NaN cases expect false.
    const float nan = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        const char*                  what;
        std::unique_ptr<CompareBase> test;
        bool                         expected;
    };
    Case cases[] = {
        { "bool == bool*", std::unique_ptr<CompareBase>(MakeCompare<bool, std::equal_to<bool>, 0>(&held, wanted)), false },
        { "bool == bool", std::unique_ptr<CompareBase>(MakeCompare<bool, std::equal_to<bool>, 1>(&held, false)), true },
        { "-1 <= 0, signed", std::unique_ptr<CompareBase>(MakeCompare<int, std::less_equal<int>, 1>(&spawnCount, 0)),
          true },
        { "int >= int*", std::unique_ptr<CompareBase>(MakeCompare<int, std::greater_equal<int>, 0>(&spawnCount, zero)),
          false },
        { "float > float*", std::unique_ptr<CompareBase>(new Compare<float, std::greater<float>, 0>(&charge, &needed)),
          true },
        { "NaN > float*", std::unique_ptr<CompareBase>(new Compare<float, std::greater<float>, 0>(&nan, &needed)),
          false },
        { "float > NaN", std::unique_ptr<CompareBase>(new Compare<float, std::greater<float>, 0>(&charge, &nan)),
          false },
    };
    // The cases are held by reference because their unique_ptr members cannot be copied.
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.test->Check(), c.expected) << c.what;
    }
}

} // namespace

#include "editor/DebugConsole.h"

#include <gtest/gtest.h>

#include <string>

TEST(DebugConsole, TextPassedThroughPercentSIsKeptAsWritten)
{
    DebugConsole console;
    console.AddLog("%s", "100%d done %s");
    ASSERT_EQ(console.items.size(), 1u);
    EXPECT_EQ(console.items[0], "100%d done %s");
}

TEST(DebugConsole, LongLineIsCutAt1023Characters)
{
    DebugConsole console;
    const std::string longLine(3000, 'x');
    console.AddLog("%s", longLine.c_str());
    ASSERT_EQ(console.items.size(), 1u);
    EXPECT_EQ(console.items[0], std::string(1023, 'x'));
}

TEST(DebugConsole, ClearEmptiesIt)
{
    DebugConsole console;
    console.AddLog("%s", "a");
    console.AddLog("%s", "b");
    console.Clear();
    EXPECT_TRUE(console.items.empty());
}

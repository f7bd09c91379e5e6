/*
 * Checks what AddLog stores, how it cuts and caps it, and that Clear drops it, by reading the
 * console's items directly.
 */
#include "editor/DebugConsole.h"

#include <gtest/gtest.h>

#include <string>

TEST(DebugConsole, TextPassedThroughPercentSIsKeptAsWritten)
{
    DebugConsole console;
    // The percent signs sit in an argument, so they must come out untouched; a second formatting
    // pass would look for arguments nobody gave.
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

// One warning a frame must not grow the console for ever.
TEST(DebugConsole, KeepsTheNewestTenThousandEntries)
{
    DebugConsole console;
    for (int i = 0; i < DebugConsole::MAX_ENTRIES + 5; ++i)
    {
        console.AddLog("line %d", i);
    }
    ASSERT_EQ(console.items.size(), 10000u);
    EXPECT_EQ(console.items.front(), "line 5");
    EXPECT_EQ(console.items.back(), "line 10004");
}

/*
 * Checks that Post keeps texts in the order they were posted and that TakeMessage removes one per
 * call, returning true until the queue is empty.
 */
#include "runtime/Messenger.h"

#include <gtest/gtest.h>

namespace
{

TEST(Messenger, KeepsMessagesOldestFirst)
{
    Messenger messenger;
    messenger.Post("initialized");
    messenger.Post("resize");
    ASSERT_EQ(messenger.queue.size(), 2u);
    EXPECT_EQ(messenger.queue.front(), "initialized");
    EXPECT_EQ(messenger.queue.back(), "resize");
}

TEST(Messenger, EachTakeDropsOneMessageUntilEmpty)
{
    Messenger messenger;
    messenger.Post("initialized");
    messenger.Post("resize");
    messenger.Post("resize");

    int skippedFrames = 0;
    while (messenger.TakeMessage())
    {
        ++skippedFrames;
        // Equal texts are not merged: the two resize messages take a call each, so the size runs
        // 2, 1, 0.
        EXPECT_EQ(messenger.queue.size(), static_cast<size_t>(3 - skippedFrames));
    }
    EXPECT_EQ(skippedFrames, 3);
    EXPECT_FALSE(messenger.TakeMessage());
}

}

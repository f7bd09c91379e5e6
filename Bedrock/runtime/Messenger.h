#pragma once

#include <deque>
#include <string>

// The application's queue of text messages: the window posts "initialized"
// and "resize", and each frame that finds one drops it and skips its body.
// Main thread only.
class Messenger
{
public:
    void                    Post(std::string message);
    // Drops the oldest message; false when there was none.
    bool                    TakeMessage();

    std::deque<std::string> queue;
};

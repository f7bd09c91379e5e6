/*
 * A first-in, first-out queue whose messages are dropped without being read.
 */
#include "runtime/Messenger.h"

void Messenger::Post(std::string message)
{
    queue.push_back(std::move(message));
}

bool Messenger::TakeMessage()
{
    if (queue.empty())
    {
        return false;
    }
    queue.pop_front();
    return true;
}

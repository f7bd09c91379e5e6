/*
 * Each use follows a pointer to a table entry, so a handle sees whatever object the entry holds at
 * that moment, and the entry must outlive the handle.
 */
#include "runtime/GameObjectHolder.h"

#include <iostream>

GameObjectHolder::GameObjectHolder(GameObject* const* idTableEntry)
    : entry(idTableEntry)
{
}

GameObjectHolder& GameObjectHolder::operator=(GameObject* const* idTableEntry)
{
    entry = idTableEntry;
    return *this;
}

GameObject* GameObjectHolder::operator->() const
{
    if (IsEmpty())
    {
        std::cout << '\n';
        return nullptr;
    }
    return *entry;
}

GameObject* GameObjectHolder::operator*() const
{
    return operator->();
}

bool GameObjectHolder::operator==(const GameObjectHolder& other) const
{
    if (entry == nullptr || other.entry == nullptr)
    {
        return false;
    }
    return *entry == *other.entry;
}

bool GameObjectHolder::operator!=(const GameObjectHolder& other) const
{
    if (entry == nullptr || other.entry == nullptr)
    {
        // So !(a == b) and a != b disagree when either handle was never set.
        return false;
    }
    return *entry != *other.entry;
}

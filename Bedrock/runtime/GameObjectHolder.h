#pragma once

#include <cstddef>

class GameObject;

// A handle into the factory's id table. It reads empty once the entry holds
// null: from the end of the frame in which its object is destroyed, and from
// the moment the table is cleared. Copied as a plain value; owns nothing.
class GameObjectHolder
{
public:
    GameObjectHolder() = default;
    GameObjectHolder(GameObject* const* idTableEntry);
    GameObjectHolder& operator=(GameObject* const* idTableEntry);

    // The object, or null after writing a line end when the handle is empty.
    GameObject*       operator->() const;
    GameObject*       operator*() const;

    bool              operator==(std::nullptr_t) const;
    bool              operator!=(std::nullptr_t) const;
    // Both false when either handle was never set; otherwise they compare the
    // objects the entries hold, so two emptied handles are equal.
    bool              operator==(const GameObjectHolder& other) const;
    bool              operator!=(const GameObjectHolder& other) const;

private:
    bool              IsEmpty() const;

    GameObject* const* entry = nullptr;
};

// Inline: every behaviour asks these of its handles every frame.
inline bool GameObjectHolder::IsEmpty() const
{
    return entry == nullptr || *entry == nullptr;
}

inline bool GameObjectHolder::operator==(std::nullptr_t) const
{
    return IsEmpty();
}

inline bool GameObjectHolder::operator!=(std::nullptr_t) const
{
    return !IsEmpty();
}

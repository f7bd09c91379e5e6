#pragma once

#include "runtime/GameObjectHolder.h"

class GameObject;

// What the engine sees of a coroutine handle made by the behaviours library.
// CoroutineSystem calls IsDone and MoveNext through this table and deletes
// handles through it, so the order of the virtual operations is part of the
// contract between the two libraries: never reorder them, and keep the
// destructor last.
class ZEnumBase
{
public:
    ZEnumBase() = default;
    ZEnumBase(const ZEnumBase& other) = default;
    ZEnumBase& operator=(const ZEnumBase& other) = default;

    // True once the coroutine has started and then finished or was stopped.
    virtual bool       IsDone() const = 0;
    // The current seconds wait.
    virtual float      GetWaitTime() const = 0;
    // One step: wait, resume the body once, or stop for a gone owner.
    virtual bool       MoveNext() = 0;
    // A heap copy sharing the coroutine, bound to owner; owned by the caller.
    virtual ZEnumBase* CloneFor(GameObject* owner) = 0;
    virtual            ~ZEnumBase() = default;

    // The object whose coroutine this is; empty in a new handle.
    GameObjectHolder   owner;
};

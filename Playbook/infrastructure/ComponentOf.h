#pragma once

#include "runtime/GameObject.h"
#include "runtime/GameObjectHolder.h"

// The component of a handle's object; null when the handle reads empty or
// the object lacks it. For partners held by handle and looked up on use.
template<typename T>
T* ComponentOf(const GameObjectHolder& object)
{
    return object != nullptr ? (*object)->GetComponent<T>() : nullptr;
}

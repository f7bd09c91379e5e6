#pragma once

#include "runtime/GameObject.h"
#include "runtime/GameObjectHolder.h"

// What a handle holds, null once the object is gone.
inline GameObject* Held(const GameObjectHolder& handle)
{
    return handle != nullptr ? *handle : nullptr;
}

// The held object's component of class T, null when either is missing.
template<typename T>
T* ComponentOf(const GameObjectHolder& handle)
{
    GameObject* const object = Held(handle);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

#pragma once

#include "runtime/GameObject.h"
#include "runtime/GameObjectHolder.h"

// The component T of an object, null when the object is missing (a null
// pointer or a handle that reads empty) or lacks it. The one null-safe
// look-up for partners held by pointer or by handle.
template<typename T>
T* ComponentOf(GameObject* const object);
template<typename T>
T* ComponentOf(const GameObjectHolder& object);

template<typename T>
T* ComponentOf(GameObject* const object)
{
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

// Checked first: reading an empty handle writes a line end.
template<typename T>
T* ComponentOf(const GameObjectHolder& object)
{
    return object != nullptr ? (*object)->GetComponent<T>() : nullptr;
}

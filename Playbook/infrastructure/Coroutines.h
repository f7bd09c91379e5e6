#pragma once

#include "infrastructure/ZEnum.h"

#include <string>

class GameObject;

// Hand a coroutine to CoroutineSystem, bound to owner (as a rule the caller's
// own object): it is stepped once per playing frame and stops for good when
// owner is destroyed or deactivated. Only the registered copy is ever stepped;
// the given handle stays with the caller.

// The id for CoroutineSystem::StopCoroutine: one more than the last, from 0
// after every ClearCoroutines.
int         StartCoroutine(ZEnum<void>& handle, GameObject* owner);
int         StartCoroutine(ZEnum<void>&& handle, GameObject* owner);

// Keyed by the part of text after its last space (callers pass the text of
// the call, such as "Fire()"). While a coroutine runs under the key nothing
// is started and "" comes back; otherwise the key, for
// CoroutineSystem::StopUniqueCoroutine.
std::string StartUniqueCoroutine(std::string text, ZEnum<void>& handle, GameObject* owner);
std::string StartUniqueCoroutine(std::string text, ZEnum<void>&& handle, GameObject* owner);

// The key of a text: "ChangeState(state, timeTillChange)" gives
// "timeTillChange)", a text ending in a space the empty key.
std::string UniqueCoroutineKey(const std::string& text);

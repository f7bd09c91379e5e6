/*
 * Registers coroutines with CoroutineSystem by cloning the caller's handle for an owner, either
 * under a number the system gives out or in a keyed slot that is filled only if it is empty.
 */
#include "infrastructure/Coroutines.h"

#include "runtime/CoroutineSystem.h"

int StartCoroutine(ZEnum<void>& handle, GameObject* const owner)
{
    return CoroutineSystem::GetInstance().Start(handle.CloneFor(owner));
}

int StartCoroutine(ZEnum<void>&& handle, GameObject* const owner)
{
    // A named rvalue reference is an lvalue, so this picks the overload above instead of calling
    // itself.
    return StartCoroutine(handle, owner);
}

std::string UniqueCoroutineKey(const std::string& text)
{
    const std::string::size_type lastSpace = text.rfind(' ');
    return lastSpace == std::string::npos ? text : text.substr(lastSpace + 1);
}

std::string StartUniqueCoroutine(const std::string text, ZEnum<void>& handle, GameObject* const owner)
{
    const std::string key = UniqueCoroutineKey(text);
    // A reference into the table, so assigning to it below registers the clone.
    ZEnumBase*& entry = CoroutineSystem::GetInstance().uniqueCoroutines[key];
    if (entry != nullptr)
    {
        return "";
    }
    entry = handle.CloneFor(owner);
    return key;
}

std::string StartUniqueCoroutine(const std::string text, ZEnum<void>&& handle, GameObject* const owner)
{
    return StartUniqueCoroutine(text, handle, owner);
}

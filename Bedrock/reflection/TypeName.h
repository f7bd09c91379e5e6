#pragma once

#include "reflection/ReadableTypeName.h"

#include <list>
#include <string>
#include <type_traits>
#include <vector>

class GameObject;
class Component;

// The type word of T: "int", "Vector3", "vec|float", "Transform", ...
// It depends on T alone and is the same in every library.
template<typename T>
std::string GetTypeName();

// Steps of the word rule that need no template.
bool        NamesContainer(const std::string& readable);
std::string TypeNameFromReadable(const std::string& readable);
std::string PointerTypeNameFromReadable(const std::string& readable);

// The words of containers; "NULL" for a type that only looks like one.
template<typename T>
struct ExtractComponentNameExtend
{
    std::string operator()() const { return "NULL"; }
};

template<typename E>
struct ExtractComponentNameExtend<std::vector<E>>
{
    std::string operator()() const { return "vec|" + GetTypeName<E>(); }
};

template<typename E>
struct ExtractComponentNameExtend<std::list<E>>
{
    std::string operator()() const { return "list|" + GetTypeName<E>(); }
};

template<>
struct ExtractComponentNameExtend<std::vector<std::string>>
{
    std::string operator()() const { return "vec|string"; }
};

template<>
struct ExtractComponentNameExtend<std::list<std::string>>
{
    std::string operator()() const { return "list|string"; }
};

template<typename T>
std::string MakeTypeName()
{
    const std::string readable = ReadableTypeName<T>();
    if constexpr (std::is_same_v<T, GameObject*> || std::is_same_v<T, Component*>)
    {
        return PointerTypeNameFromReadable(readable);
    }
    else
    {
        if (NamesContainer(readable))
        {
            return ExtractComponentNameExtend<T>()();
        }
        return TypeNameFromReadable(readable);
    }
}

// Made once per type: GetComponent<T> asks for it on every call.
template<typename T>
const std::string& CachedTypeName()
{
    static const std::string name = MakeTypeName<T>();
    return name;
}

template<typename T>
std::string GetTypeName()
{
    return CachedTypeName<T>();
}

#pragma once

#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

// The readable name of a type in the form the type-word rule reads:
//   class Transform, struct glm::tvec3<float,0>, enum Faction, int,
//   class std::vector<int,class std::allocator<int> >,
//   class GameObject * __ptr64
// g++ only gives mangled names; they are demangled and rewritten into this
// form, so the rule yields the same words on every platform.

enum class TypeKind
{
    Class,
    Union,
    Enum,
    Other
};

// The form of one demangled type that is no pointer and no template instance
// of type arguments.
std::string ReadableFromMangled(TypeKind kind, const char* mangled);
// A class template instance: its template's name, then the arguments' forms.
std::string ReadableTemplate(const char* mangled, const std::vector<std::string>& arguments);
std::string ReadablePointer(const std::string& pointee);
std::string ReadableConst(const std::string& type);

template<typename T>
struct ReadableName
{
    static std::string Get()
    {
        if constexpr (std::is_pointer_v<T>)
        {
            return ReadablePointer(ReadableName<std::remove_pointer_t<T>>::Get());
        }
        else if constexpr (std::is_const_v<T>)
        {
            return ReadableConst(ReadableName<std::remove_const_t<T>>::Get());
        }
        else if constexpr (std::is_enum_v<T>)
        {
            return ReadableFromMangled(TypeKind::Enum, typeid(T).name());
        }
        else if constexpr (std::is_union_v<T>)
        {
            return ReadableFromMangled(TypeKind::Union, typeid(T).name());
        }
        else if constexpr (std::is_class_v<T>)
        {
            return ReadableFromMangled(TypeKind::Class, typeid(T).name());
        }
        else
        {
            return ReadableFromMangled(TypeKind::Other, typeid(T).name());
        }
    }
};

// Arguments are written by their own kind (class, enum, pointer ...), which
// the demangled text alone cannot tell.
template<template<typename...> class Template, typename... Arguments>
struct ReadableName<Template<Arguments...>>
{
    static std::string Get()
    {
        return ReadableTemplate(typeid(Template<Arguments...>).name(),
                                { ReadableName<Arguments>::Get()... });
    }
};

// Like typeid, the top level drops const and volatile.
template<typename T>
std::string ReadableTypeName()
{
    return ReadableName<std::remove_cv_t<T>>::Get();
}

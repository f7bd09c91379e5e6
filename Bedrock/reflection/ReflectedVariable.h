#pragma once

#include "reflection/TypeName.h"

#include <any>
#include <map>
#include <string>
#include <type_traits>
#include <utility>

// The word a variable of type T is registered under; strings name themselves.
template<typename T>
std::string VariableTypeWord()
{
    if constexpr (std::is_same_v<T, std::string>)
    {
        return "string";
    }
    else
    {
        return GetTypeName<T>();
    }
}

// One reflected variable: a pointer to a member of the object that registered
// it. The entry never owns the member.
class VarEntry
{
public:
    VarEntry() = default;
    // A copy reaches the same member and is always shown.
    VarEntry(const VarEntry& other);
    VarEntry& operator=(const VarEntry& other);

    // Copies *source into the held member; an empty entry keeps source itself.
    template<typename T>
    T* Set(const T* source);

    // Both act on the members and choose by this entry's word.
    VarEntry& CopyValue(const VarEntry& source);
    bool      ValueEquals(const VarEntry& other) const;

    std::any    value;
    std::string typeName;
    int         show = 1;
};

// first: the registered word; second: the entry.
using VarPair = std::pair<std::string, VarEntry>;
// Name order is the order of file lines and panel rows.
using VarMap = std::map<std::string, VarPair>;

template<typename T>
void AssignVariable(VarPair& slot, const std::pair<std::string, T*>& variable)
{
    slot.first = variable.first;
    slot.second.value = variable.second;
    slot.second.typeName = variable.first;
}

// What a failed typed access points at: a default that belongs to no
// variable, reset on every failure so that earlier writes never show.
template<typename T>
T* UnownedDefault()
{
    thread_local T scratch{};
    scratch = T{};
    return &scratch;
}

// The member the entry holds, when it holds exactly a T*; else an unowned default.
template<typename T>
T* AnyCastOrNew(const VarEntry* entry)
{
    if (entry != nullptr)
    {
        T* const* const held = std::any_cast<T*>(&entry->value);
        if (held != nullptr && *held != nullptr)
        {
            return *held;
        }
    }
    return UnownedDefault<T>();
}

template<typename T>
T* VarEntry::Set(const T* source)
{
    typeName = VariableTypeWord<T>();
    if (source != nullptr)
    {
        if (value.has_value())
        {
            *AnyCastOrNew<T>(this) = *source;
        }
        else
        {
            // From here on the entry designates the caller's object.
            value = const_cast<T*>(source);
        }
    }
    return AnyCastOrNew<T>(this);
}

template<typename T>
T GetVariableValue(const VarEntry& entry)
{
    return *AnyCastOrNew<T>(&entry);
}

// A copy of the named variable's value; a default when it is absent.
template<typename T>
T GetVariableValue(const VarMap& variables, const std::string& name)
{
    const VarMap::const_iterator found = variables.find(name);
    if (found == variables.end())
    {
        return T{};
    }
    return GetVariableValue<T>(found->second.second);
}

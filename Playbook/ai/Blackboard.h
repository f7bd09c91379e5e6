#pragma once

#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"
#include "reflection/ReflectedVariable.h"

#include <any>
#include <map>
#include <string>
#include <type_traits>

// The types a blackboard value can have, listed once.
template<typename... T>
struct BlackboardTypes
{
    template<typename U>
    static constexpr bool cHolds = (std::is_same_v<U, T> || ...);
};

using BlackboardValueTypes = BlackboardTypes<int, long, float, bool, std::string, MathLib::ZVector2,
                                             MathLib::ZVector3, MathLib::ZVector4>;

// The typed key store the nodes of one tree share. Unlike a reflected
// variable, every entry owns its value: a heap object of the type the key was
// first given, which the key keeps. Keys are never removed and map entries
// never move, so a value found once stays where it is while the blackboard
// lives; its stamp changes whenever a key gains a value or the whole store is
// replaced, after which a key found missing may be there.
class Blackboard
{
public:
    using EntryMap = std::map<std::string, VarEntry>;

    Blackboard() = default;
    // Every value duplicated: a copy shares nothing with its source.
    Blackboard(const Blackboard& other);
    Blackboard& operator=(const Blackboard& other);
    virtual ~Blackboard();

    bool            Has(const std::string& key) const;
    // The key's value as a T; null when the key is absent, holds no value or
    // holds another type. Reading adds no key.
    template<typename T>
    T*              Read(const std::string& key) const;
    // Copies value into the key's own object; a key without one gets a heap
    // copy. A key of another type is left as it is, with a message.
    template<typename T>
    bool            Write(const std::string& key, const T& value);
    // The first publisher of a key sets its value; later ones change nothing.
    template<typename T>
    void            Publish(const std::string& key, const T& value);

    const EntryMap& Entries() const;
    // Unique among all blackboards ever made.
    unsigned long long Stamp() const;

private:
    template<typename T>
    static constexpr bool cHoldable = BlackboardValueTypes::cHolds<T>;

    static void     ReportTypeClash(const std::string& key, const VarEntry& entry, const std::string& written);
    // Both go by the type the entry holds, never by its type word.
    static void     FreeValue(VarEntry& entry);
    static std::any CopyValue(const VarEntry& entry);
    static unsigned long long NextStamp();

    EntryMap           entries;
    unsigned long long stamp = NextStamp();
};

template<typename T>
T* Blackboard::Read(const std::string& key) const
{
    static_assert(cHoldable<T>, "a blackboard holds ints, longs, floats, bools, strings and vectors");
    const EntryMap::const_iterator found = entries.find(key);
    if (found == entries.end())
    {
        return nullptr;
    }
    T* const* const held = std::any_cast<T*>(&found->second.value);
    return held != nullptr ? *held : nullptr;
}

template<typename T>
bool Blackboard::Write(const std::string& key, const T& value)
{
    static_assert(cHoldable<T>, "a blackboard holds ints, longs, floats, bools, strings and vectors");
    VarEntry& entry = entries[key];
    if (!entry.value.has_value())
    {
        entry.value = new T(value);
        entry.typeName = VariableTypeWord<T>();
        stamp = NextStamp();
        return true;
    }
    T* const* const held = std::any_cast<T*>(&entry.value);
    if (held == nullptr)
    {
        ReportTypeClash(key, entry, VariableTypeWord<T>());
        return false;
    }
    **held = value;
    return true;
}

template<typename T>
void Blackboard::Publish(const std::string& key, const T& value)
{
    static_assert(cHoldable<T>, "a blackboard holds ints, longs, floats, bools, strings and vectors");
    const EntryMap::const_iterator found = entries.find(key);
    if (found != entries.end() && found->second.value.has_value())
    {
        return;
    }
    Write(key, value);
}

// One key of a blackboard as a node reads or writes it on every tick: looked
// up again only once the blackboard's stamp has changed. The key string must
// outlive the slot.
template<typename T>
class BlackboardSlot
{
public:
    explicit BlackboardSlot(const std::string& name) : key(name) {}

    // Null without a blackboard, or while the key holds no T.
    T*                 Find(Blackboard* blackboard);
    T                  Read(Blackboard* blackboard, const T& fallback);
    // A key without a value gets one.
    void               Write(Blackboard* blackboard, const T& written);

private:
    const std::string& key;
    const Blackboard*  seen = nullptr;
    unsigned long long seenStamp = 0;
    T*                 value = nullptr;
};

template<typename T>
T* BlackboardSlot<T>::Find(Blackboard* const blackboard)
{
    if (blackboard == nullptr)
    {
        return nullptr;
    }
    if (blackboard != seen || blackboard->Stamp() != seenStamp)
    {
        value = blackboard->Read<T>(key);
        seen = blackboard;
        seenStamp = blackboard->Stamp();
    }
    return value;
}

template<typename T>
T BlackboardSlot<T>::Read(Blackboard* const blackboard, const T& fallback)
{
    const T* const found = Find(blackboard);
    return found != nullptr ? *found : fallback;
}

template<typename T>
void BlackboardSlot<T>::Write(Blackboard* const blackboard, const T& written)
{
    if (T* const found = Find(blackboard))
    {
        *found = written;
    }
    else if (blackboard != nullptr)
    {
        blackboard->Write(key, written);
    }
}

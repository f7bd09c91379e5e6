/*
 * Copies and frees blackboard values, which sit in their entries as raw heap pointers inside a
 * std::any. The any would neither delete nor duplicate what its pointer leads to, so both jobs
 * walk the type list until one cast fits. Stamps come from one counter shared by all blackboards,
 * and a slot compares them to learn that its remembered pointer may be stale.
 */
#include "ai/Blackboard.h"

#include <iostream>
#include <utility>

namespace
{

template<typename T>
bool FreeIfHeld(std::any& value)
{
    // Given a pointer, any_cast answers a wrong type with null instead of throwing, so the fold
    // can go on to the next type.
    T* const* const held = std::any_cast<T*>(&value);
    if (held == nullptr)
    {
        return false;
    }
    delete *held;
    return true;
}

template<typename T>
bool CopyIfHeld(const std::any& value, std::any& copy)
{
    T* const* const held = std::any_cast<T*>(&value);
    if (held == nullptr)
    {
        return false;
    }
    copy = new T(**held);
    return true;
}

// Every type a blackboard can hold, tried in turn.
template<typename... T>
void FreeAny(BlackboardTypes<T...>, std::any& value)
{
    (FreeIfHeld<T>(value) || ...);
}

template<typename... T>
void CopyAny(BlackboardTypes<T...>, const std::any& value, std::any& copy)
{
    (CopyIfHeld<T>(value, copy) || ...);
}

} // namespace

Blackboard::Blackboard(const Blackboard& other)
{
    for (const EntryMap::value_type& source : other.entries)
    {
        VarEntry& entry = entries[source.first];
        entry.value = CopyValue(source.second);
        entry.typeName = source.second.typeName;
        entry.show = source.second.show;
    }
}

Blackboard& Blackboard::operator=(const Blackboard& other)
{
    if (this != &other)
    {
        // Copying first means that a throw leaves this store as it was. After the swap the old
        // values are freed with copy at the end of the block.
        Blackboard copy(other);
        std::swap(entries, copy.entries);
        stamp = NextStamp();
    }
    return *this;
}

Blackboard::~Blackboard()
{
    for (EntryMap::value_type& entry : entries)
    {
        FreeValue(entry.second);
    }
}

bool Blackboard::Has(const std::string& key) const
{
    return entries.find(key) != entries.end();
}

const Blackboard::EntryMap& Blackboard::Entries() const
{
    return entries;
}

unsigned long long Blackboard::Stamp() const
{
    return stamp;
}

unsigned long long Blackboard::NextStamp()
{
    // The first stamp handed out is 1, so the 0 in a fresh BlackboardSlot matches none.
    static unsigned long long last = 0;
    return ++last;
}

void Blackboard::ReportTypeClash(const std::string& key, const VarEntry& entry, const std::string& written)
{
    std::cout << "Blackboard key \"" << key << "\" holds " << entry.typeName << ", refused a write of "
              << written << std::endl;
}

void Blackboard::FreeValue(VarEntry& entry)
{
    FreeAny(BlackboardValueTypes(), entry.value);
    entry.value.reset();
}

std::any Blackboard::CopyValue(const VarEntry& entry)
{
    std::any copy;
    CopyAny(BlackboardValueTypes(), entry.value, copy);
    return copy;
}

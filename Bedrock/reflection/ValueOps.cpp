/*
 * Copies and compares the members behind two entries, whose types are known only at run time. The
 * type word of the entry acted on selects a row in one of two tables, first by the whole word,
 * then by the element word of a vector. The row's function pointers lead to template instances
 * that cast both entries to that one type.
 */
#include "reflection/ReflectedVariable.h"
#include "reflection/TextParsing.h"

#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include <span>
#include <vector>

using MathLib::ZVector2;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

template<typename T>
void CopyMember(VarEntry& destination, const VarEntry& source)
{
    // A failed access yields the thread's unowned default, so a source of another type resets the
    // destination to T{}, and a failing destination leaves every member untouched. Equal pointers
    // mean one shared member, or two failures sharing one default.
    T* const to = AnyCastOrNew<T>(&destination);
    const T* const from = AnyCastOrNew<T>(&source);
    if (to != from)
    {
        *to = *from;
    }
}

// Plain ==: floats compare exactly, NaN equals nothing, containers compare
// their sizes first and stop at the first difference.
template<typename T>
bool EqualMembers(const VarEntry& a, const VarEntry& b)
{
    return *AnyCastOrNew<T>(&a) == *AnyCastOrNew<T>(&b);
}

struct ValueKind
{
    const char* word;
    void (*copy)(VarEntry& destination, const VarEntry& source);
    bool (*equals)(const VarEntry& a, const VarEntry& b);
};

template<typename T>
constexpr ValueKind Kind(const char* word)
{
    return { word, CopyMember<T>, EqualMembers<T> };
}

// Each word must stand beside the exact type registered under it, because the typed access accepts
// nothing but a matching T*.
const ValueKind cValueKinds[] = {
    Kind<int>("int"),
    Kind<long>("long"),
    Kind<float>("float"),
    Kind<bool>("bool"),
    Kind<std::string>("string"),
    Kind<ZVector2>("Vector2"),
    Kind<ZVector3>("Vector3"),
    Kind<ZVector4>("Vector4"),
};

// By element word, for "vec|<element>".
const ValueKind cVectorKinds[] = {
    Kind<std::vector<int>>("int"),
    Kind<std::vector<long>>("long"),
    Kind<std::vector<float>>("float"),
    Kind<std::vector<std::string>>("string"),
    Kind<std::vector<ZVector2>>("Vector2"),
    Kind<std::vector<ZVector3>>("Vector3"),
    Kind<std::vector<ZVector4>>("Vector4"),
};

const ValueKind* FindKind(std::span<const ValueKind> kinds, const std::string& word)
{
    for (const ValueKind& kind : kinds)
    {
        if (word == kind.word)
        {
            return &kind;
        }
    }
    return nullptr;
}

bool IsVectorWord(const std::string& word)
{
    // Case matters here: "vec|int" matches, "gVector3" does not.
    return word.find("vec") != std::string::npos;
}

}

VarEntry& VarEntry::CopyValue(const VarEntry& source)
{
    if (const ValueKind* const kind = FindKind(cValueKinds, typeName))
    {
        kind->copy(*this, source);
    }
    else if (IsVectorWord(typeName))
    {
        const std::vector<std::string> pieces = ParseVarMapElemType(typeName);
        // The parser gives either nothing or exactly two pieces, so pieces[1] exists past this
        // check. Without a bar the entry keeps its word as well as its value.
        if (pieces.empty())
        {
            return *this;
        }
        if (const ValueKind* const kind = FindKind(cVectorKinds, pieces[1]))
        {
            kind->copy(*this, source);
        }
    }
    // Also reached when no row matched: the word is taken over although no value was copied.
    typeName = source.typeName;
    return *this;
}

// Words without a rule ("list|int", "GameObject", class names, "gVector3",
// "vec|bool" ...) answer false; CopyValue copies no value for them anyway.
bool VarEntry::ValueEquals(const VarEntry& other) const
{
    if (const ValueKind* const kind = FindKind(cValueKinds, typeName))
    {
        return kind->equals(*this, other);
    }
    if (!IsVectorWord(typeName))
    {
        return false;
    }
    const std::vector<std::string> pieces = ParseVarMapElemType(typeName);
    if (pieces.empty())
    {
        return false;
    }
    const ValueKind* const kind = FindKind(cVectorKinds, pieces[1]);
    return kind != nullptr && kind->equals(*this, other);
}

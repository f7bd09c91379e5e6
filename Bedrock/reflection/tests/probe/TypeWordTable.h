/*
 * Builds a table of type words ready for checking: WordCase instantiates GetTypeName for one type
 * and stores the result beside a label and a literal expected word. ComputeTypeWordTable lists the
 * cases, and the small types above it supply names and shapes that the ordinary types do not have.
 * Nothing is compared here; a caller checks word against expected.
 */
#pragma once

#include "reflection/TypeName.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"

#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include <glm/glm.hpp>

#include <list>
#include <string>
#include <vector>

// The types of the word table. The test program and the probe library each
// compile this file, so each computes the words with its own instances.

enum TableFaction
{
    TableFactionPlayer
};

namespace TableSpace
{
// The expected word keeps the namespace, TableSpace::Widget, for this class as for the scoped enum
// below.
class Widget
{
};

enum class Colour
{
    Red
};
}

// Listed by value and as a pointer: the pointer row expects the suffix " * __ptr64", while
// GameObject* and Component* expect the bare class name.
class TableBehaviour
{
};

// The name ends in "list" but is no container, so its expected word is NULL, and a vector of it
// gives vec|NULL.
class Checklist
{
};

// With std::vector<int> as its argument the full type name contains a vector, yet the expected
// word is NULL, not vec|int.
template<typename T>
class Holder
{
};

// Vector3 in the middle of the name is enough: the expected word is Vector3, the same as for
// ZVector3.
class SpeedVector3Gauge
{
};

// Holds both words; the expected result is Vector2 although Vector3 comes first in the name.
class Vector3OverVector2
{
};

struct TypeWordCase
{
    std::string label;
    std::string word;
    std::string expected;
};

// T cannot be deduced from the arguments, so each row names it; nothing ties the label's text to
// T.
template<typename T>
TypeWordCase WordCase(const char* label, const char* expected)
{
    // Filled in the order label, word, expected; as all three are strings, a swap would still
    // compile.
    return { label, GetTypeName<T>(), expected };
}

// The probe keeps its inline copies hidden, so they are not merged with the
// test program's.
inline std::vector<TypeWordCase> ComputeTypeWordTable()
{
    using MathLib::ZVector2;
    using MathLib::ZVector3;
    using MathLib::ZVector4;

    // The expected words drop const and unsigned, so unsigned long gives long, while long long
    // gives __int64. Containers put vec| or list| before the element's word, and nesting repeats
    // it: vector<vector<int>> gives vec|vec|int.
    return {
        WordCase<int>("int", "int"),
        WordCase<long>("long", "long"),
        WordCase<float>("float", "float"),
        WordCase<bool>("bool", "bool"),
        WordCase<double>("double", "double"),
        WordCase<const float>("const float", "float"),
        WordCase<unsigned int>("unsigned int", "int"),
        WordCase<unsigned long>("unsigned long", "long"),
        WordCase<long long>("long long", "__int64"),
        WordCase<ZVector2>("ZVector2", "Vector2"),
        WordCase<ZVector3>("ZVector3", "Vector3"),
        WordCase<ZVector4>("ZVector4", "Vector4"),
        WordCase<glm::vec2>("glm::vec2", "gVector2"),
        WordCase<glm::vec3>("glm::vec3", "gVector3"),
        WordCase<glm::vec4>("glm::vec4", "gVector4"),
        WordCase<glm::lowp_vec3>("glm::lowp_vec3", "gVector3"),
        WordCase<std::vector<int>>("vector<int>", "vec|int"),
        WordCase<std::vector<long>>("vector<long>", "vec|long"),
        WordCase<std::vector<float>>("vector<float>", "vec|float"),
        WordCase<std::vector<bool>>("vector<bool>", "vec|bool"),
        WordCase<std::vector<std::string>>("vector<string>", "vec|string"),
        WordCase<std::vector<ZVector2>>("vector<ZVector2>", "vec|Vector2"),
        WordCase<std::vector<ZVector3>>("vector<ZVector3>", "vec|Vector3"),
        WordCase<std::vector<ZVector4>>("vector<ZVector4>", "vec|Vector4"),
        WordCase<std::vector<GameObject*>>("vector<GameObject*>", "vec|GameObject"),
        WordCase<std::vector<Component*>>("vector<Component*>", "vec|Component"),
        WordCase<std::vector<glm::vec3>>("vector<glm::vec3>", "vec|gVector3"),
        WordCase<std::vector<std::vector<int>>>("vector<vector<int>>", "vec|vec|int"),
        WordCase<std::list<int>>("list<int>", "list|int"),
        WordCase<std::list<long>>("list<long>", "list|long"),
        WordCase<std::list<float>>("list<float>", "list|float"),
        WordCase<std::list<std::string>>("list<string>", "list|string"),
        WordCase<std::list<ZVector3>>("list<ZVector3>", "list|Vector3"),
        WordCase<std::list<GameObject*>>("list<GameObject*>", "list|GameObject"),
        WordCase<std::list<Component*>>("list<Component*>", "list|Component"),
        WordCase<GameObject*>("GameObject*", "GameObject"),
        WordCase<Component*>("Component*", "Component"),
        WordCase<GameObject>("GameObject", "GameObject"),
        WordCase<Component>("Component", "Component"),
        WordCase<TableBehaviour>("TableBehaviour", "TableBehaviour"),
        WordCase<TableFaction>("TableFaction", "TableFaction"),
        WordCase<TableSpace::Widget>("TableSpace::Widget", "TableSpace::Widget"),
        WordCase<TableSpace::Colour>("TableSpace::Colour", "TableSpace::Colour"),
        WordCase<Checklist>("Checklist", "NULL"),
        WordCase<Holder<std::vector<int>>>("Holder<vector<int>>", "NULL"),
        WordCase<std::vector<Checklist>>("vector<Checklist>", "vec|NULL"),
        WordCase<SpeedVector3Gauge>("SpeedVector3Gauge", "Vector3"),
        WordCase<Vector3OverVector2>("Vector3OverVector2", "Vector2"),
        WordCase<TableBehaviour*>("TableBehaviour*", "TableBehaviour * __ptr64"),
    };
}

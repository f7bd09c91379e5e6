/*
 * Checks how a C++ type becomes the short word stored beside a variable. ReadableTypeName yields a
 * long textual form, TypeNameFromReadable and its pointer variant shorten it, and GetTypeName,
 * VariableTypeWord and ExtractComponentNameExtend give words for types directly. The same word
 * table and the same entries are also run through a probe library, since words and held pointer
 * types have to agree across library borders.
 */
#include "reflection/ReadableTypeName.h"
#include "reflection/ReflectedVariable.h"
#include "reflection/TypeName.h"
#include "reflection/tests/probe/TypeNameProbe.h"
#include "reflection/tests/probe/TypeWordTable.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace
{

// Lives in the unnamed namespace so that a test can see what such a type is called.
class Hidden
{
};

TEST(TypeWords, FollowTheRuleForTheWholeVocabulary)
{
    for (const TypeWordCase& c : ComputeTypeWordTable())
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.word, c.expected);
    }
}

// Compares row by row what this binary and the probe library compute. The size check has to come
// first, as the loop indexes both tables with one counter.
TEST(TypeWords, AreTheSameInAnotherLibrary)
{
    const std::vector<TypeWordCase> here = ComputeTypeWordTable();
    const std::vector<TypeWordCase> there = ProbeTypeWordTable();
    ASSERT_EQ(here.size(), there.size());
    for (std::size_t i = 0; i < here.size(); ++i)
    {
        SCOPED_TRACE(here[i].label);
        EXPECT_EQ(there[i].label, here[i].label);
        EXPECT_EQ(there[i].word, here[i].word);
    }
}

// Equal addresses show that a type's word is stored once and handed out by reference; int and long
// get separate storage.
TEST(TypeWords, AreMadeOncePerType)
{
    EXPECT_EQ(&CachedTypeName<TableBehaviour>(), &CachedTypeName<TableBehaviour>());
    EXPECT_NE(&CachedTypeName<int>(), &CachedTypeName<long>());
    EXPECT_EQ(GetTypeName<TableBehaviour>(), "TableBehaviour");
    EXPECT_EQ(GetTypeName<TableBehaviour>(), "TableBehaviour");
}

// The short words for strings come from VariableTypeWord. GetTypeName does not produce "string"
// for std::string, so the two are not interchangeable.
TEST(TypeWords, NameStringsOnlyThroughRegistration)
{
    EXPECT_EQ(VariableTypeWord<std::string>(), "string");
    EXPECT_EQ(VariableTypeWord<std::vector<std::string>>(), "vec|string");
    EXPECT_EQ(VariableTypeWord<float>(), "float");
    EXPECT_NE(GetTypeName<std::string>(), "string");
}

// The namespace prefix stays in the word, including the blank between its own two words; the
// leading "class" is gone.
TEST(TypeWords, KeepTheAnonymousNamespaceWithoutBlanks)
{
    EXPECT_EQ(GetTypeName<Hidden>(), "`anonymous namespace'::Hidden");
}

// This decides by the actual type, so Checklist gives "NULL" even though NamesContainer below
// accepts its name for the letters "list".
TEST(ContainerWords, AreNullForNonContainers)
{
    EXPECT_EQ(ExtractComponentNameExtend<int>()(), "NULL");
    EXPECT_EQ(ExtractComponentNameExtend<Checklist>()(), "NULL");
    EXPECT_EQ(ExtractComponentNameExtend<std::vector<int>>()(), "vec|int");
    EXPECT_EQ(ExtractComponentNameExtend<std::list<std::string>>()(), "list|string");
}

struct ReadableCase
{
    std::string label;
    std::string readable;
    std::string expected;
};

// Pins the exact spelling that the shortening rules work on: a leading class, struct or enum,
// const after the type, " * __ptr64" for pointers, and a blank between closing angle brackets.
// Scoped enums read "enum" like plain ones, and aliases are resolved, so glm::vec3 appears as
// tvec3<float,0>.
TEST(ReadableNames, TakeTheFormTheRuleReads)
{
    const ReadableCase cases[] = {
        { "int", ReadableTypeName<int>(), "int" },
        { "unsigned long", ReadableTypeName<unsigned long>(), "unsigned long" },
        { "ZVector3", ReadableTypeName<MathLib::ZVector3>(), "class MathLib::ZVector3" },
        { "glm::vec3", ReadableTypeName<glm::vec3>(), "struct glm::tvec3<float,0>" },
        { "glm::lowp_vec2", ReadableTypeName<glm::lowp_vec2>(), "struct glm::tvec2<float,2>" },
        { "enum", ReadableTypeName<TableFaction>(), "enum TableFaction" },
        { "scoped enum", ReadableTypeName<TableSpace::Colour>(), "enum TableSpace::Colour" },
        { "GameObject*", ReadableTypeName<GameObject*>(), "class GameObject * __ptr64" },
        { "const int*", ReadableTypeName<const int*>(), "int const * __ptr64" },
        { "vector<int>", ReadableTypeName<std::vector<int>>(), "class std::vector<int,class std::allocator<int> >" },
        { "list<GameObject*>", ReadableTypeName<std::list<GameObject*>>(),
          "class std::list<class GameObject * __ptr64,class std::allocator<class GameObject * __ptr64> >" },
        { "Holder<TableFaction>", ReadableTypeName<Holder<TableFaction>>(), "class Holder<enum TableFaction>" },
    };
    for (const ReadableCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.readable, c.expected);
    }
}

struct RuleCase
{
    std::string readable;
    std::string word;
};

// The vector words are found inside the name, so their order of precedence matters: a glm name
// wins over a "Vector3" in its argument, and "Vector4OverVector3" gives "Vector3". Other names
// keep what follows the last blank, which turns "unsigned int" into "int" and leaves the namespace
// in "N::C".
TEST(TypeNameRule, ReadsTheReadableForm)
{
    const RuleCase cases[] = {
        { "int", "int" },
        { "unsigned int", "int" },
        { "struct MathLib::ZVector3", "Vector3" },
        { "struct glm::tvec2<float,0>", "gVector2" },
        { "struct glm::tvec3<float,0>", "gVector3" },
        { "struct glm::tvec4<float,0>", "gVector4" },
        { "class Transform", "Transform" },
        { "enum E", "E" },
        { "class N::C", "N::C" },
        { "class Vector4OverVector3", "Vector3" },
        { "struct glm::tvec2<class Vector3>", "gVector2" },
    };
    for (const RuleCase& c : cases)
    {
        SCOPED_TRACE(c.readable);
        EXPECT_EQ(TypeNameFromReadable(c.readable), c.word);
    }
}

// Drops both the leading "class" and the pointer suffix; a name that has neither passes through
// unchanged.
TEST(TypeNameRule, PointerFormKeepsTheBareClassName)
{
    EXPECT_EQ(PointerTypeNameFromReadable("class GameObject * __ptr64"), "GameObject");
    EXPECT_EQ(PointerTypeNameFromReadable("class Component * __ptr64"), "Component");
    EXPECT_EQ(PointerTypeNameFromReadable("GameObject"), "GameObject");
}

// A case-sensitive search of the whole text: a vector nested in Holder counts, "Checklist" counts
// for its ending, and "std::Vector" does not.
TEST(TypeNameRule, ContainerTestLooksAtTheWholeName)
{
    EXPECT_TRUE(NamesContainer("class Checklist"));
    EXPECT_TRUE(NamesContainer("class Holder<class std::vector<int,class std::allocator<int> > >"));
    EXPECT_TRUE(NamesContainer("class std::list<int,class std::allocator<int> >"));
    EXPECT_FALSE(NamesContainer("class Transform"));
    EXPECT_FALSE(NamesContainer("class std::Vector"));
}

// An entry registered by one library is read by another through its own
// instances, as the engine reads a behaviour's variables.
TEST(VariablesAcrossLibraries, KeepTheirHeldType)
{
    MathLib::ZVector3 member(1.0f, 2.0f, 3.0f);

    // First direction: the probe library fills the pair, and this binary must recover the very
    // address of the member.
    VarPair fromProbe;
    ProbeAssign(fromProbe, &member);
    EXPECT_EQ(fromProbe.first, "Vector3");
    EXPECT_EQ(AnyCastOrNew<MathLib::ZVector3>(&fromProbe.second), &member);

    // Opposite direction: registered here with the word given by hand, then read through the probe
    // library's own cast.
    VarPair fromHere;
    AssignVariable(fromHere, std::pair<std::string, MathLib::ZVector3*>("Vector3", &member));
    EXPECT_EQ(ProbeRead(fromHere.second), &member);

    VarPair wrongType;
    int other = 4;
    AssignVariable(wrongType, std::pair<std::string, int*>("int", &other));
    // A type mismatch across the border behaves as it does within one library: a default vector
    // comes back, not null.
    EXPECT_NE(ProbeRead(wrongType.second), nullptr);
    EXPECT_EQ(*ProbeRead(wrongType.second), MathLib::ZVector3());
}

}

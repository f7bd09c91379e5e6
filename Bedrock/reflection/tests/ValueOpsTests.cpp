/*
 * Checks CopyValue and ValueEquals, which choose how to treat a member from the type word of the
 * entry they are called on. A table gives each supported word a way to make an entry and a way to
 * fill the member, and the general tests run over that table. Later tests cover float bit
 * patterns, container sizes, words without a rule and entries whose words differ. Entries only
 * point at their members, so each test keeps the members alive while it uses the entries.
 */
#include "reflection/ReflectedVariable.h"

#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <list>
#include <string>
#include <vector>

using MathLib::ZVector2;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

const float cNaN = std::numeric_limits<float>::quiet_NaN();

// One member of every kind the operations know.
struct Members
{
    // A second, untouched instance serves as the expected default, so these initial values have to
    // match what a failed typed read produces.
    int                      i = 0;
    long                     l = 0;
    float                    f = 0.0f;
    bool                     b = false;
    std::string              s;
    ZVector2                 v2;
    ZVector3                 v3;
    ZVector4                 v4;
    std::vector<int>         vi;
    std::vector<long>        vl;
    std::vector<float>       vf;
    std::vector<std::string> vs;
    std::vector<ZVector2>    vv2;
    std::vector<ZVector3>    vv3;
    std::vector<ZVector4>    vv4;
};

// Builds an entry over a member without needing a component. Returning it copies the entry, which
// keeps the pointer and leaves show at 1.
template<typename T>
VarEntry Entry(const char* word, T* member)
{
    VarPair slot;
    AssignVariable(slot, std::pair<std::string, T*>(word, member));
    return slot.second;
}

// Both functions take the Members to work on, so one row can serve a source and a destination.
// Plain function pointers suffice because the lambdas below capture nothing.
struct WordCase
{
    const char* word;
    VarEntry (*entry)(Members& m);
    void (*fill)(Members& m);
};

// Each fill has to differ from the default, or the first inequality check would fail. The Vector4
// fill differs only in its last component, so a comparison that stopped early would be noticed;
// the string list includes an empty string to show that it is copied too.
const WordCase cWordCases[] = {
    { "int", [](Members& m) { return Entry("int", &m.i); }, [](Members& m) { m.i = -7; } },
    { "long", [](Members& m) { return Entry("long", &m.l); }, [](Members& m) { m.l = 2147483647; } },
    { "float", [](Members& m) { return Entry("float", &m.f); }, [](Members& m) { m.f = 0.1f; } },
    { "bool", [](Members& m) { return Entry("bool", &m.b); }, [](Members& m) { m.b = true; } },
    { "string", [](Members& m) { return Entry("string", &m.s); }, [](Members& m) { m.s = "Big Ship: mk2"; } },
    { "Vector2", [](Members& m) { return Entry("Vector2", &m.v2); }, [](Members& m) { m.v2 = ZVector2(1.0f, -2.0f); } },
    { "Vector3", [](Members& m) { return Entry("Vector3", &m.v3); },
      [](Members& m) { m.v3 = ZVector3(0.0f, 0.0f, 3.0f); } },
    { "Vector4", [](Members& m) { return Entry("Vector4", &m.v4); },
      [](Members& m) { m.v4 = ZVector4(0.0f, 0.0f, 0.0f, 1.0f); } },
    { "vec|int", [](Members& m) { return Entry("vec|int", &m.vi); }, [](Members& m) { m.vi = { 1, 2, 3 }; } },
    { "vec|long", [](Members& m) { return Entry("vec|long", &m.vl); }, [](Members& m) { m.vl = { -1 }; } },
    { "vec|float", [](Members& m) { return Entry("vec|float", &m.vf); }, [](Members& m) { m.vf = { 1.0f, 2.0f }; } },
    { "vec|string", [](Members& m) { return Entry("vec|string", &m.vs); }, [](Members& m) { m.vs = { "a", "" }; } },
    { "vec|Vector2", [](Members& m) { return Entry("vec|Vector2", &m.vv2); },
      [](Members& m) { m.vv2 = { ZVector2(1.0f, 2.0f) }; } },
    { "vec|Vector3", [](Members& m) { return Entry("vec|Vector3", &m.vv3); },
      [](Members& m) { m.vv3 = { ZVector3(), ZVector3(1.0f, 2.0f, 3.0f) }; } },
    { "vec|Vector4", [](Members& m) { return Entry("vec|Vector4", &m.vv4); },
      [](Members& m) { m.vv4 = { ZVector4(1.0f, 2.0f, 3.0f, 4.0f) }; } },
};

// The inequality before the copy proves that the later equality is the copy's doing, and equality
// is asked from both sides.
TEST(ValueOperations, CopyAndCompareEveryWord)
{
    for (const WordCase& c : cWordCases)
    {
        SCOPED_TRACE(c.word);
        Members destination;
        Members source;
        c.fill(source);
        VarEntry to = c.entry(destination);
        const VarEntry from = c.entry(source);
        // CopyValue must leave this flag at 0, unlike copying the entry itself, which sets it to
        // 1.
        to.show = 0;

        EXPECT_FALSE(to.ValueEquals(from));
        EXPECT_EQ(&to.CopyValue(from), &to);
        EXPECT_TRUE(to.ValueEquals(from));
        EXPECT_TRUE(from.ValueEquals(to));
        // The member itself changed; the entry kept its pointer and show.
        EXPECT_TRUE(c.entry(destination).ValueEquals(from));
        EXPECT_TRUE(c.entry(destination).ValueEquals(to));
        EXPECT_EQ(to.show, 0);
    }
}

// A source that holds another pointer type reads as a fresh default, so the copy resets the filled
// member instead of leaving it: an int of -7 becomes 0. The destination also takes over the
// source's word.
TEST(ValueOperations, SourceOfAnotherTypeGivesTheDefault)
{
    for (const WordCase& c : cWordCases)
    {
        SCOPED_TRACE(c.word);
        Members destination;
        c.fill(destination);
        VarEntry to = c.entry(destination);
        std::list<int> unrelated = { 1 };
        const VarEntry from = Entry("list|int", &unrelated);

        to.CopyValue(from);
        Members defaults;
        // Fresh entries are needed here because the copy changed the word of the first one to
        // "list|int", for which ValueEquals has no rule.
        EXPECT_TRUE(c.entry(destination).ValueEquals(c.entry(defaults)));
        EXPECT_EQ(to.typeName, "list|int");
    }
}

// Copying must preserve the sign of zero and the payload bits of a NaN, while comparing follows
// the float == operator without any tolerance.
TEST(FloatValues, AreCopiedBitForBitAndComparedExactly)
{
    const std::uint32_t payloadNaN = 0x7fc01234u;
    const float sources[] = { -0.0f, std::bit_cast<float>(payloadNaN), -std::numeric_limits<float>::infinity() };
    for (const float value : sources)
    {
        float member = 1.0f;
        float sourceMember = value;
        VarEntry to = Entry("float", &member);
        to.CopyValue(Entry("float", &sourceMember));
        // Compared as integers, because as floats -0.0 equals 0.0 and a NaN equals nothing, so a
        // lost sign would pass and a correct NaN would fail.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(member), std::bit_cast<std::uint32_t>(value));
    }

    struct EqualsCase
    {
        float a;
        float b;
        bool  equal;
    };
    // The nextafter row holds two neighbouring floats, which have to count as different.
    const EqualsCase cases[] = {
        { 0.0f, -0.0f, true },
        { cNaN, cNaN, false },
        { 0.1f, std::nextafter(0.1f, 1.0f), false },
        { 2.5f, 2.5f, true },
    };
    // Taken by value because the entries need pointers to non-const floats.
    for (EqualsCase c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
        EXPECT_EQ(Entry("float", &c.a).ValueEquals(Entry("float", &c.b)), c.equal);
    }

    // Both entries point at the same vector and still compare unequal, so identical addresses are
    // no shortcut to equality.
    ZVector3 nanVector(cNaN, 0.0f, 0.0f);
    EXPECT_FALSE(Entry("Vector3", &nanVector).ValueEquals(Entry("Vector3", &nanVector)));
    ZVector4 zero;
    ZVector4 negativeZero(-0.0f, -0.0f, -0.0f, -0.0f);
    EXPECT_TRUE(Entry("Vector4", &zero).ValueEquals(Entry("Vector4", &negativeZero)));
    std::vector<float> withNaN = { 1.0f, cNaN };
    EXPECT_FALSE(Entry("vec|float", &withNaN).ValueEquals(Entry("vec|float", &withNaN)));
}

// The destination is replaced as a whole: one element grows to three, then an empty source empties
// it again.
TEST(ContainerValues, TakeTheSourceSize)
{
    std::vector<int> destination = { 9 };
    std::vector<int> source = { 1, 2, 3 };
    VarEntry to = Entry("vec|int", &destination);
    to.CopyValue(Entry("vec|int", &source));
    EXPECT_EQ(destination, source);

    std::vector<int> empty;
    to.CopyValue(Entry("vec|int", &empty));
    EXPECT_TRUE(destination.empty());

    std::vector<ZVector3> points = { ZVector3(1.0f, 2.0f, 3.0f) };
    VarEntry self = Entry("vec|Vector3", &points);
    // This copy holds the same pointer, so source and destination are one vector. A CopyValue that
    // cleared the destination before reading the source would lose the point.
    const VarEntry copy(self);
    self.CopyValue(copy);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], ZVector3(1.0f, 2.0f, 3.0f));
}

// Containers of different length are unequal even when one is a prefix of the other, as with 1, 2
// against 1, 2, 3. Strings compare with case, and two empty values are equal.
TEST(ContainerValues, CompareSizesThenElements)
{
    struct StringsCase
    {
        std::vector<std::string> a;
        std::vector<std::string> b;
        bool                     equal;
    };
    const StringsCase cases[] = {
        { { "Level1S1", "Boss" }, { "Level1S1", "Boss" }, true },
        { { "Level1S1", "Boss" }, { "Level1S1", "boss" }, false },
        { { "a" }, { "a", "a" }, false },
        { {}, {}, true },
    };
    for (StringsCase c : cases)
    {
        EXPECT_EQ(Entry("vec|string", &c.a).ValueEquals(Entry("vec|string", &c.b)), c.equal);
    }

    std::vector<float> shorter = { 1.0f, 2.0f };
    std::vector<float> longer = { 1.0f, 2.0f, 3.0f };
    EXPECT_FALSE(Entry("vec|float", &shorter).ValueEquals(Entry("vec|float", &longer)));

    std::string emptyA;
    std::string emptyB;
    EXPECT_TRUE(Entry("string", &emptyA).ValueEquals(Entry("string", &emptyB)));
}

// Words without a rule copy no value; all but a "vec" word without a bar
// still take the source's word.
TEST(UnruledWords, CopyNoValue)
{
    struct UnruledCase
    {
        const char* word;
        const char* wordAfterCopy;
    };
    // Words are case-sensitive, so "Int" has no rule, and a known container with an unknown
    // element type has none either.
    const UnruledCase cases[] = {
        { "list|int", "vec|int" },
        { "GameObject", "vec|int" },
        { "gVector3", "vec|int" },
        { "vec|bool", "vec|int" },
        { "vec|GameObject", "vec|int" },
        { "Int", "vec|int" },
        { "Spawnvec", "Spawnvec" },
    };
    for (const UnruledCase& c : cases)
    {
        SCOPED_TRACE(c.word);
        // Member and source are both int vectors in each row, so the types would allow a copy and
        // the word alone prevents it.
        std::vector<int> member = { 5 };
        std::vector<int> source = { 1, 2 };
        VarEntry to = Entry(c.word, &member);
        const VarEntry from = Entry("vec|int", &source);

        // Without a rule the answer is false, which says nothing about whether the contents
        // differ.
        EXPECT_FALSE(to.ValueEquals(from));
        to.CopyValue(from);
        EXPECT_EQ(member, std::vector<int>{ 5 });
        EXPECT_EQ(to.typeName, c.wordAfterCopy);
        // The entry still reaches its member after the word has changed, since the held pointer is
        // left as it was.
        EXPECT_EQ(AnyCastOrNew<std::vector<int>>(&to), &member);
    }
}

// Both members hold 3, yet the int entry reads the long one as int, gets a default 0, and finds 3
// and 0 unequal. Copying then writes that 0 into the integer, and the entry takes the word "long"
// although its member is an int.
TEST(ValueOperations, DispatchOnTheWordOfTheEntryCalledOn)
{
    int integer = 3;
    long wide = 3;
    VarEntry asInt = Entry("int", &integer);
    const VarEntry asLong = Entry("long", &wide);
    // Each side reads the other through the type its own word names.
    EXPECT_FALSE(asInt.ValueEquals(asLong));
    asInt.CopyValue(asLong);
    EXPECT_EQ(integer, 0);
    EXPECT_EQ(asInt.typeName, "long");
}

}

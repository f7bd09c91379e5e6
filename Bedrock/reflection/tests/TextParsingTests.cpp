/*
 * Checks the functions that cut lines of text into type, name and value, find class names, and
 * split lists into items. They return strings and convert nothing, so a piece may still be unfit
 * as a number. The tests are tables of input and exact expected pieces; the four functions that
 * return a list from one string share ExpectSplits for the last part of them.
 */
#include "reflection/TextParsing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Strings = std::vector<std::string>;

struct LineCase
{
    std::string line;
    Strings     parts;
};

// A line is cut only if a blank comes before the first colon: type up to the blank, name up to the
// colon, the rest as value. Later colons stay in the value, so "Big Ship: mk2" survives whole. In
// "list|int:counts: 1, 2" the first blank follows the colon, hence the fallback.
TEST(ParseLineFromFile, CutsTypeNameAndValue)
{
    // Three "NONE" strings mark a line that was not cut, which keeps it apart from a cut line with
    // an empty value such as "GameObject parent:".
    const Strings none = { "NONE", "NONE", "NONE" };
    const LineCase cases[] = {
        { "Scene:", none },
        { "GameObject:", none },
        { std::string(30, '='), none },
        { "", none },
        { "list|int:counts: 1, 2", none },
        { "bool LensFlare:1", { "bool", "LensFlare", "1" } },
        { "string gameObjName:Big Ship: mk2", { "string", "gameObjName", "Big Ship: mk2" } },
        { "GameObject parent:", { "GameObject", "parent", "" } },
        { "Vector3 m_position:x:1, y:2, z:3", { "Vector3", "m_position", "x:1, y:2, z:3" } },
        // Nothing is trimmed, on either side.
        { "int count: 5 ", { "int", "count", " 5 " } },
        { "float  mass:2", { "float", " mass", "2" } },
        { " :x", { "", "", "x" } },
    };
    for (const LineCase& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ParseLineFromFile(c.line), c.parts);
    }
}

struct TextCase
{
    std::string text;
    std::string result;
};

// Text without a colon gives an empty name, not the whole text.
TEST(GetClassNameFromFile, TakesTheTextBeforeTheFirstColon)
{
    const TextCase cases[] = {
        { "Transform:", "Transform" },
        { "Rigidbody:extra:more", "Rigidbody" },
        { std::string(30, '='), "" },
        { ":", "" },
        { "", "" },
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetClassNameFromFile(c.text), c.result);
    }
}

// Needs "class", one blank, a single word, one blank and the colon, in that case and spacing. An
// extra word or a doubled blank yields an empty name, while "enum class Mode : int" matches
// because the text before "class" is ignored.
TEST(ParseClassNameFromFile, FindsTheFirstDeclarationWithABlankBeforeTheColon)
{
    const TextCase cases[] = {
        { "class Foo : public Monobehaviour", "Foo" },
        { "    class Ship_2 : public CommonShipSys {", "Ship_2" },
        { "class First : public A { }; class Second : public B", "First" },
        { "enum class Mode : int", "Mode" },
        { "class Foo: public Monobehaviour", "" },
        { "class BEDROCK_API Foo : public Monobehaviour", "" },
        { "class  Foo : public Monobehaviour", "" },
        { "struct Foo : public Monobehaviour", "" },
        { "Class Foo : public Monobehaviour", "" },
        { "", "" },
    };
    for (const TextCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseClassNameFromFile(c.text), c.result);
    }
}

struct SplitCase
{
    std::string text;
    Strings     pieces;
};

void ExpectSplits(Strings (*split)(const std::string&), const std::vector<SplitCase>& cases)
{
    for (const SplitCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(split(c.text), c.pieces);
    }
}

// An empty result means there was no bar; "vec|" still gives two pieces, the second empty.
TEST(ParseVarMapElemType, CutsAtTheFirstBar)
{
    ExpectSplits(ParseVarMapElemType, {
        { "vec|int", { "vec", "int" } },
        { "list|GameObject", { "list", "GameObject" } },
        { "vec|a|b", { "vec", "a|b" } },
        { "vec|", { "vec", "" } },
        { "|", { "", "" } },
        { "int", {} },
        { "", {} },
    });
}

// A minus starts a new piece, so "1-2" gives "1" and "-2", but right after a lower-case e and
// before a digit it belongs to the exponent. A piece need not be a valid number: "." comes out as
// it is, and TextToFloat rejects it.
TEST(ParseVectorFromFile, TakesEveryNumber)
{
    ExpectSplits(ParseVectorFromFile, {
        { "x:1, y:2.5, z:-3", { "1", "2.5", "-3" } },
        { "x:3e-05, y:-0.5", { "3e-05", "-0.5" } },
        { "x:-1e-3", { "-1e-3" } },
        // No plus sign: the exponent comes apart and a leading plus is dropped.
        { "x:1e+06", { "1", "06" } },
        { "+5", { "5" } },
        // Only a lower-case e starts an exponent.
        { "x:1E5", { "1", "5" } },
        { "x:1e", { "1" } },
        { "--5", { "-5" } },
        { ".", { "." } },
        { "1..2", { "1..2" } },
        { "x:-.5", { "-.5" } },
        { "1e-x", { "1" } },
        { "1e-5e3", { "1e-5", "3" } },
        { "1-2", { "1", "-2" } },
        { "a-b", {} },
        { "-", {} },
        { "x:, y:", {} },
        { "", {} },
    });
}

// Blanks, commas and quotes belong to an item, whereas hyphens, slashes, brackets, plus signs,
// tabs and non-ASCII bytes end it. Runs of separators produce no empty items, so an empty string
// in a list cannot be expressed.
TEST(ParseListOfStringFromFile, SplitsAtCharactersOutsideTheItemSet)
{
    ExpectSplits(ParseListOfStringFromFile, {
        { "alpha|beta||gamma", { "alpha", "beta", "gamma" } },
        { "left-wing|b", { "left", "wing", "b" } },
        { "a| b", { "a", " b" } },
        { "say \"hi\", friend|x", { "say \"hi\", friend", "x" } },
        { "!?,:;@#$%^&*=><.'~ |_", { "!?,:;@#$%^&*=><.'~ ", "_" } },
        { "a/b\\c[d]{e}+f\tg(h)", { "a", "b", "c", "d", "e", "f", "g", "h" } },
        { "caf\xc3\xa9|x", { "caf", "x" } },
        { "||", {} },
        { "", {} },
    });
}

// Here the bar is part of an item and blanks, dots, hyphens and quotes separate, nearly the
// reverse of the function above, so the two cannot stand in for each other.
TEST(ParseListOfStringFromFileCommaSeperated, KeepsTheBarInsideKeys)
{
    ExpectSplits(ParseListOfStringFromFileCommaSeperated, {
        { "Level1S1|5,Level1S1|7", { "Level1S1|5", "Level1S1|7" } },
        { "Level1S1|5, Level1S1|7,", { "Level1S1|5", "Level1S1|7" } },
        { "a.b-c d\"e", { "a", "b", "c", "d", "e" } },
        { "", {} },
    });
}

}

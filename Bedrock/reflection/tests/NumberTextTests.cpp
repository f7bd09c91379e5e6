/*
 * Runs tables of text through TextToFloat, TextToInt and TextToLong and checks both the value read
 * and the exception raised. Each test hands its converter, the short name expected inside the
 * error text and its rows to ExpectConversions, which makes the calls and sorts each result into
 * one of three outcomes. The tests share no state, so their order does not matter.
 */
#include "reflection/ObjectBlocks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace
{

// What a reader gets from a number text: a value, or the error text it reports.
enum class Outcome
{
    Value,
    Invalid,
    Range,
};

// The value counts for Outcome::Value rows alone; rows that expect an exception carry a zero that
// is not compared.
template<typename T>
struct NumberCase
{
    std::string text;
    Outcome     outcome;
    T           value;
};

// Calls the converter once per row. A failed ASSERT returns from this helper, so later rows are
// not tried, while a failed EXPECT lets the loop go on. The error text is checked in full: with
// name "stoi" it must read "invalid stoi argument" or "stoi argument out of range".
template<typename T>
void ExpectConversions(T (*convert)(const std::string&), const char* name,
                       const std::vector<NumberCase<T>>& cases)
{
    for (const NumberCase<T>& c : cases)
    {
        SCOPED_TRACE("\"" + c.text + "\"");
        try
        {
            const T value = convert(c.text);
            ASSERT_EQ(c.outcome, Outcome::Value);
            if constexpr (std::is_floating_point_v<T>)
            {
                // NaN compares unequal to itself, so the EXPECT_EQ below would fail even on a
                // correct result.
                if (std::isnan(c.value))
                {
                    EXPECT_TRUE(std::isnan(value));
                    continue;
                }
            }
            EXPECT_EQ(value, c.value);
        }
        catch (const std::invalid_argument& error)
        {
            ASSERT_EQ(c.outcome, Outcome::Invalid);
            EXPECT_EQ(std::string(error.what()), std::string("invalid ") + name + " argument");
        }
        catch (const std::out_of_range& error)
        {
            ASSERT_EQ(c.outcome, Outcome::Range);
            EXPECT_EQ(std::string(error.what()), std::string(name) + " argument out of range");
        }
    }
}

constexpr float cInf = std::numeric_limits<float>::infinity();
constexpr float cNan = std::numeric_limits<float>::quiet_NaN();

// The limits are those of a normal float: 1e39 is above the maximum of about 3.4e38, and 1e-40 is
// reported as out of range although a subnormal could hold it. A zero mantissa is exempt, so
// "0e-50" is a plain 0.
TEST(TextToFloat, AcceptsTheFormsTheFilesHoldAndReportsTheRest)
{
    ExpectConversions<float>(TextToFloat, "stof", {
        { "0", Outcome::Value, 0.0f },
        { "2.5", Outcome::Value, 2.5f },
        { "-0.5", Outcome::Value, -0.5f },
        { "+7", Outcome::Value, 7.0f },
        { "  \t3", Outcome::Value, 3.0f },
        { ".25", Outcome::Value, 0.25f },
        { "5.", Outcome::Value, 5.0f },
        { "3e-05", Outcome::Value, 3e-05f },
        { "1E5", Outcome::Value, 1e5f },
        { "1.5e+3", Outcome::Value, 1500.0f },
        { "0e-50", Outcome::Value, 0.0f },
        { "0x10", Outcome::Value, 16.0f },
        { "-0x1p-1", Outcome::Value, -0.5f },
        { "nan", Outcome::Value, cNan },
        { "-inf", Outcome::Value, -cInf },
        { "Infinity", Outcome::Value, cInf },
        // A number followed by anything reads the number.
        { "1e", Outcome::Value, 1.0f },
        { "1..2", Outcome::Value, 1.0f },
        { "4 apples", Outcome::Value, 4.0f },
        { "", Outcome::Invalid, 0.0f },
        { ".", Outcome::Invalid, 0.0f },
        { "-", Outcome::Invalid, 0.0f },
        { "+-5", Outcome::Invalid, 0.0f },
        { "++5", Outcome::Invalid, 0.0f },
        { "- 5", Outcome::Invalid, 0.0f },
        { "yes", Outcome::Invalid, 0.0f },
        { "x:1", Outcome::Invalid, 0.0f },
        { "1e39", Outcome::Range, 0.0f },
        { "-1e39", Outcome::Range, 0.0f },
        { "1e-50", Outcome::Range, 0.0f },
        { "1e-40", Outcome::Range, 0.0f },
    });
}

// Reading stops at the first character after the sign that is not a decimal digit, so "0x10" gives
// 0 where TextToFloat gives 16, and "1e5" gives 1.
TEST(TextToInt, ReadsDecimalIntegers)
{
    ExpectConversions<int>(TextToInt, "stoi", {
        { "42", Outcome::Value, 42 },
        { "-17", Outcome::Value, -17 },
        { "+8", Outcome::Value, 8 },
        { " 9", Outcome::Value, 9 },
        { "007", Outcome::Value, 7 },
        { "0x10", Outcome::Value, 0 },
        { "2.9", Outcome::Value, 2 },
        { "1e5", Outcome::Value, 1 },
        { "2147483647", Outcome::Value, 2147483647 },
        { "-2147483648", Outcome::Value, -2147483647 - 1 },
        { "2147483648", Outcome::Range, 0 },
        { "-99999999999999999999", Outcome::Range, 0 },
        { "", Outcome::Invalid, 0 },
        { "yes", Outcome::Invalid, 0 },
        { "True", Outcome::Invalid, 0 },
        { "nan", Outcome::Invalid, 0 },
        { "+-1", Outcome::Invalid, 0 },
        { "-", Outcome::Invalid, 0 },
    });
}

// The upper bound is 2^31 - 1 whatever the width of long, so 2147483648 is out of range even where
// long has 64 bits.
TEST(TextToLong, ReadsSigned32BitIntegers)
{
    ExpectConversions<long>(TextToLong, "stol", {
        { "123456", Outcome::Value, 123456L },
        { "+3", Outcome::Value, 3L },
        { "-2147483648", Outcome::Value, -2147483647L - 1 },
        { "2147483648", Outcome::Range, 0L },
        { "9223372036854775808", Outcome::Range, 0L },
        { "abc", Outcome::Invalid, 0L },
        { "", Outcome::Invalid, 0L },
    });
}

}

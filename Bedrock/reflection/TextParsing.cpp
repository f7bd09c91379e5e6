#include "reflection/TextParsing.h"

#include <locale>

// g++ 12 with the sanitizers reports uninitialised std::function members
// inside <regex>'s own automaton; the warning is about the library, not us.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
#else
#include <regex>
#endif

namespace
{

// Built once and only read afterwards, so the watcher thread may share them,
// and never released: that thread may still read one while the statics are
// destroyed at exit. The classic locale keeps \d and \w to ASCII whatever
// the program's locale.
const std::regex& MakePattern(const char* pattern)
{
    std::regex* const expression = new std::regex();
    expression->imbue(std::locale::classic());
    expression->assign(pattern, std::regex::ECMAScript);
    return *expression;
}

const std::regex& ItemPattern()
{
    static const std::regex& pattern = MakePattern(R"([A-Za-z0-9_!?",:;@#$%^&*=><.'~ ]+)");
    return pattern;
}

const std::regex& KeyPattern()
{
    static const std::regex& pattern = MakePattern(R"([A-Za-z0-9_|]+)");
    return pattern;
}

const std::regex& ClassPattern()
{
    static const std::regex& pattern = MakePattern(R"(class (\w+) :)");
    return pattern;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsDigitOrDot(char c)
{
    return IsDigit(c) || c == '.';
}

// The end of the number text starting at first, by the pattern
// -?[0-9.]+(e-?[0-9]+)?, or first itself when none starts there. Scanned by
// hand: scene loads spend their time here.
std::size_t NumberEnd(const std::string& text, std::size_t first)
{
    std::size_t end = first;
    if (end < text.size() && text[end] == '-')
    {
        ++end;
    }
    if (end == text.size() || !IsDigitOrDot(text[end]))
    {
        return first;
    }
    while (end < text.size() && IsDigitOrDot(text[end]))
    {
        ++end;
    }
    if (end < text.size() && text[end] == 'e')
    {
        std::size_t exponent = end + 1;
        if (exponent < text.size() && text[exponent] == '-')
        {
            ++exponent;
        }
        if (exponent < text.size() && IsDigit(text[exponent]))
        {
            end = exponent;
            while (end < text.size() && IsDigit(text[end]))
            {
                ++end;
            }
        }
    }
    return end;
}

std::vector<std::string> AllMatches(const std::string& text, const std::regex& pattern)
{
    std::vector<std::string> matches;
    const std::sregex_iterator end;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern); it != end; ++it)
    {
        matches.push_back(it->str());
    }
    return matches;
}

}

std::string GetClassNameFromFile(const std::string& line)
{
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos)
    {
        return std::string();
    }
    return line.substr(0, colon);
}

std::vector<std::string> ParseVarMapElemType(const std::string& typeName)
{
    const std::size_t bar = typeName.find('|');
    if (bar == std::string::npos)
    {
        return {};
    }
    return { typeName.substr(0, bar), typeName.substr(bar + 1) };
}

std::vector<std::string> ParseLineFromFile(const std::string& line)
{
    const std::vector<std::string> malformed = { "NONE", "NONE", "NONE" };

    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos)
    {
        return malformed;
    }
    const std::string rest = line.substr(blank + 1);
    const std::size_t colon = rest.find(':');
    if (colon == std::string::npos)
    {
        return malformed;
    }
    return { line.substr(0, blank), rest.substr(0, colon), rest.substr(colon + 1) };
}

std::vector<std::string> ParseVectorFromFile(const std::string& text)
{
    std::vector<std::string> numbers;
    std::size_t first = 0;
    while (first < text.size())
    {
        const std::size_t end = NumberEnd(text, first);
        if (end == first)
        {
            ++first;
            continue;
        }
        numbers.push_back(text.substr(first, end - first));
        first = end;
    }
    return numbers;
}

std::vector<std::string> ParseListOfStringFromFile(const std::string& text)
{
    return AllMatches(text, ItemPattern());
}

std::vector<std::string> ParseListOfStringFromFileCommaSeperated(const std::string& text)
{
    return AllMatches(text, KeyPattern());
}

std::string ParseClassNameFromFile(const std::string& line)
{
    std::smatch match;
    if (!std::regex_search(line, match, ClassPattern()))
    {
        return std::string();
    }
    return match[1].str();
}

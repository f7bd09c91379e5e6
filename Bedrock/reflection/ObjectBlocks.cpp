/*
 * Converts reflected values to the text kept in files and back, choosing the conversion by the
 * entry's type word. Writers join list elements with '|' and label the axes of vectors; readers
 * split the text with the parsing helpers and pass each piece to the number conversions below. The
 * readers convert a whole text before they store anything, so a conversion that throws leaves the
 * entry with its old value. String text goes through WriteValueText, which keeps two counters on
 * the output stream itself.
 */
#include "reflection/ObjectBlocks.h"

#include "math/Vector2.h"
#include "math/Vector3.h"
#include "math/Vector4.h"
#include "reflection/TextParsing.h"
#include "runtime/GameObject.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <list>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

using MathLib::ZVector2;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

// Compared as a double. The float nearest to 0.0001 is about 0.0000999999975, which is below this
// limit, so it too is written as 0.
constexpr double cSmallestWrittenFloat = 0.0001;

// Used for scalar floats only; the elements of vectors and lists are written as they are. A small
// negative value becomes plain 0 without a sign, and NaN passes through because the comparison is
// false for it.
float WrittenScalar(float value)
{
    return std::fabs(static_cast<double>(value)) < cSmallestWrittenFloat ? 0.0f : value;
}

// Writes the first count axes, each label carrying its own separator: 1 and 2.5 give "x:1, y:2.5".
// There are four labels, so count must not exceed 4.
void WriteVector(std::ostream& out, const float* axes, int count)
{
    static const char* const cLabels[] = { "x:", ", y:", ", z:", ", w:" };
    for (int axis = 0; axis < count; ++axis)
    {
        out << cLabels[axis] << axes[axis];
    }
}

void WriteVector(std::ostream& out, const ZVector2& vector)
{
    const float axes[] = { vector.x, vector.y };
    WriteVector(out, axes, 2);
}

void WriteVector(std::ostream& out, const ZVector3& vector)
{
    const float axes[] = { vector.x, vector.y, vector.z };
    WriteVector(out, axes, 3);
}

void WriteVector(std::ostream& out, const ZVector4& vector)
{
    const float axes[] = { vector.x, vector.y, vector.z, vector.w };
    WriteVector(out, axes, 4);
}

template<typename T>
void WriteElement(std::ostream& out, const T& element)
{
    out << element;
}

// Overload resolution prefers this to the template for strings, so list elements get the same
// replacements as single strings. It must stay above WriteJoined: declared below it, it would not
// be found there, and strings would be written raw.
void WriteElement(std::ostream& out, const std::string& element)
{
    WriteValueText(out, element);
}

// An empty list writes nothing, and no separator follows the last element: 1, 2, 3 gives "1|2|3".
template<typename T>
void WriteJoined(std::ostream& out, const VarEntry& entry)
{
    const std::vector<T>& elements = *AnyCastOrNew<std::vector<T>>(&entry);
    for (size_t index = 0; index < elements.size(); ++index)
    {
        if (index != 0)
        {
            out << '|';
        }
        WriteElement(out, elements[index]);
    }
}

// Separate from WriteJoined because the vector types are written by the WriteVector overloads,
// with labels inside each element: "x:1, y:2|x:3, y:4".
template<typename T>
void WriteJoinedVectors(std::ostream& out, const VarEntry& entry)
{
    const std::vector<T>& elements = *AnyCastOrNew<std::vector<T>>(&entry);
    for (size_t index = 0; index < elements.size(); ++index)
    {
        if (index != 0)
        {
            out << '|';
        }
        WriteVector(out, elements[index]);
    }
}

// Throws as TextToFloat does when a piece is no number or is out of range, so callers have to call
// it before they touch their entry.
std::vector<float> ReadFloats(const std::string& value)
{
    std::vector<float> numbers;
    for (const std::string& number : ParseVectorFromFile(value))
    {
        numbers.push_back(TextToFloat(number));
    }
    return numbers;
}

// Fewer numbers than axes leave the vector as it was.
template<typename T>
void ReadVector(VarEntry& entry, const std::string& value, int axes)
{
    const std::vector<float> numbers = ReadFloats(value);
    if (static_cast<int>(numbers.size()) < axes)
    {
        return;
    }
    // Numbers beyond the axes are ignored: four numbers for a Vector3 set it from the first three.
    T* const vector = AnyCastOrNew<T>(&entry);
    for (int axis = 0; axis < axes; ++axis)
    {
        (*vector)[static_cast<unsigned>(axis)] = numbers[static_cast<size_t>(axis)];
    }
}

// Groups a flat run of numbers into elements. With three axes, six numbers make two elements,
// starting at 0 and 3, while seven leave the list as it was. No numbers at all pass the check and
// empty the list.
template<typename T>
void ReadVectorList(VarEntry& entry, const std::string& value, int axes)
{
    const std::vector<float> numbers = ReadFloats(value);
    if (numbers.size() % static_cast<size_t>(axes) != 0)
    {
        return;
    }
    std::vector<T> elements;
    for (size_t first = 0; first < numbers.size(); first += static_cast<size_t>(axes))
    {
        T element;
        for (int axis = 0; axis < axes; ++axis)
        {
            element[static_cast<unsigned>(axis)] = numbers[first + static_cast<size_t>(axis)];
        }
        elements.push_back(element);
    }
    *AnyCastOrNew<std::vector<T>>(&entry) = elements;
}

// The new list is built aside and stored at the end, so a piece that Convert rejects by throwing
// leaves the old list whole. The text replaces the list; it does not add to it.
template<typename T, T (*Convert)(const std::string&)>
void ReadNumberList(VarEntry& entry, const std::string& value)
{
    std::vector<T> elements;
    for (const std::string& number : ParseVectorFromFile(value))
    {
        elements.push_back(Convert(number));
    }
    *AnyCastOrNew<std::vector<T>>(&entry) = elements;
}

// The return value tells whether the element word has a reading rule, not whether the text was
// applied: a vector list with a wrong number of values still gives true.
bool ReadContainerText(VarEntry& entry, const std::string& element, const std::string& value)
{
    if (element == "int")
    {
        ReadNumberList<int, TextToInt>(entry, value);
    }
    else if (element == "long")
    {
        ReadNumberList<long, TextToLong>(entry, value);
    }
    else if (element == "float")
    {
        ReadNumberList<float, TextToFloat>(entry, value);
    }
    else if (element == "string")
    {
        *AnyCastOrNew<std::vector<std::string>>(&entry) = ParseListOfStringFromFile(value);
    }
    else if (element == "Vector2")
    {
        ReadVectorList<ZVector2>(entry, value, 2);
    }
    else if (element == "Vector3")
    {
        ReadVectorList<ZVector3>(entry, value, 3);
    }
    else if (element == "Vector4")
    {
        ReadVectorList<ZVector4>(entry, value, 4);
    }
    else if (element == "Component")
    {
        // The text is not used; the list is emptied whatever it says.
        AnyCastOrNew<std::vector<Component*>>(&entry)->clear();
    }
    else
    {
        // "bool" and the words without a text keep their content.
        return false;
    }
    return true;
}

} // namespace

namespace
{

// The start of the number in text after the blanks and a lone plus sign that
// the standard conversions skip; null when a second sign follows the plus.
const char* NumberStart(const std::string& text)
{
    // The terminating NUL is not a blank, so the loop stops at the end of an empty or blank text.
    // The cast is needed because isspace is undefined for negative char values.
    const char* first = text.c_str();
    while (std::isspace(static_cast<unsigned char>(*first)))
    {
        ++first;
    }
    if (*first == '+')
    {
        ++first;
        // Without this check "+-5" would read as -5, because from_chars takes a minus sign itself.
        if (*first == '+' || *first == '-')
        {
            return nullptr;
        }
    }
    return first;
}

// A number at the start of text, as std::stoll reads one; false with the
// reason in range when there is none or it does not fit.
bool ReadWholeNumber(const std::string& text, long long& value, bool& range)
{
    // Characters after the digits are ignored, so "12abc" gives 12 and "12.7" gives 12. An empty
    // text has no digits and fails with range false.
    const char* const first = NumberStart(text);
    if (first == nullptr)
    {
        range = false;
        return false;
    }
    const std::from_chars_result result = std::from_chars(first, text.c_str() + text.size(), value);
    range = result.ec == std::errc::result_out_of_range;
    return result.ec == std::errc();
}

// The text has passed through NumberStart, so a minus is the only sign left to step over. The
// second character is read only after a '0', which means it is at worst the terminating NUL.
bool IsHexText(const char* first)
{
    if (*first == '-')
    {
        ++first;
    }
    return first[0] == '0' && (first[1] == 'x' || first[1] == 'X');
}

} // namespace

// Overflow is caught in two places with the same exception: "99999999999999999999" does not fit a
// long long and fails in ReadWholeNumber, while "3000000000" is read and then fails the int
// limits.
int TextToInt(const std::string& text)
{
    long long value = 0;
    bool range = false;
    if (!ReadWholeNumber(text, value, range))
    {
        if (range)
        {
            throw std::out_of_range("stoi argument out of range");
        }
        throw std::invalid_argument("invalid stoi argument");
    }
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    {
        throw std::out_of_range("stoi argument out of range");
    }
    return static_cast<int>(value);
}

long TextToLong(const std::string& text)
{
    long long value = 0;
    bool range = false;
    if (!ReadWholeNumber(text, value, range))
    {
        if (range)
        {
            throw std::out_of_range("stol argument out of range");
        }
        throw std::invalid_argument("invalid stol argument");
    }
    // The limits are those of 32 bits even where long has 64, so "2147483648" throws on every
    // platform and files read alike.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    {
        throw std::out_of_range("stol argument out of range");
    }
    return static_cast<long>(value);
}

// Reads the number at the start of text and ignores what follows it. Unlike LeadingFloat it throws
// when there is none, and it accepts hexadecimal: "0x10" gives 16.
float TextToFloat(const std::string& text)
{
    const char* const first = NumberStart(text);
    if (first == nullptr)
    {
        throw std::invalid_argument("invalid stof argument");
    }
    float value = 0.0f;
    std::from_chars_result result = { first, std::errc() };
    // from_chars takes hexadecimal digits only without their prefix; such
    // texts are rare enough to go the slow way.
    if (IsHexText(first))
    {
        // strtof sets errno on a range error but does not clear it on success, so an old ERANGE
        // would be taken for a failure of this text.
        errno = 0;
        char* end = nullptr;
        value = std::strtof(first, &end);
        result = { end, errno == ERANGE ? std::errc::result_out_of_range : std::errc() };
    }
    else
    {
        result = std::from_chars(first, text.c_str() + text.size(), value);
    }
    if (result.ec == std::errc::invalid_argument)
    {
        throw std::invalid_argument("invalid stof argument");
    }
    // A result below the smallest normal float counts as out of range, as
    // the C conversion has it.
    const bool denormal = value != 0.0f && std::fabs(value) < std::numeric_limits<float>::min();
    // "1e-40" can be held only as a denormal, so it throws whether the conversion reports a range
    // error or returns the tiny value.
    if (result.ec == std::errc::result_out_of_range || denormal)
    {
        throw std::out_of_range("stof argument out of range");
    }
    return value;
}

// Finds the extent of a plain decimal number by hand and gives just that piece to strtof. Words
// and hexadecimal that strtof would accept therefore do not count: "inf" gives 0, and "0x10" gives
// 0 because the scan stops at the x.
float LeadingFloat(const std::string& text)
{
    size_t end = 0;
    while (end < text.size() && std::isspace(static_cast<unsigned char>(text[end])))
    {
        ++end;
    }
    const size_t start = end;
    if (end < text.size() && (text[end] == '-' || text[end] == '+'))
    {
        ++end;
    }
    // Digits on both sides of the point are counted together, so ".5" and "5." are numbers while
    // "-" and "." are not.
    size_t digits = 0;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
    {
        ++end;
        ++digits;
    }
    if (end < text.size() && text[end] == '.')
    {
        ++end;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
        {
            ++end;
            ++digits;
        }
    }
    if (digits == 0)
    {
        return 0.0f;
    }
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E'))
    {
        // The exponent is taken only if a digit follows it: "1.5e+3x" is cut to "1.5e+3" and gives
        // 1500, while "2em" is cut to "2".
        size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '-' || text[exponent] == '+'))
        {
            ++exponent;
        }
        if (exponent < text.size() && std::isdigit(static_cast<unsigned char>(text[exponent])))
        {
            end = exponent;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            {
                ++end;
            }
        }
    }
    // An overflow does not throw here; strtof returns infinity for a text such as "1e99".
    return std::strtof(text.substr(start, end - start).c_str(), nullptr);
}

// A fresh stream keeps the caller's stream flags and precision out of the result: 1234567 gives
// "1.23457e+06".
std::string FloatText(float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

namespace
{

// A run this long of '-' or '=' would read as the end of a block.
const std::string::size_type cSeparatorRun = 3;

// xalloc hands out a new index at each call, so the index is kept in a static. Every stream has
// its own number under that index, which starts at 0.
int BlankedSlot()
{
    static const int slot = std::ios_base::xalloc();
    return slot;
}

int SpacedSlot()
{
    static const int slot = std::ios_base::xalloc();
    return slot;
}

}

// Builds the whole text first and writes it in one go. "a----b" followed by a line feed becomes
// "a- - - -b " and adds one to each counter; a carriage return with a line feed gives two blanks
// and counts twice.
void WriteValueText(std::ostream& out, const std::string& text)
{
    std::string written;
    written.reserve(text.size());
    std::string::size_type at = 0;
    while (at < text.size())
    {
        const char c = text[at];
        if (c == '\r' || c == '\n')
        {
            written += ' ';
            ++out.iword(BlankedSlot());
            ++at;
            continue;
        }
        std::string::size_type end = at + 1;
        if (c == '-' || c == '=')
        {
            // The run ends at the first different character or, when there is none, at the end of
            // the text. Only equal characters form a run, so "-=-" is three runs of one and stays
            // as it is.
            end = std::min(text.find_first_not_of(c, at), text.size());
        }
        // Runs of one or two are copied as they are, which leaves negative numbers and "--" alone.
        if (end - at < cSeparatorRun)
        {
            written.append(text, at, end - at);
        }
        else
        {
            // "- - -" still reads as the dashes that were typed.
            for (std::string::size_type i = at; i < end; ++i)
            {
                written += i == at ? "" : " ";
                written += c;
            }
            ++out.iword(SpacedSlot());
        }
        at = end;
    }
    // An unformatted write, so a field width set on the stream neither pads the text nor is used
    // up by it.
    out.write(written.data(), static_cast<std::streamsize>(written.size()));
}

// The count covers everything written to this stream so far and is not reset here. To learn the
// share of one value, take the difference before and after writing it.
long LineBreaksBlanked(std::ostream& out)
{
    return out.iword(BlankedSlot());
}

long SeparatorRunsSpaced(std::ostream& out)
{
    return out.iword(SpacedSlot());
}

// A word without a branch writes nothing, and the caller is not told.
std::ostream& WriteVariableValue(std::ostream& out, const VarEntry& entry)
{
    const std::string& word = entry.typeName;
    if (word == "int")
    {
        out << GetVariableValue<int>(entry);
    }
    else if (word == "long")
    {
        out << GetVariableValue<long>(entry);
    }
    else if (word == "float")
    {
        out << WrittenScalar(GetVariableValue<float>(entry));
    }
    else if (word == "string")
    {
        WriteValueText(out, GetVariableValue<std::string>(entry));
    }
    else if (word == "bool")
    {
        out << (GetVariableValue<bool>(entry) ? "True" : "False");
    }
    else if (word == "GameObject")
    {
        // An object is written as its scene id, not its content; a null pointer leaves the value
        // empty.
        const GameObject* const object = GetVariableValue<GameObject*>(entry);
        if (object != nullptr)
        {
            WriteValueText(out, object->sceneID);
        }
    }
    return out;
}

bool WriteVectorText(std::ostream& out, const VarEntry& entry)
{
    const std::string& word = entry.typeName;
    if (word == "Vector2")
    {
        WriteVector(out, GetVariableValue<ZVector2>(entry));
    }
    else if (word == "Vector3")
    {
        WriteVector(out, GetVariableValue<ZVector3>(entry));
    }
    else if (word == "Vector4")
    {
        WriteVector(out, GetVariableValue<ZVector4>(entry));
    }
    else
    {
        return false;
    }
    return true;
}

void WriteContainerText(std::ostream& out, const VarEntry& entry)
{
    const std::vector<std::string> pieces = ParseVarMapElemType(entry.typeName);
    // A word that does not split leaves the element empty, which matches no branch, so nothing is
    // written.
    const std::string element = pieces.empty() ? std::string() : pieces[1];
    if (element == "int")
    {
        WriteJoined<int>(out, entry);
    }
    else if (element == "long")
    {
        WriteJoined<long>(out, entry);
    }
    else if (element == "float")
    {
        WriteJoined<float>(out, entry);
    }
    else if (element == "string")
    {
        WriteJoined<std::string>(out, entry);
    }
    else if (element == "bool")
    {
        // Reading from a const vector of bool yields plain bools, so a default stream writes
        // "1|0", whereas a single bool is written as "True" or "False".
        WriteJoined<bool>(out, entry);
    }
    else if (element == "Vector2")
    {
        WriteJoinedVectors<ZVector2>(out, entry);
    }
    else if (element == "Vector3")
    {
        WriteJoinedVectors<ZVector3>(out, entry);
    }
    else if (element == "Vector4")
    {
        WriteJoinedVectors<ZVector4>(out, entry);
    }
}

void WriteListText(std::ostream& out, const VarEntry& entry)
{
    // The pointer form of any_cast gives null instead of throwing when the entry holds another
    // type, so other lists and a null list pointer both write nothing.
    const std::list<int>* const* const held = std::any_cast<std::list<int>*>(&entry.value);
    if (held == nullptr || *held == nullptr)
    {
        return;
    }
    const char* separator = "";
    for (const int element : **held)
    {
        out << separator << element;
        separator = ", ";
    }
}

// True means that the word has a reading rule here, even when the text left the entry unchanged,
// as a vector text with too few numbers does.
bool ReadValueText(VarEntry& entry, const std::string& word, const std::string& value)
{
    if (word == "int")
    {
        const int number = TextToInt(value);
        entry.Set(&number);
    }
    else if (word == "long")
    {
        const long number = TextToLong(value);
        entry.Set(&number);
    }
    else if (word == "float")
    {
        // A single float is read leniently: a text without a number gives 0, while the same text
        // in a vector or a list throws.
        const float number = LeadingFloat(value);
        entry.Set(&number);
    }
    else if (word == "bool")
    {
        // Other spellings, such as "true" or "1", keep the old value and still count as handled.
        if (value == "True" || value == "False")
        {
            const bool flag = value == "True";
            entry.Set(&flag);
        }
    }
    else if (word == "string")
    {
        entry.Set(&value);
    }
    else if (word == "Vector2")
    {
        ReadVector<ZVector2>(entry, value, 2);
    }
    else if (word == "Vector3")
    {
        ReadVector<ZVector3>(entry, value, 3);
    }
    else if (word == "Vector4")
    {
        ReadVector<ZVector4>(entry, value, 4);
    }
    else if (word.find("vec") != std::string::npos)
    {
        // The search respects case, so "Vector2" and its kin would not match "vec"; they have
        // their own branches above.
        const std::vector<std::string> pieces = ParseVarMapElemType(word);
        return !pieces.empty() && ReadContainerText(entry, pieces[1], value);
    }
    else
    {
        return false;
    }
    return true;
}

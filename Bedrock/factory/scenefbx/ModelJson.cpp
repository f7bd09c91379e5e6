/*
 * Turns values of a parsed JSON tree into plain numbers, strings and math types, checking the type
 * of each before it is read. Member and Entries::Next hand out references into the tree, or to the
 * library's static null when there is nothing to find, so the tree must outlive them. Null passes
 * through every reader as a default, while a wrong type ends in Refuse, which throws with the
 * value's byte offset. The vector, quaternion and matrix readers are built from Entries and
 * Number.
 */
#include "factory/scenefbx/ModelJson.h"

#include <cfloat>
#include <cstring>

namespace modeljson
{

void Refuse(const Json::Value& where, const std::string& message)
{
    throw ModelFileError(message, where.getOffsetStart());
}

namespace
{

// Being noreturn lets Number and Count end in this call without a return value.
[[noreturn]] void RefuseType(const Json::Value& where, const char* what, const char* expected)
{
    Refuse(where, std::string("\"") + what + "\" holds a value that is not " + expected);
}

// The library gives a string or number size 0 and walks an object by its members, so without this
// check either could pass for an array.
void RequireArray(const Json::Value& value, const char* what)
{
    if (!value.isNull() && !value.isArray())
    {
        RefuseType(value, what, "an array");
    }
}

}

const Json::Value& Member(const Json::Value& object, const char* key)
{
    if (object.isObject())
    {
        // A key present with an explicit null gives the same result as an absent key.
        const Json::Value* const found = object.find(key, key + std::strlen(key));
        return found != nullptr ? *found : Json::Value::nullSingleton();
    }
    if (!object.isNull())
    {
        Refuse(object, std::string("an object holding \"") + key + "\" is expected here");
    }
    return Json::Value::nullSingleton();
}

unsigned Length(const Json::Value& array, const char* what)
{
    RequireArray(array, what);
    return array.size();
}

float Number(const Json::Value& value, const char* what)
{
    switch (value.type())
    {
    case Json::nullValue:
        return 0.0f;
    case Json::intValue:
    case Json::uintValue:
        return value.asFloat();
    case Json::realValue:
    {
        const double real = value.asDouble();
        // Checked while still a double, because converting a value outside the float range is
        // undefined.
        if (real < -FLT_MAX || real > FLT_MAX)
        {
            RefuseType(value, what, "a float");
        }
        return static_cast<float>(real);
    }
    default:
        RefuseType(value, what, "a number");
    }
}

unsigned Count(const Json::Value& value, const char* what)
{
    switch (value.type())
    {
    case Json::nullValue:
        return 0;
    case Json::intValue:
    case Json::uintValue:
        // The type test comes first: it is false for a negative number, for which asUInt64 would
        // throw.
        if (value.isUInt64() && value.asUInt64() <= cMaxCount)
        {
            return static_cast<unsigned>(value.asUInt64());
        }
        break;
    case Json::realValue:
    {
        const double real = value.asDouble();
        // The bound is one above the limit because the fraction is dropped: 4194304.9 counts as
        // 4194304, but 4194305.0 is refused. So is -0.5, though it would truncate to 0.
        if (real >= 0.0 && real < cMaxCount + 1.0)
        {
            return static_cast<unsigned>(real);
        }
        break;
    }
    default:
        break;
    }
    RefuseType(value, what, ("a whole number from 0 to " + std::to_string(cMaxCount)).c_str());
}

std::string String(const Json::Value& value, const char* what)
{
    if (value.isNull())
    {
        return std::string();
    }
    // Needed because asString would turn numbers and booleans into text.
    if (!value.isString())
    {
        RefuseType(value, what, "a string");
    }
    return value.asString();
}

MathLib::ZVector2 Vector2(const Json::Value& value, const char* what)
{
    Entries entries(value, what);
    // Each entry is read in its own statement, since the order in which call arguments are
    // evaluated is not fixed. [5] gives (5, 0), and entries after the second are ignored.
    const float x = Number(entries.Next(), what);
    const float y = Number(entries.Next(), what);
    return MathLib::ZVector2(x, y);
}

MathLib::ZVector3 Vector3(const Json::Value& value, const char* what)
{
    Entries entries(value, what);
    const float x = Number(entries.Next(), what);
    const float y = Number(entries.Next(), what);
    const float z = Number(entries.Next(), what);
    return MathLib::ZVector3(x, y, z);
}

MathLib::ZQuaternion Quaternion(const Json::Value& value, const char* what)
{
    Entries entries(value, what);
    // The file puts w first, the constructor takes it last: [1, 0, 0, 0] is the identity. A null
    // value gives four zeros, not the identity.
    const float w = Number(entries.Next(), what);
    const float x = Number(entries.Next(), what);
    const float y = Number(entries.Next(), what);
    const float z = Number(entries.Next(), what);
    return MathLib::ZQuaternion(x, y, z, w);
}

MathLib::ZMatrix4 Matrix(const Json::Value& value, const char* what)
{
    MathLib::ZMatrix4 matrix;
    Entries rows(value, what);
    for (unsigned i = 0; i < 4; ++i)
    {
        // A missing row reads as null and so fills with zeros; an absent matrix is all zeros, not
        // the identity.
        Entries row(rows.Next(), what);
        for (unsigned j = 0; j < 4; ++j)
        {
            matrix.rows[i][j] = Number(row.Next(), what);
        }
    }
    return matrix;
}

Entries::Entries(const Json::Value& array, const char* what)
{
    RequireArray(array, what);
    current = array.begin();
    end = array.end();
}

const Json::Value& Entries::Next()
{
    if (current == end)
    {
        return Json::Value::nullSingleton();
    }
    const Json::Value& value = *current;
    ++current;
    return value;
}

}

#pragma once

#include "math/Matrix4.h"
#include "math/Quaternion.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

#include <json/value.h>

#include <cstddef>
#include <stdexcept>
#include <string>

// Why a model file was refused, and the byte offset of the value at fault.
class ModelFileError : public std::runtime_error
{
public:
    ModelFileError(const std::string& message, std::ptrdiff_t offset) : std::runtime_error(message), offset(offset) {}

    std::ptrdiff_t offset;
};

// Checked reading of the model file's values. A key that is absent, or an
// entry past an array's end, reads as null: 0, an empty string or an empty
// array. A value of another type is refused (ModelFileError), never
// converted: a string is no number, a negative or real count no count.
namespace modeljson
{

// Counts, and the indices measured against them, stop here: a count is a
// size the reader reserves before it reads.
constexpr unsigned cMaxCount = 4194304;

[[noreturn]] void    Refuse(const Json::Value& where, const std::string& message);

// The member of an object, or null; null itself has no members.
const Json::Value&   Member(const Json::Value& object, const char* key);
// The entries of an array, or of null, as a count.
unsigned             Length(const Json::Value& array, const char* what);
float                Number(const Json::Value& value, const char* what);
// A whole number from 0 to cMaxCount; a real one is truncated.
unsigned             Count(const Json::Value& value, const char* what);
std::string          String(const Json::Value& value, const char* what);
MathLib::ZVector2    Vector2(const Json::Value& value, const char* what);
MathLib::ZVector3    Vector3(const Json::Value& value, const char* what);
// [w, x, y, z] in the file.
MathLib::ZQuaternion Quaternion(const Json::Value& value, const char* what);
// Sub-array i, element j, becomes row i, element j.
MathLib::ZMatrix4    Matrix(const Json::Value& value, const char* what);

// Walks an array's entries in order; past its end, and through null, reads
// null.
class Entries
{
public:
                       Entries(const Json::Value& array, const char* what);

    const Json::Value& Next();

private:
    Json::Value::const_iterator current;
    Json::Value::const_iterator end;
};

}

#pragma once

#include "reflection/ReflectedVariable.h"

#include <iosfwd>
#include <string>

// Value texts of the scene, prefab and material files, and the number
// conversions their readers use. The conversions throw std::invalid_argument
// or std::out_of_range with the texts the readers report.

int         TextToInt(const std::string& text);
// A "long" is a signed 32-bit value, whatever the platform's long is.
long        TextToLong(const std::string& text);
float       TextToFloat(const std::string& text);
// The number at the start of text (blanks, a sign and an exponent with either
// sign allowed); 0 when there is none. Never throws.
float       LeadingFloat(const std::string& text);

// The standard stream text of a float: six significant digits.
std::string FloatText(float value);

// Text inside a value. The files have no escape: a carriage return or line
// feed, which would end the line early, is written as a blank, and a run of
// three or more '-' or '=', which would end the block, with a blank between
// its characters ("---" as "- - -"). The stream counts both, for
// LineBreaksBlanked and SeparatorRunsSpaced.
void        WriteValueText(std::ostream& out, const std::string& text);
long        LineBreaksBlanked(std::ostream& out);
long        SeparatorRunsSpaced(std::ostream& out);

// The value of an "int", "long", "float", "string", "bool" or "GameObject"
// entry; scalar floats of magnitude below 0.0001 are written as 0.
std::ostream& WriteVariableValue(std::ostream& out, const VarEntry& entry);

// "x:1, y:2" and so on, for the words "Vector2", "Vector3" and "Vector4";
// false for any other word.
bool        WriteVectorText(std::ostream& out, const VarEntry& entry);
// The elements of a "vec|" word other than "vec|GameObject", joined by '|';
// nothing for the words that keep no text.
void        WriteContainerText(std::ostream& out, const VarEntry& entry);
// The elements of a list of integers, joined by ", "; nothing for any other
// list.
void        WriteListText(std::ostream& out, const VarEntry& entry);

// Applies a value text to an entry of one of the words above, or of a "vec|"
// word other than "vec|GameObject"; false when the word has no reading rule
// here. Numbers that the conversions cannot read throw.
bool        ReadValueText(VarEntry& entry, const std::string& word, const std::string& value);

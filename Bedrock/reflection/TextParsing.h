#pragma once

#include <string>
#include <vector>

// Cutting single lines of the scene, prefab and material files, value texts and
// type words into pieces. Nothing here converts numbers: callers do.

// The text before the first ':', or "" when there is none.
std::string              GetClassNameFromFile(const std::string& line);

// "vec|int" -> { "vec", "int" }; a second '|' stays in the element part.
// Empty when the word holds no '|'.
std::vector<std::string> ParseVarMapElemType(const std::string& typeName);

// "type name:value" -> { type, name, value }; the value is kept unchanged.
// { "NONE", "NONE", "NONE" } when the blank or the colon is missing.
std::vector<std::string> ParseLineFromFile(const std::string& line);

// Every number in a vector text ("x:1, y:-0.5, z:3e-05").
std::vector<std::string> ParseVectorFromFile(const std::string& text);

// Every item of a list text; blanks and commas stay inside items.
std::vector<std::string> ParseListOfStringFromFile(const std::string& text);

// Every key of a comma separated list; the bar stays inside keys.
std::vector<std::string> ParseListOfStringFromFileCommaSeperated(const std::string& text);

// The name of the first "class Name :" declaration in a source line, or "".
std::string              ParseClassNameFromFile(const std::string& line);

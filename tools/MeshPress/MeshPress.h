#pragma once

#include <json/value.h>

#include <string>

// The converter's steps, shared by the program, its tests and the benchmarks.
namespace meshpress
{

// What assimp is asked to do to every input: triangles, smooth normals,
// tangents, shared vertices, at most four bones a vertex, and texture rows
// top down as the DDS textures have them.
unsigned    ImportFlags();

// input with its extension replaced by "Brimwick".
std::string OutputPath(const std::string& input);
// input's file name up to its first ".".
std::string SceneNameOf(const std::string& input);

// Writes model into a new file beside path, then renames it over path: a
// link at path or at any name beside it is never written through, and a
// failed write leaves the file there as it was. False with a reason.
bool        WriteModelFile(const Json::Value& model, const std::string& path, std::string& error);

// Reads input and writes its model file; false with a reason, leaving any
// older model file as it was. The input and the files it names are read
// only when they are regular files of at most cLargestReadFile bytes.
bool        ConvertFile(const std::string& input, std::string& error);

}

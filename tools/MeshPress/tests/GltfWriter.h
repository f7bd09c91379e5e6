#pragma once

#include <json/value.h>

#include <string>
#include <vector>

// Writes small glTF files for the converter's tests: one buffer, inlined as
// base64, with an accessor per array.
class GltfWriter
{
public:
                GltfWriter();

    // Accessors over float data: type "SCALAR", "VEC3", "VEC4" or "MAT4".
    int         AddFloats(const std::vector<float>& values, const char* type);
    // Positions need their bounds.
    int         AddPositions(const std::vector<float>& xyz);
    // Unsigned 16-bit accessors: indices ("SCALAR") or joints ("VEC4").
    int         AddShorts(const std::vector<unsigned short>& values, const char* type);

    // A mesh of primitives, each an attributes object and an indices accessor.
    int         AddMesh(const std::vector<std::pair<Json::Value, int>>& primitives);
    int         AddNode(const Json::Value& node);

    // Everything written so far; the scene lists the given root nodes.
    std::string Text(const std::vector<int>& roots);

    Json::Value document;

private:
    int         AddView(const void* data, size_t bytes);
    int         AddAccessor(int view, int componentType, size_t count, const char* type);

    std::vector<unsigned char> bytes;
};

/*
 * Builds a glTF 2.0 document in memory: arrays go into one shared byte buffer, and each Add method
 * appends a JSON entry and returns its index for the caller to put into later entries. Float and
 * short arrays pass through AddView, which copies the bytes, and then AddAccessor, which says how
 * to read them. The methods only append, so an index once returned stays valid. Text comes last,
 * because the buffer's length and base64 text depend on all arrays added before it.
 */
#include "GltfWriter.h"

#include <json/writer.h>

#include <algorithm>
#include <cfloat>
#include <cstring>

namespace
{

// Component type codes of the glTF standard; each must match the element type whose bytes
// AddFloats or AddShorts copies.
const int cFloat = 5126;
const int cUnsignedShort = 5123;

// Turns three bytes at a time into four characters of six bits each. A short last group counts its
// absent bytes as zero and writes "=" for them: the single byte 0x4D gives the triple 0x4D0000,
// the values 19 and 16, and so "TQ==".
std::string Base64(const std::vector<unsigned char>& data)
{
    static const char* const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < data.size(); i += 3)
    {
        const unsigned a = data[i];
        const unsigned b = i + 1 < data.size() ? data[i + 1] : 0;
        const unsigned c = i + 2 < data.size() ? data[i + 2] : 0;
        const unsigned triple = (a << 16) | (b << 8) | c;
        out += alphabet[(triple >> 18) & 63];
        out += alphabet[(triple >> 12) & 63];
        out += i + 1 < data.size() ? alphabet[(triple >> 6) & 63] : '=';
        out += i + 2 < data.size() ? alphabet[triple & 63] : '=';
    }
    return out;
}

}

GltfWriter::GltfWriter()
{
    document["asset"]["version"] = "2.0";
    document["bufferViews"] = Json::Value(Json::arrayValue);
    document["accessors"] = Json::Value(Json::arrayValue);
    document["meshes"] = Json::Value(Json::arrayValue);
    document["nodes"] = Json::Value(Json::arrayValue);
}

// Copies the data behind what the buffer already holds. The padding belongs to no view: after
// three shorts at offset 0 the view's length stays 6, and the next view starts at 8.
int GltfWriter::AddView(const void* data, size_t size)
{
    // Every view starts on a four-byte boundary.
    while (bytes.size() % 4 != 0)
    {
        bytes.push_back(0);
    }
    Json::Value view;
    view["buffer"] = 0;
    view["byteOffset"] = static_cast<Json::UInt>(bytes.size());
    view["byteLength"] = static_cast<Json::UInt>(size);
    const unsigned char* const begin = static_cast<const unsigned char*>(data);
    bytes.insert(bytes.end(), begin, begin + size);
    document["bufferViews"].append(view);
    return static_cast<int>(document["bufferViews"].size()) - 1;
}

// The count is in elements of the given type, not in single numbers.
int GltfWriter::AddAccessor(int view, int componentType, size_t count, const char* type)
{
    Json::Value accessor;
    accessor["bufferView"] = view;
    accessor["componentType"] = componentType;
    accessor["count"] = static_cast<Json::UInt>(count);
    accessor["type"] = type;
    document["accessors"].append(accessor);
    return static_cast<int>(document["accessors"].size()) - 1;
}

int GltfWriter::AddFloats(const std::vector<float>& values, const char* type)
{
    // Numbers per element, which turn the array's length into a count: 12 floats as "VEC3" are 4
    // elements. A type not named here counts as a 16-number matrix.
    const size_t width = std::strcmp(type, "SCALAR") == 0 ? 1 : std::strcmp(type, "VEC3") == 0 ? 3
                       : std::strcmp(type, "VEC4") == 0 ? 4 : 16;
    return AddAccessor(AddView(values.data(), values.size() * sizeof(float)), cFloat, values.size() / width, type);
}

int GltfWriter::AddPositions(const std::vector<float>& xyz)
{
    const int accessor = AddFloats(xyz, "VEC3");
    Json::Value low(Json::arrayValue);
    Json::Value high(Json::arrayValue);
    for (size_t axis = 0; axis < 3; ++axis)
    {
        float least = FLT_MAX;
        float most = -FLT_MAX;
        // Stepping by three from the axis number visits one coordinate of every point.
        for (size_t i = axis; i < xyz.size(); i += 3)
        {
            least = std::min(least, xyz[i]);
            most = std::max(most, xyz[i]);
        }
        low.append(least);
        high.append(most);
    }
    document["accessors"][accessor]["min"] = low;
    document["accessors"][accessor]["max"] = high;
    return accessor;
}

int GltfWriter::AddShorts(const std::vector<unsigned short>& values, const char* type)
{
    const size_t width = std::strcmp(type, "SCALAR") == 0 ? 1 : 4;
    return AddAccessor(AddView(values.data(), values.size() * sizeof(unsigned short)), cUnsignedShort,
                       values.size() / width, type);
}

// An attributes object maps names such as "POSITION" to accessor indices.
int GltfWriter::AddMesh(const std::vector<std::pair<Json::Value, int>>& primitives)
{
    Json::Value mesh;
    for (const std::pair<Json::Value, int>& primitive : primitives)
    {
        Json::Value entry;
        entry["attributes"] = primitive.first;
        entry["indices"] = primitive.second;
        mesh["primitives"].append(entry);
    }
    document["meshes"].append(mesh);
    return static_cast<int>(document["meshes"].size()) - 1;
}

int GltfWriter::AddNode(const Json::Value& node)
{
    document["nodes"].append(node);
    return static_cast<int>(document["nodes"].size()) - 1;
}

// The buffer and scene lists are replaced, not appended to, so a later call after more additions
// still yields one of each.
std::string GltfWriter::Text(const std::vector<int>& roots)
{
    Json::Value buffer;
    buffer["byteLength"] = static_cast<Json::UInt>(bytes.size());
    buffer["uri"] = "data:application/octet-stream;base64," + Base64(bytes);
    document["buffers"] = Json::Value(Json::arrayValue);
    document["buffers"].append(buffer);
    Json::Value scene;
    for (const int root : roots)
    {
        scene["nodes"].append(root);
    }
    document["scenes"] = Json::Value(Json::arrayValue);
    document["scenes"].append(scene);
    document["scene"] = 0;
    Json::StreamWriterBuilder builder;
    return Json::writeString(builder, document);
}

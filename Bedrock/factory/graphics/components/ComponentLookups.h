#pragma once

#include <string>

// The look-ups the drawable components' Init make in the renderer's tables.
// Each leaves the number as it is when the name is not there, so a number
// read from a file survives a model, primitive or texture this run lacks, and
// says so (ReportMissingContent) once the renderer has filled its tables
// (contentListed): a non-empty name they lack. They only read the tables.

// The first model id in id order whose name equals name.
bool FindSceneId(const std::string& name, int& id);
// The first primitive id in id order whose name equals name.
bool FindPrimitiveId(const std::string& name, int& id);

// The six texture maps of a surface, each a texture index and the file name
// it stands for, in the order Albedo, AO, Metal, Normal, Rough, Height.
class TextureSlots
{
public:
    static constexpr int cCount = 6;

    std::string*         names[cCount] = {};
    int*                 indices[cCount] = {};
};

// Every slot whose name is loaded takes that texture's index.
void FindTextureSlots(const TextureSlots& slots);

// The texture index of name, as FindTextureIndex gives it; false, and said,
// when the name is not loaded.
bool FindTexture(const std::string& name, int& index);

// Whether the model id holds a mesh entry named name; true until the model is
// read. Said when it does not.
bool HasMeshEntry(int id, const std::string& model, const std::string& name);

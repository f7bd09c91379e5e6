/*
 * Reads a model file into a SceneFBX and checks it on the way, so that later steps can index its
 * arrays without testing again. ReadScene clears the old data, loads and parses the text, and
 * hands the JSON to ReadModel, which reads meshes, materials and vertices first, since the node
 * tree and the bone weights refer to them. A model with bones then takes its skeleton and
 * animations from ReadBones; one without has its node transforms baked into the vertices. Any
 * refusal travels up as an exception to ReadScene, which drops the partial data, reports one line
 * and stores Failed.
 */
#include "factory/scenefbx/SceneFBX.h"

#include "factory/scenefbx/ModelJson.h"
#include "platform/SafeFiles.h"

#include <json/reader.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

using namespace MathLib;
using namespace modeljson;

namespace
{

// The file's text up to its first byte 0xFF; "" when it was read, else why
// not. Only a regular file of at most cLargestReadFile bytes is taken in.
std::string ReadModelText(const std::string& path, std::string& text)
{
    std::error_code error;
    // A failed check is not taken for a missing file: with error set, the path goes on to
    // ReadRegularFile, which gives its own reason.
    if (!std::filesystem::exists(path, error) && !error)
    {
        return "no model file here";
    }
    const std::string fault = ReadRegularFile(path, text);
    if (!fault.empty())
    {
        return fault;
    }
    // The byte 0xFF does not occur in valid UTF-8, so cutting there cannot shorten proper text.
    const size_t end = text.find('\xff');
    if (end != std::string::npos)
    {
        text.resize(end);
    }
    return "";
}

int LineAt(const std::string& text, std::ptrdiff_t offset)
{
    const size_t end = std::min(static_cast<size_t>(std::max<std::ptrdiff_t>(offset, 0)), text.size());
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

// Workers read models too, so the line goes to standard error in one piece:
// the main thread captures standard output.
void Report(const std::string& path, int line, const std::string& fault)
{
    std::ostringstream message;
    message << path;
    if (line > 0)
    {
        message << ':' << line;
    }
    message << ": " << fault << '\n';
    std::cerr << message.str() << std::flush;
}

void ReadVectors(const Json::Value& array, unsigned count, const char* what, std::vector<ZVector3>& out)
{
    Entries entries(array, what);
    out.resize(count);
    for (ZVector3& v : out)
    {
        v = Vector3(entries.Next(), what);
    }
}

void ReadTexCoords(const Json::Value& array, unsigned count, std::vector<ZVector2>& out)
{
    Entries entries(array, "TextureCoordinates");
    out.resize(count);
    for (ZVector2& v : out)
    {
        v = Vector2(entries.Next(), "TextureCoordinates");
    }
}

// A mesh index from a node, checked against the meshes the file lists.
unsigned MeshIndex(const Json::Value& value, const char* what, unsigned numMeshes)
{
    const unsigned index = Count(value, what);
    if (index >= numMeshes)
    {
        Refuse(value, std::string("\"") + what + "\" names no entry of \"Meshes\"");
    }
    return index;
}

// Walks the tree depth first and copies each placing node's name and transform into its mesh
// entry. The entries must already have their final number, because mesh indices are checked
// against it. Where several nodes name the same mesh, the last one visited sets its name and
// transform.
void ReadNode(const Json::Value& object, SceneNode& node, std::vector<MeshEntry>& entries,
              std::map<unsigned, std::string>& meshNames)
{
    node.name = String(Member(object, "NodeName"), "NodeName");
    node.transform = Matrix(Member(object, "mTransformation"), "mTransformation");
    node.hasMesh = false;
    const Json::Value& meshId = Member(object, "MeshID");
    // A null MeshID marks a node that only groups or moves its children; it keeps hasMesh false,
    // and BakeNode then passes its transform on without touching vertices.
    if (!meshId.isNull())
    {
        const unsigned m = MeshIndex(meshId, "MeshID", static_cast<unsigned>(entries.size()));
        MeshEntry& entry = entries[m];
        entry.transform = node.transform;
        const Json::Value& parentMeshId = Member(object, "ParentMeshID");
        if (!parentMeshId.isNull())
        {
            entry.parentMeshId = MeshIndex(parentMeshId, "ParentMeshID", static_cast<unsigned>(entries.size()));
        }
        entry.name = node.name;
        meshNames[m] = node.name;
        node.meshId = m;
        node.hasMesh = true;
    }
    const Json::Value& children = Member(object, "Children");
    node.numChildren = Length(children, "Children");
    // Sized once before the recursion, so the references handed down stay valid while the subtrees
    // are filled.
    node.children.resize(node.numChildren);
    Entries childObjects(children, "Children");
    for (SceneNode& child : node.children)
    {
        ReadNode(childObjects.Next(), child, entries, meshNames);
    }
}

// d times the transpose of inverse: row c of inverse dotted with (d, 1).
ZVector3 TransformDirection(const ZMatrix4& inverse, const ZVector3& d)
{
    // Normals need the inverse transpose to stay at right angles to a surface scaled unevenly.
    // With x doubled, row 0 of the inverse is (0.5, 0, 0, 0), so the normal (1, 1, 0) becomes
    // (0.5, 1, 0), still perpendicular to the edge (1, -1, 0), which became (2, -1, 0). The 1 in v
    // adds no translation as long as the fourth elements of these rows are 0, as they are for an
    // affine matrix with its translation in row 3.
    const ZVector4 v(d, 1.0f);
    return ZVector3(inverse.rows[0].Dot(v), inverse.rows[1].Dot(v), inverse.rows[2].Dot(v));
}

}

// Whatever stops the read, running out of memory included, ends this model
// in Failed: a worker's exception would leave it Reading for good.
void SceneFBX::ReadScene()
{
    // Declared outside the try block because the handler below still needs the text to turn an
    // error's offset into a line.
    std::string text;
    try
    {
        // ReadAnimations appends and boneMapping keeps old names, so a second read without this
        // would mix two models.
        ClearModelData();
        const std::string fault = ReadModelText(path, text);
        if (!fault.empty())
        {
            Report(path, 0, fault);
            loadState = LoadState::Failed;
            return;
        }
        Json::Value file;
        Json::Reader reader;
        // The last argument tells the reader not to collect the file's comments.
        if (!reader.parse(text.data(), text.data() + text.size(), file, false))
        {
            const std::vector<Json::Reader::StructuredError> errors = reader.getStructuredErrors();
            const std::ptrdiff_t offset = errors.empty() ? 0 : errors.front().offset_start;
            const std::string fault = errors.empty() ? std::string("unreadable") : errors.front().message;
            ClearModelData();
            Report(path, LineAt(text, offset), "not JSON: " + fault);
            loadState = LoadState::Failed;
            return;
        }
        ReadModel(file);
    }
    catch (const ModelFileError& error)
    {
        // The exception may come from any depth of the read, with some arrays filled and others
        // not, so everything is dropped before Failed is stored.
        ClearModelData();
        Report(path, LineAt(text, error.offset), error.what());
        loadState = LoadState::Failed;
        return;
    }
    catch (const std::exception& error)
    {
        ClearModelData();
        Report(path, 0, error.what());
        loadState = LoadState::Failed;
        return;
    }
    // Stored last: a thread that loads Parsed from this cell also sees everything written above.
    loadState = LoadState::Parsed;
}

void SceneFBX::ReadModel(const Json::Value& file)
{
    m_GlobalInverseTransform = Matrix(Member(file, "m_GlobalInverseTransform"), "m_GlobalInverseTransform");
    sceneName = String(Member(file, "Scene Name"), "Scene Name");
    const unsigned vertexCount = Count(Member(file, "NumVertices"), "NumVertices");
    const unsigned indexCount = Count(Member(file, "NumIndices"), "NumIndices");

    const Json::Value& meshes = Member(file, "Meshes");
    numMeshes = Length(meshes, "Meshes");
    entries.resize(numMeshes);
    Entries meshObjects(meshes, "Meshes");
    unsigned previousBase = 0;
    for (MeshEntry& entry : entries)
    {
        const Json::Value& mesh = meshObjects.Next();
        const Json::Value& baseVertex = Member(mesh, "BaseVertex");
        const Json::Value& baseIndex = Member(mesh, "BaseIndex");
        entry.numIndices = Count(Member(mesh, "NumIndices"), "NumIndices");
        entry.baseVertex = Count(baseVertex, "BaseVertex");
        entry.baseIndex = Count(baseIndex, "BaseIndex");
        entry.materialIndex = Count(Member(mesh, "MaterialIndex"), "MaterialIndex");
        // A mesh's vertices run up to the next mesh's first.
        if (entry.baseVertex < previousBase)
        {
            Refuse(baseVertex, "\"Meshes\" are not in \"BaseVertex\" order");
        }
        if (entry.baseVertex > vertexCount)
        {
            Refuse(baseVertex, "\"BaseVertex\" is past \"NumVertices\"");
        }
        // Added in 64 bits, since a 32-bit sum could wrap: 4294967295 + 2 would become 1 and pass.
        // Once this holds, the plain unsigned sum in the index loop further down cannot wrap
        // either.
        if (static_cast<uint64_t>(entry.baseIndex) + entry.numIndices > indexCount)
        {
            Refuse(baseIndex, "the mesh's indices run past \"NumIndices\"");
        }
        previousBase = entry.baseVertex;
    }

    const Json::Value& materialObjects = Member(file, "Materials");
    materials.resize(Length(materialObjects, "Materials"));
    Entries materialEntries(materialObjects, "Materials");
    for (SceneMaterial& material : materials)
    {
        material.diffuse = String(Member(materialEntries.Next(), "Diffuse"), "Diffuse");
    }

    ReadVectors(Member(file, "Positions"), vertexCount, "Positions", positions);
    ReadVectors(Member(file, "Normals"), vertexCount, "Normals", normals);
    ReadTexCoords(Member(file, "TextureCoordinates"), vertexCount, texCoords);
    ReadVectors(Member(file, "Tangents"), vertexCount, "Tangents", tangents);
    ReadVectors(Member(file, "BiTangents"), vertexCount, "BiTangents", bitangents);
    // Every vertex gets four empty slots, even in a model without bones, so this array is as long
    // as the other vertex arrays.
    boneData.assign(vertexCount, VertexBoneData());

    const Json::Value& indexValues = Member(file, "Indices");
    Entries indexEntries(indexValues, "Indices");
    indices.resize(indexCount);
    for (unsigned& index : indices)
    {
        index = Count(indexEntries.Next(), "Indices");
    }
    for (const MeshEntry& entry : entries)
    {
        for (unsigned k = entry.baseIndex; k < entry.baseIndex + entry.numIndices; ++k)
        {
            // Indices count from their mesh's base, so the sum is what must name a vertex: with
            // the base 24 and 100 vertices, index 75 gives 99 and passes, while 76 is refused.
            // Indices that belong to no mesh are not checked.
            if (static_cast<uint64_t>(entry.baseVertex) + indices[k] >= vertexCount)
            {
                Refuse(indexValues, "index " + std::to_string(k) + " of \"Indices\" names no vertex");
            }
        }
    }

    const Json::Value& boneCount = Member(file, "NumBones");
    numBones = Count(boneCount, "NumBones");
    // A skinned model is not baked: its vertices stay as the file gives them, and the bone
    // matrices place them at draw time. Baking as well would apply the node transforms twice.
    if (numBones != 0)
    {
        ReadBones(file);
        return;
    }
    // The nodes come after the meshes because they write into the entries, and before the baking,
    // which walks the finished tree.
    ReadNode(Member(file, "rootNode"), root, entries, meshNames);
    BakeNode(root, ZMatrix4::cIdentity);
    hasBones = false;
}

void SceneFBX::ReadBones(const Json::Value& file)
{
    const Json::Value& boneCount = Member(file, "NumBones");
    const Json::Value& infoObjects = Member(file, "BoneInfo");
    // Checked before the bones are used: the block on the GPU has room for cMaxBones matrices, and
    // each index below numBones must also have an entry in boneInfo.
    if (numBones > cMaxBones || numBones > Length(infoObjects, "BoneInfo"))
    {
        Refuse(boneCount, "\"NumBones\" is above the length of \"BoneInfo\" or above " + std::to_string(cMaxBones));
    }

    const Json::Value& weightLists = Member(file, "BoneWeights");
    const unsigned listCount = Length(weightLists, "BoneWeights");
    // There may be fewer lists than vertices; the vertices left over keep four zero weights.
    if (listCount > boneData.size())
    {
        Refuse(weightLists, "\"BoneWeights\" holds more lists than \"NumVertices\"");
    }
    Entries lists(weightLists, "BoneWeights");
    for (unsigned i = 0; i < listCount; ++i)
    {
        const Json::Value& list = lists.Next();
        const unsigned weightCount = Length(list, "BoneWeights");
        Entries weights(list, "BoneWeights");
        VertexBoneData& data = boneData[i];
        for (unsigned w = 0; w < weightCount; ++w)
        {
            const Json::Value& pair = weights.Next();
            const float weight = Number(Member(pair, "Weight"), "Weight");
            const Json::Value& boneIndex = Member(pair, "BoneIndex");
            const unsigned bone = Count(boneIndex, "BoneIndex");
            if (bone >= numBones)
            {
                Refuse(boneIndex, "\"BoneIndex\" is not below \"NumBones\"");
            }
            // The first free slot takes the pair; a fifth pair is dropped.
            for (unsigned slot = 0; slot < 4; ++slot)
            {
                // A pair of weight 0 leaves its slot free, so the next pair overwrites it: the
                // weights 0.5, 0 and 0.3 end up as 0.5 and 0.3 in the first two slots. Pairs are
                // taken in file order, not by size, and the weights are not rescaled when a fifth
                // is dropped.
                if (data.weights[slot] == 0.0f)
                {
                    data.ids[slot] = static_cast<int32_t>(bone);
                    data.weights[slot] = weight;
                    break;
                }
            }
        }
    }

    // Takes every entry the file lists, which may be more than numBones; the weights and the
    // mapping can only name those below numBones.
    boneInfo.resize(Length(infoObjects, "BoneInfo"));
    Entries infos(infoObjects, "BoneInfo");
    for (BoneInfo& info : boneInfo)
    {
        info.offset = Matrix(Member(infos.Next(), "BoneOffset"), "BoneOffset");
        info.final = cZeroMatrix;
    }

    const Json::Value& mappingObjects = Member(file, "BoneMapping");
    const unsigned mappingCount = Length(mappingObjects, "BoneMapping");
    Entries mappings(mappingObjects, "BoneMapping");
    for (unsigned i = 0; i < mappingCount; ++i)
    {
        const Json::Value& mapping = mappings.Next();
        const Json::Value& index = Member(mapping, "Index");
        const unsigned bone = Count(index, "Index");
        if (bone >= numBones)
        {
            Refuse(index, "\"Index\" of \"BoneMapping\" is not below \"NumBones\"");
        }
        // If a name occurs twice, the later index replaces the earlier one. FlattenPose looks
        // nodes up by these names, so a bone whose name matches no node keeps its zero matrix.
        boneMapping[String(Member(mapping, "Name"), "Name")] = bone;
    }

    boneTransforms.assign(numBones, ZMatrix4::cIdentity);
    ReadNode(Member(file, "rootNode"), root, entries, meshNames);
    ReadAnimations(animations, Member(file, "Animations"));
    hasBones = true;
}

void SceneFBX::BakeNode(const SceneNode& node, const ZMatrix4& parent)
{
    // Carries the transforms from the root down, so each mesh is baked with the product of its
    // node's and all its ancestors' matrices. The nodes keep their own transforms, which means
    // that a second run over the same vertices would move them again.
    const ZMatrix4 global = parent.Concat(node.transform);
    if (node.hasMesh)
    {
        const size_t begin = entries[node.meshId].baseVertex;
        // The last mesh has no successor, so it runs to the end of the vertex arrays. ReadModel
        // has checked the order and range of the bases, which keeps begin at or below end.
        const size_t end = node.meshId + 1 < entries.size() ? entries[node.meshId + 1].baseVertex : positions.size();
        // Inverted once per node and not per vertex, as the matrix is the same for the whole
        // range.
        const ZMatrix4 inverse = global.Inverted();
        for (size_t v = begin; v < end; ++v)
        {
            positions[v] = Transform(global, positions[v]);
            normals[v] = TransformDirection(inverse, normals[v]);
            tangents[v] = TransformDirection(inverse, tangents[v]);
            bitangents[v] = TransformDirection(inverse, bitangents[v]);
        }
    }
    for (const SceneNode& child : node.children)
    {
        BakeNode(child, global);
    }
}

/*
 * Turns an imported assimp scene into the JSON value of a model file. Build checks the counts,
 * then walks the node tree: Node hands its meshes to PlaceMesh, which appends their vertices,
 * indices and bone weights to arrays shared by the whole model, while BoneIndex numbers bones as
 * they turn up. Those arrays and counters are members that are never reset, so one builder serves
 * one Build. A number or count the reader cannot take ends the build with an exception.
 */
#include "ModelBuilder.h"

#include "factory/scenefbx/BoneLimit.h"
#include "factory/scenefbx/ModelJson.h"

#include <assimp/material.h>

#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace meshpress
{

namespace
{

// The reader takes floats only: no infinity (written as 1e+9999), no NaN
// (written as null) and nothing beyond the float range.
double Finite(double value, const char* what)
{
    // Written as a negated test so that NaN, for which every comparison is false, is refused along
    // with infinity.
    if (!(std::fabs(value) <= FLT_MAX))
    {
        throw std::runtime_error(std::string("\"") + what + "\" holds a value that is not a finite float");
    }
    return value;
}

// The reader's counts stop at cMaxCount.
void RequireCount(uint64_t count, const char* what)
{
    // Exactly cMaxCount still passes. The count comes in as 64 bits so that a large total is
    // compared before it could wrap.
    if (count > modeljson::cMaxCount)
    {
        throw std::runtime_error("the model has " + std::to_string(count) + " " + what + ", more than the "
                                 + std::to_string(modeljson::cMaxCount) + " a model file may hold");
    }
}

Json::Value Floats(std::initializer_list<float> values, const char* what)
{
    Json::Value array(Json::arrayValue);
    for (const float value : values)
    {
        array.append(Finite(static_cast<double>(value), what));
    }
    return array;
}

Json::Value Vector(const aiVector3D& v, const char* what)
{
    return Floats({ v.x, v.y, v.z }, what);
}

// Sub-array i holds column i of assimp's matrix: row i of the engine's.
Json::Value Matrix(const aiMatrix4x4& m, const char* what)
{
    Json::Value rows(Json::arrayValue);
    for (unsigned i = 0; i < 4; ++i)
    {
        // assimp keeps the translation in the last column, so it ends up in the last sub-array: a
        // move by (5, 0, 0) gives [5, 0, 0, 1] there.
        rows.append(Floats({ m[0][i], m[1][i], m[2][i], m[3][i] }, what));
    }
    return rows;
}

aiVector3D Direction(const aiMatrix3x3& m, const aiVector3D& v)
{
    aiVector3D moved = m * v;
    const float length = moved.Length();
    // A zero vector, which PlaceMesh passes for a mesh without normals or tangents, stays zero;
    // dividing it by its length would give NaN, and Finite would then refuse the model.
    return length > 0.0f ? moved / length : moved;
}

Json::Value VectorKeys(const aiVectorKey* keys, unsigned count, const aiVector3D& rest, const char* what)
{
    RequireCount(count, what);
    Json::Value array(Json::arrayValue);
    for (unsigned k = 0; k < count; ++k)
    {
        Json::Value key(Json::objectValue);
        key["mTime"] = Finite(keys[k].mTime, "mTime");
        key["mValue"] = Vector(keys[k].mValue, what);
        array.append(key);
    }
    // The engine needs a key of each kind: a channel without one holds the
    // node's own value.
    if (count == 0)
    {
        Json::Value key(Json::objectValue);
        key["mTime"] = 0.0;
        key["mValue"] = Vector(rest, what);
        array.append(key);
    }
    return array;
}

Json::Value RotationKeys(const aiQuatKey* keys, unsigned count, const aiQuaternion& rest)
{
    RequireCount(count, "mRotationKeys");
    Json::Value array(Json::arrayValue);
    // Runs count times, or once when count is 0. In that single pass only rest is read, since keys
    // may then point at nothing.
    for (unsigned k = 0; k < count || (count == 0 && k == 0); ++k)
    {
        const aiQuaternion& q = count == 0 ? rest : keys[k].mValue;
        Json::Value key(Json::objectValue);
        key["mTime"] = count == 0 ? 0.0 : Finite(keys[k].mTime, "mTime");
        // The real part w comes first, then x, y and z.
        key["mValue"] = Floats({ q.w, q.x, q.y, q.z }, "mRotationKeys");
        array.append(key);
    }
    return array;
}

}

ModelBuilder::ModelBuilder(const aiScene& scene_) : scene(scene_)
{
}

// Searches the subtree depth first and stops at the first mesh with bones. Meshes that no node
// names do not count, as they are never written.
bool ModelBuilder::PlacesBones(const aiNode& node) const
{
    for (unsigned k = 0; k < node.mNumMeshes; ++k)
    {
        if (scene.mMeshes[node.mMeshes[k]]->HasBones())
        {
            return true;
        }
    }
    for (unsigned c = 0; c < node.mNumChildren; ++c)
    {
        if (PlacesBones(*node.mChildren[c]))
        {
            return true;
        }
    }
    return false;
}

// Adds to placements, which needs one zeroed entry per mesh of the scene. A mesh named by three
// nodes ends up with 3.
void ModelBuilder::CountPlacements(const aiNode& node, std::vector<uint64_t>& placements) const
{
    for (unsigned k = 0; k < node.mNumMeshes; ++k)
    {
        ++placements[node.mMeshes[k]];
    }
    for (unsigned c = 0; c < node.mNumChildren; ++c)
    {
        CountPlacements(*node.mChildren[c], placements);
    }
}

// Each placement is written whole. Checked before any array is built: a
// model past the limits would take gigabytes to build only to be refused.
void ModelBuilder::CheckCounts() const
{
    std::vector<uint64_t> placements(scene.mNumMeshes, 0);
    CountPlacements(*scene.mRootNode, placements);
    uint64_t placed = 0;
    uint64_t vertices = 0;
    uint64_t triangleIndices = 0;
    for (unsigned m = 0; m < scene.mNumMeshes; ++m)
    {
        const aiMesh& mesh = *scene.mMeshes[m];
        uint64_t meshIndices = 0;
        for (unsigned f = 0; f < mesh.mNumFaces; ++f)
        {
            // Counts just the faces that PlaceMesh will write, so points and lines do not use up
            // the limit.
            meshIndices += mesh.mFaces[f].mNumIndices == 3 ? 3 : 0;
        }
        placed += placements[m];
        // The product is taken in 64 bits because placements holds uint64_t: 100,000 placements of
        // 100,000 vertices make 10,000,000,000, which 32 bits could not hold.
        vertices += placements[m] * mesh.mNumVertices;
        triangleIndices += placements[m] * meshIndices;
    }
    RequireCount(placed, "placed meshes");
    RequireCount(vertices, "vertices");
    RequireCount(triangleIndices, "triangle indices");
}

Json::Value ModelBuilder::Build(const std::string& sceneName)
{
    CheckCounts();
    const aiNode& root = *scene.mRootNode;
    // Has to be known before Node runs: PlaceMesh decides from it whether a boneless mesh is
    // baked, and a skinned mesh may come later in the tree than the boneless one.
    skinned = PlacesBones(root);
    globalInverse = root.mTransformation;
    // Inverse works in place, so this changes the member copy and leaves the scene's root alone.
    // PlaceMesh reads it too, hence it is set before the walk.
    globalInverse.Inverse();

    Json::Value model(Json::objectValue);
    // Fills the arrays, counters and bone tables that the lines below copy into model, so it has
    // to come first. The root starts from an identity parent matrix, and -1 stands for no mesh
    // above it.
    model["rootNode"] = Node(root, aiMatrix4x4(), -1);
    if (bones.size() > cMaxBones)
    {
        throw std::runtime_error("more than " + std::to_string(cMaxBones) + " bones");
    }
    model["Scene Name"] = sceneName;
    model["m_GlobalInverseTransform"] = Matrix(globalInverse, "m_GlobalInverseTransform");
    model["NumVertices"] = vertexCount;
    model["NumIndices"] = indexCount;
    model["Meshes"] = meshes;
    model["Materials"] = Materials();
    model["Positions"] = positions;
    model["Normals"] = normals;
    model["TextureCoordinates"] = texCoords;
    model["Tangents"] = tangents;
    model["BiTangents"] = bitangents;
    model["Indices"] = indices;
    model["NumBones"] = static_cast<unsigned>(bones.size());
    // A model without bones gets no weights, no bone tables and no animations, even when the scene
    // has animation channels.
    if (!bones.empty())
    {
        Json::Value lists(Json::arrayValue);
        // One list per vertex of the model, in the order of Positions. A vertex without weights
        // keeps its place with an empty list.
        for (const std::vector<std::pair<unsigned, float>>& vertex : weights)
        {
            Json::Value list(Json::arrayValue);
            for (const std::pair<unsigned, float>& weight : vertex)
            {
                Json::Value pair(Json::objectValue);
                pair["Weight"] = Finite(static_cast<double>(weight.second), "Weight");
                pair["BoneIndex"] = weight.first;
                list.append(pair);
            }
            lists.append(list);
        }
        model["BoneWeights"] = lists;
        model["BoneInfo"] = boneInfo;
        model["BoneMapping"] = boneMapping;
        model["Animations"] = Animations();
    }
    return model;
}

// Writes the node and its subtree. parentGlobal is the product of all transformations above the
// node, and parentMesh the id of the nearest mesh above it, or -1. A node's own meshes are placed
// before its children, so a ParentMeshID is always smaller than the MeshID beside it.
Json::Value ModelBuilder::Node(const aiNode& node, const aiMatrix4x4& parentGlobal, int parentMesh)
{
    const aiMatrix4x4 global = parentGlobal * node.mTransformation;
    const std::string name = node.mName.C_Str();
    Json::Value out(Json::objectValue);
    out["NodeName"] = name;
    out["mTransformation"] = Matrix(node.mTransformation, "mTransformation");
    Json::Value children(Json::arrayValue);
    int own = -1;
    for (unsigned k = 0; k < node.mNumMeshes; ++k)
    {
        const unsigned id = PlaceMesh(*scene.mMeshes[node.mMeshes[k]], global);
        // An output node carries one MeshID. The first mesh goes on the node itself and each
        // further one on an added child: "arm" with three meshes keeps the first and gets the
        // children "arm_mesh1" and "arm_mesh2".
        if (k == 0)
        {
            own = static_cast<int>(id);
            out["MeshID"] = id;
            if (parentMesh >= 0)
            {
                out["ParentMeshID"] = parentMesh;
            }
            continue;
        }
        Json::Value extra(Json::objectValue);
        extra["NodeName"] = name + "_mesh" + std::to_string(k);
        // Identity, because the added node hangs below this one and already inherits its
        // transformation.
        extra["mTransformation"] = Matrix(aiMatrix4x4(), "mTransformation");
        extra["MeshID"] = id;
        extra["ParentMeshID"] = own;
        extra["Children"] = Json::Value(Json::arrayValue);
        children.append(extra);
    }
    for (unsigned c = 0; c < node.mNumChildren; ++c)
    {
        // A node without meshes passes on the mesh it was given, so a mesh below a chain of empty
        // nodes still names its nearest ancestor with one.
        children.append(Node(*node.mChildren[c], global, own >= 0 ? own : parentMesh));
    }
    out["Children"] = children;
    return out;
}

// Appends one placement of mesh to the shared arrays and returns its index in meshes. A mesh
// placed by two nodes is written twice, each time with its own base values.
unsigned ModelBuilder::PlaceMesh(const aiMesh& mesh, const aiMatrix4x4& global)
{
    // All three are taken before anything is appended, so they mark where this placement starts.
    const unsigned id = meshes.size();
    const unsigned baseVertex = vertexCount;
    const unsigned baseIndex = indexCount;

    // In a model with bones, a boneless mesh is written with its node's placement already applied
    // to the vertices. Skinned meshes, and all meshes of a model without bones, keep their own
    // coordinates.
    const bool bake = skinned && !mesh.HasBones();
    // The inverse cancels the root's own transformation: with root R and a child moved by T,
    // global is R * T and place comes out as T.
    const aiMatrix4x4 place = globalInverse * global;
    const aiMatrix3x3 along(place);
    aiMatrix3x3 across = along;
    // Normals need the inverse transpose to stay perpendicular under uneven scaling. Scaled by (2,
    // 1, 1), the tangent (1, -1, 0) becomes (2, -1, 0) and the normal (1, 1, 0) becomes (0.5, 1,
    // 0); their dot product is still 0.
    across.Inverse().Transpose();
    const aiVector3D zero(0.0f, 0.0f, 0.0f);
    for (unsigned v = 0; v < mesh.mNumVertices; ++v)
    {
        const aiVector3D normal = mesh.HasNormals() ? mesh.mNormals[v] : zero;
        const bool hasTangents = mesh.HasTangentsAndBitangents();
        const aiVector3D tangent = hasTangents ? mesh.mTangents[v] : zero;
        const aiVector3D bitangent = hasTangents ? mesh.mBitangents[v] : zero;
        // Every vertex adds exactly one entry to each of the five arrays, zeros where the mesh
        // lacks the data. Skipping one would shift all later vertices in that array against the
        // others.
        positions.append(Vector(bake ? place * mesh.mVertices[v] : mesh.mVertices[v], "Positions"));
        normals.append(Vector(bake ? Direction(across, normal) : normal, "Normals"));
        tangents.append(Vector(bake ? Direction(along, tangent) : tangent, "Tangents"));
        bitangents.append(Vector(bake ? Direction(along, bitangent) : bitangent, "BiTangents"));
        const aiVector3D uv = mesh.HasTextureCoords(0) ? mesh.mTextureCoords[0][v] : zero;
        texCoords.append(Floats({ uv.x, uv.y }, "TextureCoordinates"));
    }
    // Points and lines that triangulation leaves are not drawn.
    unsigned count = 0;
    for (unsigned f = 0; f < mesh.mNumFaces; ++f)
    {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices != 3)
        {
            continue;
        }
        for (unsigned i = 0; i < 3; ++i)
        {
            if (face.mIndices[i] >= mesh.mNumVertices)
            {
                throw std::runtime_error("a face of mesh \"" + std::string(mesh.mName.C_Str()) + "\" names no vertex");
            }
            // The index stays relative to the mesh; BaseVertex carries the offset. After a mesh of
            // 24 vertices, the next one still writes 0 for its first vertex and has BaseVertex 24.
            indices.append(face.mIndices[i]);
        }
        count += 3;
    }

    // Grows for boneless meshes as well, so that weights keeps one entry per vertex written so far
    // and baseVertex stays a valid offset into it.
    weights.resize(baseVertex + mesh.mNumVertices);
    for (unsigned b = 0; b < mesh.mNumBones; ++b)
    {
        const aiBone& bone = *mesh.mBones[b];
        const unsigned index = BoneIndex(bone);
        for (unsigned w = 0; w < bone.mNumWeights; ++w)
        {
            const aiVertexWeight& weight = bone.mWeights[w];
            // A weight for a vertex the mesh does not have is dropped, as its slot would lie past
            // the end of weights.
            if (weight.mVertexId < mesh.mNumVertices)
            {
                weights[baseVertex + weight.mVertexId].emplace_back(index, weight.mWeight);
            }
        }
    }

    Json::Value entry(Json::objectValue);
    // Holds the indices really written, which is less than three per face when points or lines
    // were left out.
    entry["NumIndices"] = count;
    entry["BaseVertex"] = baseVertex;
    entry["BaseIndex"] = baseIndex;
    entry["MaterialIndex"] = mesh.mMaterialIndex;
    meshes.append(entry);
    vertexCount += mesh.mNumVertices;
    indexCount += count;
    return id;
}

// Bones are told apart by name alone, so meshes that share a skeleton share its indices. bones,
// boneInfo and boneMapping grow together here, which keeps a bone's index equal to its position in
// boneInfo.
unsigned ModelBuilder::BoneIndex(const aiBone& bone)
{
    const std::string name = bone.mName.C_Str();
    const std::map<std::string, unsigned>::const_iterator found = bones.find(name);
    if (found != bones.end())
    {
        return found->second;
    }
    // Read before the insertion below, so the first bone gets 0.
    const unsigned index = static_cast<unsigned>(bones.size());
    bones[name] = index;
    Json::Value info(Json::objectValue);
    info["BoneOffset"] = Matrix(bone.mOffsetMatrix, "BoneOffset");
    boneInfo.append(info);
    Json::Value mapping(Json::objectValue);
    mapping["Name"] = name;
    mapping["Index"] = index;
    boneMapping.append(mapping);
    return index;
}

// The diffuse texture by file name, without its folders.
Json::Value ModelBuilder::Materials() const
{
    Json::Value materials(Json::arrayValue);
    for (unsigned m = 0; m < scene.mNumMaterials; ++m)
    {
        aiString texture;
        std::string name;
        // A material without a diffuse texture still gets an entry, with an empty name:
        // MaterialIndex counts positions in this array.
        if (scene.mMaterials[m]->GetTexture(aiTextureType_DIFFUSE, 0, &texture) == AI_SUCCESS)
        {
            name = texture.C_Str();
            // Either kind of slash may separate folders, whatever system the input was made on:
            // "art\wood/oak.dds" gives "oak.dds".
            const size_t separator = name.find_last_of("\\/");
            if (separator != std::string::npos)
            {
                name = name.substr(separator + 1);
            }
        }
        Json::Value material(Json::objectValue);
        material["Diffuse"] = name;
        materials.append(material);
    }
    return materials;
}

// Ticks as assimp gives them. Animations without node channels (mesh and
// morph animations) have nothing the engine plays.
Json::Value ModelBuilder::Animations() const
{
    Json::Value animations(Json::arrayValue);
    for (unsigned a = 0; a < scene.mNumAnimations; ++a)
    {
        const aiAnimation& animation = *scene.mAnimations[a];
        if (animation.mNumChannels == 0)
        {
            continue;
        }
        RequireCount(animation.mNumChannels, "channels in an animation");
        Json::Value out(Json::objectValue);
        out["mNumChannels"] = animation.mNumChannels;
        out["Duration"] = Finite(animation.mDuration, "Duration");
        out["TicksPerSecond"] = Finite(animation.mTicksPerSecond, "TicksPerSecond");
        Json::Value channels(Json::arrayValue);
        for (unsigned c = 0; c < animation.mNumChannels; ++c)
        {
            const aiNodeAnim& channel = *animation.mChannels[c];
            // The values for a channel that lacks keys of some kind: those of the node it names,
            // or unit scale, no rotation and the origin when the tree has no such node.
            aiVector3D scaling(1.0f, 1.0f, 1.0f);
            aiQuaternion rotation;
            aiVector3D position;
            const aiNode* const node = scene.mRootNode->FindNode(channel.mNodeName);
            if (node != nullptr)
            {
                node->mTransformation.Decompose(scaling, rotation, position);
            }
            Json::Value keys(Json::objectValue);
            keys["mNodeName"] = channel.mNodeName.C_Str();
            // At least 1, to match the single key at time 0 that VectorKeys and RotationKeys write
            // for an empty list.
            keys["mNumPositionKeys"] = std::max(channel.mNumPositionKeys, 1u);
            keys["mNumRotationKeys"] = std::max(channel.mNumRotationKeys, 1u);
            keys["mNumScalingKeys"] = std::max(channel.mNumScalingKeys, 1u);
            keys["mPositionKeys"] = VectorKeys(channel.mPositionKeys, channel.mNumPositionKeys, position, "mPositionKeys");
            keys["mRotationKeys"] = RotationKeys(channel.mRotationKeys, channel.mNumRotationKeys, rotation);
            keys["mScalingKeys"] = VectorKeys(channel.mScalingKeys, channel.mNumScalingKeys, scaling, "mScalingKeys");
            channels.append(keys);
        }
        out["AnimationNodes"] = channels;
        animations.append(out);
    }
    return animations;
}

}

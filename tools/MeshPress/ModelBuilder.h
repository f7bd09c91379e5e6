#pragma once

#include <assimp/matrix4x4.h>
#include <assimp/scene.h>
#include <json/value.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace meshpress
{

// One imported scene as the engine's model file. Every placement of a mesh
// by a node is a mesh of its own, in the order the node tree is walked, so
// the vertex ranges follow each other; a node's second and later meshes hang
// from it as child nodes. Matrices are written transposed, as the engine's
// row-vector matrices. In a skinned model, meshes without bones are moved to
// where their nodes put them, since the skinned model's vertices are never
// baked by node.
class ModelBuilder
{
public:
    explicit    ModelBuilder(const aiScene& scene);

    // Throws std::runtime_error for what the engine's reader would refuse:
    // more bones, vertices, indices or keys than it takes, a value that is
    // no finite float, a face naming no vertex.
    Json::Value Build(const std::string& sceneName);

private:
    Json::Value Node(const aiNode& node, const aiMatrix4x4& parentGlobal, int parentMesh);
    unsigned    PlaceMesh(const aiMesh& mesh, const aiMatrix4x4& global);
    unsigned    BoneIndex(const aiBone& bone);
    Json::Value Materials() const;
    Json::Value Animations() const;
    bool        PlacesBones(const aiNode& node) const;
    void        CountPlacements(const aiNode& node, std::vector<uint64_t>& placements) const;
    void        CheckCounts() const;

    const aiScene&                                         scene;
    bool                                                   skinned = false;
    aiMatrix4x4                                            globalInverse;
    Json::Value                                            meshes = Json::Value(Json::arrayValue);
    Json::Value                                            positions = Json::Value(Json::arrayValue);
    Json::Value                                            normals = Json::Value(Json::arrayValue);
    Json::Value                                            texCoords = Json::Value(Json::arrayValue);
    Json::Value                                            tangents = Json::Value(Json::arrayValue);
    Json::Value                                            bitangents = Json::Value(Json::arrayValue);
    Json::Value                                            indices = Json::Value(Json::arrayValue);
    Json::Value                                            boneInfo = Json::Value(Json::arrayValue);
    Json::Value                                            boneMapping = Json::Value(Json::arrayValue);
    std::map<std::string, unsigned>                        bones;
    // Per vertex: bone index and weight.
    std::vector<std::vector<std::pair<unsigned, float>>>   weights;
    unsigned                                               vertexCount = 0;
    unsigned                                               indexCount = 0;
};

}

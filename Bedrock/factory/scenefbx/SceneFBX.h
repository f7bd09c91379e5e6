#pragma once

#include "factory/scenefbx/BoneLimit.h"
#include "factory/scenefbx/SceneAnimation.h"
#include "math/Matrix4.h"
#include "math/Vector2.h"
#include "math/Vector3.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Shader;

namespace Json
{
class Value;
}

static_assert(cBonesBlockBytes == cMaxBones * sizeof(MathLib::ZMatrix4), "one block matrix per ZMatrix4");

inline constexpr MathLib::ZMatrix4 cZeroMatrix{ MathLib::ZVector4(), MathLib::ZVector4(),
                                                MathLib::ZVector4(), MathLib::ZVector4() };

// How far a model has come: Failed ends a read that found no file or a file
// it refused, so nothing waits for that model.
enum class LoadState : uint32_t
{
    Queued = 0,
    Reading = 1,
    Parsed = 2,
    Failed = 3,
    Uploaded = 4,
};

// The one value a worker reading a model shares with the main thread: stored
// with release order after everything the read wrote, loaded with acquire
// order before any of it is used. Copies take the value.
class LoadStateCell
{
public:
                    LoadStateCell(LoadState state = LoadState::Queued) : value(state) {}
                    LoadStateCell(const LoadStateCell& other) : value(other.Load()) {}
    LoadStateCell&  operator=(const LoadStateCell& other) { Store(other.Load()); return *this; }
    LoadStateCell&  operator=(LoadState state) { Store(state); return *this; }
                    operator LoadState() const { return Load(); }

    LoadState       Load() const { return value.load(std::memory_order_acquire); }
    void            Store(LoadState state) { value.store(state, std::memory_order_release); }

private:
    std::atomic<LoadState> value;
};

// One drawable part of a model: a range of the shared index and vertex arrays.
// Name, transform and parent come from the node that places it.
class MeshEntry
{
public:
    unsigned          numIndices = 0;
    unsigned          baseVertex = 0;
    unsigned          baseIndex = 0;
    unsigned          materialIndex = 0;
    std::string       name;
    MathLib::ZMatrix4 transform = MathLib::ZMatrix4::cIdentity;
    unsigned          parentMeshId = 0;
};

class SceneMaterial
{
public:
    std::string diffuse;
};

// Up to four bones per vertex; a slot is free while its weight is exactly 0.
// The layout of the bone-data vertex buffer.
class VertexBoneData
{
public:
    int32_t ids[4] = {};
    float   weights[4] = {};
};

// One bone: its offset from the file and its matrix in the current pose.
class BoneInfo
{
public:
    MathLib::ZMatrix4 offset = MathLib::ZMatrix4::cIdentity;
    MathLib::ZMatrix4 final = cZeroMatrix;
};

class SceneNode
{
public:
    std::string            name;
    unsigned               numChildren = 0;
    std::vector<SceneNode> children;
    MathLib::ZMatrix4      transform = MathLib::ZMatrix4::cIdentity;
    bool                   hasMesh = false;
    unsigned               meshId = 0;
};

// One model: the CPU copy of its file, its node tree and, when skinned, its
// bones and animations, plus the names of its GPU objects. Copies share those
// names; only CleanUp frees them.
class SceneFBX
{
public:
                                   SceneFBX() = default;

    // Ready for a read: no GPU objects yet, the bone block's buffer of
    // cBonesBlockBytes made once per model, "BonesBlock"'s index in the
    // skinning program kept, Queued. Needs the context current.
    void                           Init(const Shader& program);
    // Reads the file at path, on any thread. Ends in Parsed, or in Failed with
    // one line on standard error and no data kept: for a missing file, a file
    // that is not JSON, or one whose values have the wrong type or name what
    // the file does not hold.
    void                           ReadScene();
    // Poses a skinned model at frame (ticks) from its first animation: every
    // bone's final matrix, copied into out[0 .. numBones), out grown when
    // shorter. A static model or one without animation changes nothing.
    void                           EvaluatePose(float frame, std::vector<MathLib::ZMatrix4>& out);
    // The upload of a Parsed model: one vertex array over eight buffers,
    // then Uploaded. Any other state, a refused file's Failed among them,
    // uploads nothing and returns false. The argument is not used.
    bool                           LoadScene(const std::string& unused);
    // Poses a skinned model at frame and writes its numBones matrices into
    // the bone block in one call, bound at point 0 for program. A static
    // model changes nothing.
    void                           UpdateBones(float frame, const Shader& program);
    // Back to Queued: frees the GPU objects and the vertex and index arrays.
    // The bone block's buffer stays for the next upload.
    void                           CleanUp();
    // Frees the bone block's buffer, for a model that goes for good.
    void                           DeleteBonesBuffer();
    // Draws mesh entry entry with program, which the caller has made
    // current; an entry the model lacks draws nothing.
    void                           Render(const MathLib::ZMatrix4& view, const MathLib::ZMatrix4& projection,
                                          const MathLib::ZMatrix4& model, int entry, const Shader& program) const;
    // Draws count copies of mesh entry entry, copy i placed by models[i], in
    // one upload and one draw; never more copies than models holds. An
    // entry the model lacks draws nothing.
    void                           RenderInstanced(unsigned count, const MathLib::ZMatrix4& view,
                                                   const MathLib::ZMatrix4& projection,
                                                   std::vector<MathLib::ZMatrix4> models, int entry,
                                                   const Shader& program) const;

    std::vector<MeshEntry>         entries;
    // The current pose's bone matrices, numBones long; identities until posed.
    std::vector<MathLib::ZMatrix4> boneTransforms;
    unsigned                       vao = 0;
    // 0 indices, 1 positions, 2 normals, 3 texture coordinates, 4 bone data,
    // 5 tangents, 6 bitangents, 7 per-instance matrices.
    unsigned                       buffers[8] = {};
    unsigned                       numBones = 0;
    MathLib::ZMatrix4              m_GlobalInverseTransform = MathLib::ZMatrix4::cIdentity;
    unsigned                       numMeshes = 0;
    std::vector<Animation>         animations;
    SceneNode                      root;
    std::map<std::string, unsigned> boneMapping;
    std::vector<BoneInfo>          boneInfo;
    LoadStateCell                  loadState;
    // Mesh index to the name of the node that places it.
    std::map<unsigned, std::string> meshNames;
    std::vector<MathLib::ZVector3> positions;
    std::vector<MathLib::ZVector3> normals;
    std::vector<MathLib::ZVector2> texCoords;
    std::vector<VertexBoneData>    boneData;
    std::vector<unsigned>          indices;
    std::vector<MathLib::ZVector3> tangents;
    std::vector<MathLib::ZVector3> bitangents;
    // "BonesBlock" in the skinning program; ~0u when the program has none.
    unsigned                       bonesBlockIndex = 0;
    bool                           hasBones = false;
    unsigned                       bonesBuffer = 0;
    std::string                    sceneName;
    // The file to read; set before ReadScene.
    std::string                    path;
    std::vector<SceneMaterial>     materials;

private:
    // The node tree flattened parent first, with each node's channel of the
    // first animation and its bone looked up once, so a pose walks arrays.
    // Built by the first pose after a read.
    class PoseNode
    {
    public:
        int               parent = -1;
        int               channel = -1;
        int               bone = -1;
        MathLib::ZMatrix4 transform;
    };

    // The entry to draw, or null when the model lacks it or is not uploaded.
    const MeshEntry*               DrawableEntry(int entry) const;
    void                           ReleaseVertexArrays();
    void                           ClearModelData();
    void                           ReadModel(const Json::Value& file);
    void                           ReadBones(const Json::Value& file);
    void                           BakeNode(const SceneNode& node, const MathLib::ZMatrix4& parent);
    void                           FlattenPose(const SceneNode& node, int parent);

    std::vector<PoseNode>          poseNodes;
    std::vector<MathLib::ZMatrix4> poseGlobals;
};

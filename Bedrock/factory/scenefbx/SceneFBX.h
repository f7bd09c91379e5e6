#pragma once

#include "math/Matrix4.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Shader;

// One bone of a skinned model: its offset from the file and its matrix in
// the current pose.
class BoneInfo
{
public:
    MathLib::ZMatrix4 offset;
    MathLib::ZMatrix4 final;
};

// --- Drawing: the load state, the mesh entries and the vertex array. ---

// How far a model has come; a worker stores Parsed, the main thread the rest.
enum LoadState : uint32_t
{
    Queued = 0,
    Reading = 1,
    Parsed = 2,
    Uploaded = 4,
};

// The load state shared with a reading worker. Copies take the value, so
// the model stays a plain value in the model map.
class AtomicLoadState
{
public:
                        AtomicLoadState() = default;
                        AtomicLoadState(const AtomicLoadState& other);
    AtomicLoadState&    operator=(const AtomicLoadState& other);

    // Acquire: what the worker wrote before its store is seen.
    LoadState           Load() const;
    // Release: everything written before is seen by the next Load.
    void                Store(LoadState state);

private:
    std::atomic<uint32_t> value{ Queued };
};

// One mesh of a model: its range of the shared index and vertex buffers.
class MeshEntry
{
public:
    uint32_t            numIndices = 0;
    uint32_t            baseVertex = 0;
    uint32_t            baseIndex = 0;
    uint32_t            materialIndex = 0;
    // The node that places the mesh; identity and 0 until one does.
    std::string         name;
    MathLib::ZMatrix4   transform = MathLib::ZMatrix4::cIdentity;
    uint32_t            parentMeshId = 0;
};

// --- End of the drawing block. ---

// A loaded model. So far it holds what joint attachment reads (whether the
// model is skinned and its bones by name) and what drawing one mesh needs.
class SceneFBX
{
public:
    // Draws mesh entry entry with program, which the caller has made
    // current; an entry the model lacks draws nothing.
    void                            Render(const MathLib::ZMatrix4& view, const MathLib::ZMatrix4& projection,
                                           const MathLib::ZMatrix4& model, int entry, const Shader& program) const;

    std::vector<MeshEntry>          entries;
    uint32_t                        vao = 0;
    AtomicLoadState                 loadState;

    std::map<std::string, unsigned> boneMapping;
    std::vector<BoneInfo>           boneInfo;
    bool                            hasBones = false;
};

// Feeds one input as a model file to ReadScene. A model that reads must hold
// only what its draws and poses may index: every index of a mesh names a
// vertex, every weighted bone slot a bone, every placed mesh an entry. Then
// it is posed at a spread of frames, copied, and cleaned up.

#include "FuzzTree.h"

#include "factory/scenefbx/SceneFBX.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

namespace
{

std::string modelPath;

// Refused inputs print a line each; nobody reads them here.
class Discard : public std::streambuf
{
protected:
    // Without a put area of its own, the buffer gets each character here; returning c reports it
    // as written, so std::cerr never enters a failed state.
    int overflow(int c) override { return c; }
};

Discard discard;

void Fail(const char* fault)
{
    // The fault finishes the sentence begun here. Since abort does not return, the checks after a
    // call may rely on the condition it guarded.
    std::fprintf(stderr, "fuzz: a model that reads %s\n", fault);
    std::abort();
}

void CheckNode(const SceneFBX& model, const SceneNode& node)
{
    if (node.hasMesh && node.meshId >= model.entries.size())
    {
        Fail("places a mesh it lacks");
    }
    // The count is stored apart from the vector, so the two can disagree; code that loops by
    // numChildren would then run past the children.
    if (node.numChildren != node.children.size())
    {
        Fail("miscounts the children of a node");
    }
    for (const SceneNode& child : node.children)
    {
        CheckNode(model, child);
    }
}

void CheckModel(const SceneFBX& model)
{
    const size_t vertices = model.positions.size();
    // The arrays run in parallel, one element per vertex, so the length of positions can stand for
    // all of them in the index check below.
    if (model.normals.size() != vertices || model.texCoords.size() != vertices || model.tangents.size() != vertices ||
        model.bitangents.size() != vertices || model.boneData.size() != vertices)
    {
        Fail("has vertex arrays of different lengths");
    }
    for (const MeshEntry& entry : model.entries)
    {
        // Widened to 64 bits because a 32-bit sum can wrap: 4294967295 + 2 would come out as 1 and
        // pass. The loop below reads indices on the strength of this check.
        if (static_cast<uint64_t>(entry.baseIndex) + entry.numIndices > model.indices.size())
        {
            Fail("has a mesh past its indices");
        }
        for (unsigned k = entry.baseIndex; k < entry.baseIndex + entry.numIndices; ++k)
        {
            if (static_cast<uint64_t>(entry.baseVertex) + model.indices[k] >= vertices)
            {
                Fail("has an index past its vertices");
            }
        }
    }
    if (model.numBones > cMaxBones || model.numBones > model.boneInfo.size() ||
        model.boneTransforms.size() != model.numBones)
    {
        Fail("has more bones than bone records");
    }
    for (const VertexBoneData& data : model.boneData)
    {
        for (unsigned slot = 0; slot < 4; ++slot)
        {
            // Ids are signed, so a negative one is ruled out before the cast. With 3 bones, id 3
            // at weight 0.5 fails, while id -1 at weight 0 passes as an unused slot.
            const bool named = data.ids[slot] >= 0 && static_cast<unsigned>(data.ids[slot]) < model.numBones;
            if (data.weights[slot] != 0.0f && !named)
            {
                Fail("weights a bone it lacks");
            }
        }
    }
    for (const std::pair<const std::string, unsigned>& bone : model.boneMapping)
    {
        if (bone.second >= model.numBones)
        {
            Fail("maps a bone it lacks");
        }
    }
    CheckNode(model, model.root);
}

}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    modelPath = fuzztree::Prepare() + "/fuzz.Brimwick";
    // Only the C++ stream is silenced; Fail prints through stderr, so its message still shows.
    std::cerr.rdbuf(&discard);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzztree::WriteInput(modelPath, data, size);
    SceneFBX model;
    model.path = modelPath;
    model.ReadScene();
    // A refusal is a normal outcome for arbitrary bytes, so it ends the run without a fault.
    if (model.loadState != LoadState::Parsed)
    {
        return 0;
    }
    CheckModel(model);
    std::vector<MathLib::ZMatrix4> pose;
    // Covers a time before the start, the first frame, fractions between frames, and times far
    // out; 1e30 does not fit even a 64-bit integer.
    for (const float frame : { -1.0f, 0.0f, 0.5f, 7.25f, 1000.0f, 1e30f })
    {
        model.EvaluatePose(frame, pose);
        if (model.hasBones && !model.animations.empty() && pose.size() < model.numBones)
        {
            Fail("poses fewer bones than it has");
        }
    }
    SceneFBX copy;
    // Assigning to an existing object runs the copy assignment, which an initialisation in one
    // line would not.
    copy = model;
    copy.EvaluatePose(3.0f, pose);
    copy.CleanUp();
    return 0;
}

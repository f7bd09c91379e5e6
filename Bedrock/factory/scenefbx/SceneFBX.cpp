#include "factory/scenefbx/SceneFBX.h"

#include <GL/glew.h>

#include <algorithm>

namespace
{

// Frees the memory, not only the elements.
template<typename T>
void Release(std::vector<T>& values)
{
    std::vector<T>().swap(values);
}

}

void SceneFBX::CleanUp()
{
    loadState = LoadState::Queued;
    ReleaseVertexArrays();
    meshNames.clear();
    // Zeroed once deleted: a second clean-up must not delete names that GL
    // has since handed to other objects.
    if (buffers[0] != 0)
    {
        glDeleteBuffers(8, buffers);
        std::fill(std::begin(buffers), std::end(buffers), 0u);
    }
    if (vao != 0)
    {
        glDeleteVertexArrays(1, &vao);
        vao = 0;
    }
}

void SceneFBX::ReleaseVertexArrays()
{
    Release(positions);
    Release(normals);
    Release(texCoords);
    Release(boneData);
    Release(indices);
    Release(tangents);
    Release(bitangents);
}

void SceneFBX::ClearModelData()
{
    entries.clear();
    boneTransforms.clear();
    numBones = 0;
    m_GlobalInverseTransform = MathLib::ZMatrix4::cIdentity;
    numMeshes = 0;
    animations.clear();
    root = SceneNode();
    boneMapping.clear();
    boneInfo.clear();
    meshNames.clear();
    ReleaseVertexArrays();
    hasBones = false;
    sceneName.clear();
    materials.clear();
    poseNodes.clear();
    poseGlobals.clear();
}

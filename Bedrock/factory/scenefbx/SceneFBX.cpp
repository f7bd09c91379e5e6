#include "factory/scenefbx/SceneFBX.h"

#include "factory/graphics/GLError.h"
#include "factory/shader/Shader.h"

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

void SceneFBX::Render(const MathLib::ZMatrix4& view, const MathLib::ZMatrix4& projection,
                      const MathLib::ZMatrix4& model, int entry, const Shader& program) const
{
    if (entry < 0 || static_cast<size_t>(entry) >= entries.size())
    {
        return;
    }
    const MeshEntry& mesh = entries[static_cast<size_t>(entry)];
    program.SetInt("hasAnimations", hasBones ? 1 : 0);
    CHECK_GL_ERROR();
    program.SetMat4("viewMat", view);
    program.SetMat4("projMat", projection);
    program.SetMat4("modelMat", model);
    CHECK_GL_ERROR();
    glBindVertexArray(vao);
    CHECK_GL_ERROR();
    glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(mesh.numIndices), GL_UNSIGNED_INT,
                             reinterpret_cast<const void*>(static_cast<uintptr_t>(mesh.baseIndex) * sizeof(uint32_t)),
                             static_cast<GLint>(mesh.baseVertex));
    CHECK_GL_ERROR();
    glBindVertexArray(0);
    CHECK_GL_ERROR();
}


/*
 * Draws an uploaded model and gives back what it holds, on the GPU and in memory. Both draw calls
 * go through DrawableEntry, which turns down a model without a vertex array, so a model that was
 * cleaned up draws nothing until it is uploaded again. CleanUp undoes an upload but keeps the mesh
 * table, node tree, bones and animations, while ClearModelData empties what a read fills and
 * touches no GL object. The GL calls need the context current.
 */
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
    // clear() would keep the capacity; swapping with an empty temporary hands the storage to that
    // temporary, which frees it at the end of the statement.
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
        // The first name stands for all eight, so the buffers have to be created and deleted as
        // one set.
        glDeleteBuffers(8, buffers);
        std::fill(std::begin(buffers), std::end(buffers), 0u);
    }
    if (vao != 0)
    {
        glDeleteVertexArrays(1, &vao);
        vao = 0;
    }
}

void SceneFBX::DeleteBonesBuffer()
{
    if (bonesBuffer != 0)
    {
        glDeleteBuffers(1, &bonesBuffer);
        bonesBuffer = 0;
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

// Leaves path, loadState and the GL names alone, so a read can call it first and still know its
// file. Emptying poseNodes matters as much as emptying root: EvaluatePose rebuilds the flattened
// tree only when that list is empty, and would otherwise pose the new model with the old nodes.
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

const MeshEntry* SceneFBX::DrawableEntry(int entry) const
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (vao == 0 || entry < 0 || static_cast<size_t>(entry) >= entries.size())
    {
        return nullptr;
    }
    return &entries[static_cast<size_t>(entry)];
}

namespace
{

const void* IndexOffset(const MeshEntry& mesh)
{
    // GL takes a byte offset into the bound index buffer here, passed as a pointer: a baseIndex of
    // 6 gives 6 * 4 = 24.
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(mesh.baseIndex) * sizeof(uint32_t));
}

}

void SceneFBX::Render(const MathLib::ZMatrix4& view, const MathLib::ZMatrix4& projection,
                      const MathLib::ZMatrix4& model, int entry, const Shader& program) const
{
    const MeshEntry* const mesh = DrawableEntry(entry);
    if (mesh == nullptr)
    {
        return;
    }
    program.SetInt("hasAnimations", hasBones ? 1 : 0);
    CHECK_GL_ERROR();
    program.SetMat4("viewMat", view);
    program.SetMat4("projMat", projection);
    program.SetMat4("modelMat", model);
    CHECK_GL_ERROR();
    glBindVertexArray(vao);
    CHECK_GL_ERROR();
    // GL adds baseVertex to each index it fetches, so the indices of a mesh count from that mesh's
    // own first vertex.
    glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(mesh->numIndices), GL_UNSIGNED_INT, IndexOffset(*mesh),
                             static_cast<GLint>(mesh->baseVertex));
    CHECK_GL_ERROR();
    glBindVertexArray(0);
    CHECK_GL_ERROR();
}

void SceneFBX::RenderInstanced(unsigned count, const MathLib::ZMatrix4& view, const MathLib::ZMatrix4& projection,
                               std::vector<MathLib::ZMatrix4> models, int entry, const Shader& program) const
{
    const MeshEntry* const mesh = DrawableEntry(entry);
    // A count past the list would upload memory that is not the list's.
    const size_t copies = std::min<size_t>(count, models.size());
    if (mesh == nullptr || copies == 0)
    {
        return;
    }
    program.SetInt("hasAnimations", hasBones ? 1 : 0);
    program.SetMat4("viewMat", view);
    program.SetMat4("projMat", projection);
    CHECK_GL_ERROR();
    glBindVertexArray(vao);
    // The model matrices travel in this buffer, so no "modelMat" is set. glBufferData replaces the
    // whole store, which lets the number of copies differ from call to call.
    glBindBuffer(GL_ARRAY_BUFFER, buffers[7]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(copies * sizeof(MathLib::ZMatrix4)), models.data(),
                 GL_DYNAMIC_DRAW);
    CHECK_GL_ERROR();
    glDrawElementsInstancedBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(mesh->numIndices), GL_UNSIGNED_INT,
                                      IndexOffset(*mesh), static_cast<GLsizei>(copies),
                                      static_cast<GLint>(mesh->baseVertex));
    CHECK_GL_ERROR();
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
    CHECK_GL_ERROR();
}

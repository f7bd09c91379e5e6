#include "factory/scenefbx/SceneFBX.h"

#include "factory/graphics/GLError.h"
#include "factory/shader/Shader.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>
#include <vector>

using namespace MathLib;

static_assert(sizeof(ZVector3) == 12 && sizeof(ZVector2) == 8, "vertex arrays are uploaded as they lie");
static_assert(sizeof(VertexBoneData) == 32 && offsetof(VertexBoneData, weights) == 16,
              "the bone-data buffer holds four ids, then four weights");

namespace
{

// A float attribute from a buffer of its own, tightly packed.
template<typename T>
void UploadAttribute(GLuint buffer, GLuint attribute, GLint components, const std::vector<T>& values)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(values.size() * sizeof(T)), values.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

}

void SceneFBX::Init(const Shader& program)
{
    vao = 0;
    std::fill(std::begin(buffers), std::end(buffers), 0u);
    numBones = 0;
    // The whole block once: the skinning programs read all of it, and a pose
    // then only rewrites the model's own bones.
    if (bonesBuffer == 0)
    {
        const std::vector<ZMatrix4> identities(cMaxBones, ZMatrix4::cIdentity);
        glGenBuffers(1, &bonesBuffer);
        glBindBuffer(GL_UNIFORM_BUFFER, bonesBuffer);
        glBufferData(GL_UNIFORM_BUFFER, cBonesBlockBytes, identities.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_UNIFORM_BUFFER, 0);
    }
    bonesBlockIndex = program.ID != 0 ? glGetUniformBlockIndex(program.ID, "BonesBlock") : GL_INVALID_INDEX;
    CHECK_GL_ERROR();
    loadState = LoadState::Queued;
}

bool SceneFBX::LoadScene(const std::string&)
{
    // The reader refuses more bones than the block holds; nothing else gets here.
    if (loadState.Load() != LoadState::Parsed || numBones > cMaxBones)
    {
        return false;
    }
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(8, buffers);
    CHECK_GL_ERROR();

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    UploadAttribute(buffers[1], 0, 3, positions);
    UploadAttribute(buffers[3], 1, 2, texCoords);
    UploadAttribute(buffers[2], 2, 3, normals);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[4]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(boneData.size() * sizeof(VertexBoneData)), boneData.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(3);
    glVertexAttribIPointer(3, 4, GL_INT, sizeof(VertexBoneData), nullptr);
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(VertexBoneData),
                          reinterpret_cast<const void*>(offsetof(VertexBoneData, weights)));
    UploadAttribute(buffers[5], 5, 3, tangents);
    UploadAttribute(buffers[6], 6, 3, bitangents);
    CHECK_GL_ERROR();

    // One matrix a copy, a column of the shader's mat4 per attribute. The
    // identity stands in until the first instanced draw, so no draw reads a
    // buffer without storage.
    glBindBuffer(GL_ARRAY_BUFFER, buffers[7]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(ZMatrix4), &ZMatrix4::cIdentity, GL_DYNAMIC_DRAW);
    for (GLuint column = 0; column < 4; ++column)
    {
        glEnableVertexAttribArray(7 + column);
        glVertexAttribPointer(7 + column, 4, GL_FLOAT, GL_FALSE, sizeof(ZMatrix4),
                              reinterpret_cast<const void*>(column * sizeof(ZVector4)));
        glVertexAttribDivisor(7 + column, 1);
    }
    CHECK_GL_ERROR();

    loadState = LoadState::Uploaded;
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    CHECK_GL_ERROR();
    return true;
}

void SceneFBX::UpdateBones(float frame, const Shader& program)
{
    if (!hasBones)
    {
        return;
    }
    EvaluatePose(frame, boneTransforms);
    if (bonesBuffer == 0)
    {
        return;
    }
    // The index looked up in the single-draw program: both skinning programs
    // give the block the same one.
    if (bonesBlockIndex != GL_INVALID_INDEX && program.ID != 0)
    {
        glUniformBlockBinding(program.ID, bonesBlockIndex, 0);
    }
    const size_t bones = std::min<size_t>({ numBones, boneTransforms.size(), cMaxBones });
    glBindBuffer(GL_UNIFORM_BUFFER, bonesBuffer);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(bones * sizeof(ZMatrix4)), boneTransforms.data());
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, bonesBuffer);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    CHECK_GL_ERROR();
}

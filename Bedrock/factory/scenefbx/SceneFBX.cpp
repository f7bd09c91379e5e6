#include "factory/scenefbx/SceneFBX.h"

#include "factory/graphics/GLError.h"
#include "factory/shader/Shader.h"

#include <GL/glew.h>

// --- Drawing: the load state and one mesh's draw. ---

AtomicLoadState::AtomicLoadState(const AtomicLoadState& other)
    : value(other.value.load(std::memory_order_acquire))
{
}

AtomicLoadState& AtomicLoadState::operator=(const AtomicLoadState& other)
{
    value.store(other.value.load(std::memory_order_acquire), std::memory_order_release);
    return *this;
}

LoadState AtomicLoadState::Load() const
{
    return static_cast<LoadState>(value.load(std::memory_order_acquire));
}

void AtomicLoadState::Store(LoadState state)
{
    value.store(state, std::memory_order_release);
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

// --- End of the drawing block. ---

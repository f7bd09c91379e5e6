/*
 * Draws the objects set aside as transparent for this frame, blended over what is already in the
 * targets, and then empties the list. They are drawn in list order; nothing is sorted here, so the
 * order of blending is settled by whoever fills the list. Without a GL context the loop still
 * records the objects but draws nothing.
 */
#include "factory/graphics/Graphics.h"

#include "factory/graphics/DrawBuffers.h"
#include "factory/graphics/PrimitiveMesh.h"
#include "factory/graphics/components/MaterialComponent.h"
#include "factory/graphics/components/MeshComponent.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <GL/glew.h>

void graphics::DrawTransparents()
{
    const bool gl = HasContext();
    if (transparentCount == 0)
    {
        return;
    }
    // Blending, the depth mask, the targets and the program are the same for
    // every object: set once around the loop.
    const Shader& program = programs["Trans"];
    if (gl)
    {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Depth writes are off so that one transparent surface does not hide another drawn after
        // it.
        glDepthMask(GL_FALSE);
        SelectAttachments(2);
        program.Use();
    }
    for (int i = 0; i < transparentCount; ++i)
    {
        GameObject* const object = transparentList[static_cast<size_t>(i)].object;
        const MeshComponent* const mesh = object->GetComponent<MeshComponent>();
        Transform* const transform = object->GetComponent<Transform>();
        const MaterialComponent* const material = object->GetComponent<MaterialComponent>();
        SceneFBX* const model = mesh != nullptr ? UploadedModel(mesh->m_SceneID) : nullptr;
        // Only objects with all three, on an uploaded model, were set aside.
        if (transform == nullptr || material == nullptr || model == nullptr)
        {
            continue;
        }
        // Recorded before the context test, so the record lists the same objects with and without
        // one.
        frameRecord.transparents.push_back(object);
        if (!gl)
        {
            continue;
        }
        program.SetVec4("Color", material->m_color.x, material->m_color.y, material->m_color.z,
                        material->m_color.w);
        program.SetTexture("gColorMap", TextureOf(material->m_Albedo));
        program.SetMat4("uvScaleMat", MakeUVScaleMatrix(material->m_uvScale.x, material->m_uvScale.y, 1.0f));
        model->Render(view, projection, transform->ApplyTRS(), mesh->m_MeshEntryID, program);
        // Each object starts again from the first texture unit, so the units in use do not add up
        // over the list.
        Shader::ResetTextureUnits();
    }
    if (gl)
    {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // The count alone is reset. Old entries stay in transparentList, so nothing may read past the
    // count.
    transparentCount = 0;
}

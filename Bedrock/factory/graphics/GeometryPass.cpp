/*
 * Fills the G-buffer with the frame's opaque geometry. GeometryPass walks the object tree from the
 * roots; DrawObject steps animations and sends each mesh one of three ways: into the transparent
 * list, into an instance batch or straight to DrawMesh. After the walk the transparent list is
 * sorted for a later pass, the batches are drawn and emptied, and the built-in shapes follow from
 * their own component list. Draws are noted in frameRecord before the context check, so headless
 * frames record the same work.
 */
#include "factory/graphics/Graphics.h"

#include "factory/graphics/DrawBuffers.h"
#include "factory/graphics/components/AnimationComponent.h"
#include "factory/graphics/components/GraphicsComponent.h"
#include "factory/graphics/components/MaterialComponent.h"
#include "factory/graphics/components/MeshComponent.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <GL/glew.h>

#include <algorithm>

using MathLib::ZMatrix4;
using MathLib::ZVector3;
using MathLib::ZVector4;

namespace
{

// Must not exceed the size the constructor gives transparentList, since DrawObject indexes the
// list up to this limit without another check.
const int cTransparentSlots = 500;

// What a mesh without a material of its own is drawn with.
const MaterialComponent& DefaultMaterial()
{
    // Built on first use and shared by all meshes that lack a material, hence const.
    static const MaterialComponent material;
    return material;
}

// "color" of a model mesh: its alpha says whether the sky is reflected.
ZVector4 MeshColour(const MaterialComponent& material)
{
    // The material's own alpha is not passed on; DrawObject has already used it to pick out
    // transparent objects. A reflecting material of (0.5, 0.2, 0.1, 1.0) gives (0.5, 0.2, 0.1,
    // 1.0), a matt one (0.5, 0.2, 0.1, 0.0).
    return ZVector4(material.m_color.x, material.m_color.y, material.m_color.z,
                    material.m_reflectSkyBox ? 1.0f : 0.0f);
}

ZMatrix4 UVScale(const ZVector3& scale)
{
    return MakeUVScaleMatrix(scale.x, scale.y, 1.0f);
}

void SetVec4(const Shader& program, const char* name, const ZVector4& value)
{
    program.SetVec4(name, value.x, value.y, value.z, value.w);
}

// The camera position as the geometry programs take it.
void SetViewPos(const Shader& program, const ZVector3& position)
{
    program.SetVec4("viewPos", position.x, position.y, position.z, 1.0f);
}

// The standard OpenGL orthographic projection, translation in row 3.
ZMatrix4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar)
{
    // With left -30 and right 30 the x factor is 2/60, so x = 30 lands on 1. With near 1 and far
    // 100.5 the z factor is about -0.0201 and the offset about -1.0201: a point at z = -1 lands on
    // -1, one at z = -100.5 on 1.
    return ZMatrix4(ZVector4(2.0f / (right - left), 0.0f, 0.0f, 0.0f),
                    ZVector4(0.0f, 2.0f / (top - bottom), 0.0f, 0.0f),
                    ZVector4(0.0f, 0.0f, -2.0f / (zFar - zNear), 0.0f),
                    ZVector4(-(right + left) / (right - left), -(top + bottom) / (top - bottom),
                             -(zFar + zNear) / (zFar - zNear), 1.0f));
}

}

bool FartherFirst(const TransparentEntry& a, const TransparentEntry& b)
{
    // Strictly greater, as std::sort needs: equal distances must compare false both ways.
    return a.distance > b.distance;
}

SceneFBX* graphics::UploadedModel(int id)
{
    // A negative id turns into a huge unsigned key here, so the sign is tested separately below.
    // The find adds no entry for an unknown id.
    const std::map<unsigned, SceneFBX>::iterator found = scenes.find(static_cast<unsigned>(id));
    // The end test stands before the load state is read. Models still queued, parsed or failed
    // give null, and callers then draw nothing for them.
    if (id < 0 || found == scenes.end() || found->second.loadState.Load() != LoadState::Uploaded)
    {
        return nullptr;
    }
    return &found->second;
}

uint32_t graphics::TextureOf(int index) const
{
    // A find, not an insert: indices of later loads come from the table's size.
    const std::map<int, uint32_t>::const_iterator texture = textureIds.find(index);
    return texture != textureIds.end() ? texture->second : 0;
}

void graphics::GeometryPass()
{
    const bool gl = HasContext();
    if (gl)
    {
        // The programs' sixth output is a spare no pass reads: it is not
        // stored, which saves a write (and the clear) of every pixel.
        SelectAttachments(5);
    }
    ZMatrix4 lightView;
    // The light sits at (10, 10, 10), about 17.3 units from the origin it looks at, well inside
    // the depth range of 1 to 100.5 below.
    lightView.LookAt(ZVector3(10.0f, 10.0f, 10.0f), ZVector3(0.0f, 0.0f, 0.0f), ZVector3(0.0f, 1.0f, 0.0f));
    lightSpaceMatrix = Orthographic(-30.0f, 30.0f, -30.0f, 30.0f, 1.0f, 100.5f) * lightView;
    if (gl)
    {
        // "anim" goes last: it stays current for the object walk. What is
        // the same for every mesh of the frame is set here, once.
        for (const char* name : { "deferredGeom", "deferredGeom2", "deferredGeomHeight", "anim" })
        {
            const Shader& program = programs[name];
            program.Use();
            program.SetMat4("lightSpaceMatrix", lightSpaceMatrix);
        }
        // Only "anim" gets the eye position here; the other geometry programs get it where their
        // own draws begin.
        SetViewPos(programs["anim"], camera.Position);
    }

    // Only the count is reset. Entries at or beyond it are left over from earlier frames and must
    // not be read.
    transparentCount = 0;
    Interface::FactoryInterface* const factory = GetFactory();
    for (const int id : frameLists.roots)
    {
        // Both the handle and the object it points to may be null. An inactive root is skipped
        // together with its whole subtree.
        GameObject** const handle = factory->GetGameObjectHandleByID(id);
        if (handle != nullptr && *handle != nullptr && (*handle)->GetActiveState() != 0)
        {
            DrawObject(*handle, 0.0f);
        }
    }
    // Sorts just the filled part, and only after the walk has added the last entry.
    std::sort(transparentList.begin(), transparentList.begin() + transparentCount, FartherFirst);
    // Has to follow the walk: a batch is complete only when every object has been visited.
    DrawInstanceBatches();
    DrawPrimitives();
}

void graphics::DrawObject(GameObject* object, float frame)
{
    AnimationComponent* const animation = object->GetComponent<AnimationComponent>();
    Transform* const transform = object->GetComponent<Transform>();
    ZMatrix4 world;
    if (transform != nullptr)
    {
        world = transform->ApplyTRS();
    }
    const bool active = object->GetActiveState() != 0;
    // The stepped flag keeps an animation from advancing twice in a frame. An object that does not
    // step passes on the frame it was given.
    if (animation != nullptr && !animation->stepped && active)
    {
        // The step is taken even when the model is not uploaded yet, so animation time runs on
        // during loading.
        frame = animation->Step();
        SceneFBX* const model = UploadedModel(animation->m_SceneID);
        if (model != nullptr)
        {
            frameRecord.poses.push_back(PoseDraw{ animation->m_SceneID, frame });
            if (HasContext())
            {
                // The pose stays in "anim" while the descendants are drawn, which is why the walk
                // draws at once and goes depth first.
                model->UpdateBones(frame, programs["anim"]);
            }
        }
    }

    MeshComponent* const mesh = object->GetComponent<MeshComponent>();
    // Without a Transform there is no valid place to draw at, so world is left unused in that
    // case.
    SceneFBX* const model = mesh != nullptr && active && transform != nullptr ? UploadedModel(mesh->m_SceneID)
                                                                               : nullptr;
    if (model != nullptr)
    {
        MaterialComponent* const own = object->GetComponent<MaterialComponent>();
        const MaterialComponent& material = own != nullptr ? *own : DefaultMaterial();
        // With 499 entries taken, an object of alpha 0.4 gets slot 499 and the count becomes 500.
        // The next such object falls through to the instanced or direct draw.
        if (material.m_color.w < 1.0f && transparentCount < cTransparentSlots)
        {
            TransparentEntry& entry = transparentList[static_cast<size_t>(transparentCount++)];
            entry.object = object;
            // Measured to the object's position, not to its nearest surface.
            entry.distance = (camera.Position - transform->m_world_pos).Length();
        }
        else if (mesh->m_isInstance)
        {
            instanceMatrices[mesh->m_SceneID][mesh->m_MeshEntryID].push_back(world);
            if (model->hasBones)
            {
                // One frame is kept per model, so all its instances share a pose: that of the last
                // one visited.
                instanceAnimFrames[mesh->m_SceneID] = frame;
            }
            // A main object without a material of its own leaves the batch white.
            if (mesh->m_isMain && own != nullptr)
            {
                // The pointer is borrowed from the object and dropped when DrawInstanceBatches
                // clears the maps. If several main objects share an entry, the last one visited
                // wins.
                instanceMaterials[mesh->m_SceneID][mesh->m_MeshEntryID] = own;
            }
        }
        else
        {
            DrawMesh(object, *mesh, material, world, frame);
        }
    }

    // Children are visited even when this object is inactive or has no mesh; each child's own
    // active state decides whether it is drawn.
    for (GameObject* const child : object->GetChildren())
    {
        if (child != nullptr)
        {
            DrawObject(child, frame);
        }
    }
}

void graphics::SetMaterial(const Shader& program, const MaterialComponent& material)
{
    // The program must already be current. Textures that are not loaded are passed as 0 by
    // TextureOf.
    SetVec4(program, "color", MeshColour(material));
    program.SetFloat("ao", material.m_ao);
    program.SetFloat("metal", material.m_metalColor);
    program.SetTexture("normalMap", TextureOf(material.m_NORMAL));
    program.SetFloat("rough", material.m_roughColor);
    program.SetFloat("t_color", material.t_color);
    program.SetFloat("t_ao", material.t_ao);
    program.SetFloat("t_metal", material.t_metal);
    program.SetFloat("t_rough", material.t_rough);
    program.SetTexture("tex", TextureOf(material.m_Albedo));
    program.SetTexture("aoMap", TextureOf(material.m_AO));
    program.SetTexture("metalMap", TextureOf(material.m_MET));
    program.SetTexture("roughMap", TextureOf(material.m_ROUGH));
    program.SetTexture("heightMap", TextureOf(material.m_HEIGHT));
    program.SetBool("hasNormalMap", material.m_hasNormal != 0);
    program.SetBool("hasHeightMap", material.m_hasParallax != 0);
    program.SetFloat("heightScale", material.m_ParallaxAmt);
}

void graphics::DrawMesh(GameObject* object, const MeshComponent& mesh, const MaterialComponent& material,
                        const ZMatrix4& world, float frame)
{
    const ZMatrix4 uvScale = UVScale(material.m_uvScale);
    // Recorded ahead of the context check, so tests see the same list with or without OpenGL.
    frameRecord.meshes.push_back(
        MeshDraw{ object, mesh.m_SceneID, mesh.m_MeshEntryID, frame, MeshColour(material), uvScale });
    if (!HasContext())
    {
        return;
    }
    const Shader& program = programs["anim"];
    SetMaterial(program, material);
    program.SetMat4("uvScaleMat", uvScale);
    program.SetBool("GammaCorrect", material.GammaCorrect);
    // The find is not checked: DrawObject calls this only after UploadedModel has found the model,
    // and any new caller must do the same.
    scenes.find(static_cast<unsigned>(mesh.m_SceneID))
        ->second.Render(view, projection, world, mesh.m_MeshEntryID, program);
    Shader::ResetTextureUnits();
}

void graphics::DrawInstanceBatches()
{
    const bool gl = HasContext();
    const Shader& program = programs["instance"];
    if (gl && !instanceMatrices.empty())
    {
        program.Use();
        program.SetMat4("lightSpaceMatrix", lightSpaceMatrix);
        SetViewPos(program, camera.Position);
    }
    for (const auto& [model, entries] : instanceMatrices)
    {
        SceneFBX& scene = scenes.find(static_cast<unsigned>(model))->second;
        // Adds an empty map for a model that has no main object, so the look-up below simply finds
        // nothing.
        const std::map<int, MaterialComponent*>& materials = instanceMaterials[model];
        for (const auto& [entry, matrices] : entries)
        {
            const std::map<int, MaterialComponent*>::const_iterator main = materials.find(entry);
            const MaterialComponent* const material = main != materials.end() ? main->second : nullptr;
            // Three objects with model 4 and entry 0 make one batch with a count of 3. A model
            // without bones has no stored frame and gets 0. The white colour's alpha of 0 means no
            // sky reflection.
            BatchDraw batch{ model, entry, static_cast<unsigned>(matrices.size()), material,
                             ZVector4(1.0f, 1.0f, 1.0f, 0.0f), instanceAnimFrames[model] };
            if (material != nullptr)
            {
                batch.color = MeshColour(*material);
            }
            frameRecord.batches.push_back(batch);
            if (!gl)
            {
                continue;
            }
            if (material == nullptr)
            {
                // Uniforms keep their values between draws, so a white batch overwrites what an
                // earlier batch with a material may have left.
                SetVec4(program, "color", batch.color);
                for (const char* name : { "t_color", "t_ao", "t_metal", "t_rough" })
                {
                    program.SetFloat(name, 0.0f);
                }
                program.SetMat4("uvScaleMat", ZMatrix4::cIdentity);
                program.SetBool("GammaCorrect", false);
            }
            else
            {
                if (scene.hasBones)
                {
                    // The walk sent its poses to "anim" only; this program has uniforms of its own
                    // and needs the bones again.
                    scene.UpdateBones(batch.frame, program);
                }
                SetMaterial(program, *material);
                program.SetBool("GammaCorrect", material->GammaCorrect);
                program.SetMat4("uvScaleMat", UVScale(material->m_uvScale));
            }
            scene.RenderInstanced(batch.count, view, projection, matrices, entry, program);
            Shader::ResetTextureUnits();
        }
    }
    // The maps hold this frame's matrices and borrowed pointers. Left in place, the next frame
    // would draw the old copies again beside the new ones.
    instanceMatrices.clear();
    instanceMaterials.clear();
    instanceAnimFrames.clear();
}

void graphics::DrawPrimitives()
{
    const bool gl = HasContext();
    // Both programs take the frame's projection once; a program is made
    // current only when the next primitive needs the other one.
    const Shader* current = nullptr;
    if (gl && !frameLists.graphicsComponents.empty())
    {
        const Shader& parallax = programs["deferredGeomHeight"];
        parallax.Use();
        parallax.SetMat4("projMat", projection);
        SetViewPos(parallax, camera.Position);
        const Shader& plain = programs["deferredGeom2"];
        plain.Use();
        plain.SetMat4("projMat", projection);
        // The plain program was used last, so it is the current one when the loop starts.
        current = &plain;
    }
    for (GraphicsComponent* const component : frameLists.graphicsComponents)
    {
        // Drawn whether or not its object is active.
        Transform* const transform =
            component->owner != nullptr ? component->owner->GetComponent<Transform>() : nullptr;
        const std::map<int, std::vector<PrimitiveMesh>>::const_iterator mesh =
            primitiveMeshes.find(component->m_meshID);
        // A component without an owner, a Transform or a known mesh is passed over and not
        // recorded.
        if (transform == nullptr || mesh == primitiveMeshes.end())
        {
            continue;
        }
        const ZMatrix4 world = transform->ApplyTRS();
        // These matrices are written back to the Transform even without a context.
        transform->m_modelViewMatrix = view * world;
        // The inverse transpose keeps normals perpendicular under uneven scale. Scaling x by 2
        // turns the tangent (1, -1, 0) into (2, -1, 0) and the normal (1, 1, 0) into (0.5, 1, 0);
        // their dot product is still 0.
        transform->m_normalMatrix = transform->m_modelViewMatrix.Inverted().Transposed();
        transform->m_worldNormalMatrix = world.Inverted().Transposed();
        frameRecord.primitives.push_back(PrimitiveDraw{ component->owner, component->m_meshID });
        if (!gl)
        {
            continue;
        }
        const GraphicsComponent& g = *component;
        const Shader& program = programs[g.m_parallax != 0 ? "deferredGeomHeight" : "deferredGeom2"];
        // Comparing addresses is enough, because a std::map does not move its entries when others
        // are added.
        if (current != &program)
        {
            program.Use();
            current = &program;
        }
        const ZMatrix4 uvScale = UVScale(g.m_uvScale);
        // The parallax program also takes a height map and the world normal matrix, but none of
        // the four t_ values.
        if (g.m_parallax != 0)
        {
            program.SetTexture("tex", TextureOf(g.m_Albedo));
            program.SetTexture("aoMap", TextureOf(g.m_AO));
            program.SetTexture("metalMap", TextureOf(g.m_MET));
            program.SetTexture("normalMap", TextureOf(g.m_NORMAL));
            program.SetTexture("roughMap", TextureOf(g.m_ROUGH));
            SetVec4(program, "color", g.m_color);
            program.SetFloat("ao", g.m_ao);
            program.SetFloat("metal", g.m_metalColor);
            program.SetFloat("rough", g.m_roughColor);
            program.SetTexture("heightMap", TextureOf(g.m_HEIGHT));
            program.SetFloat("heightScale", g.m_heightScale);
            program.SetMat4("mvMat", transform->m_modelViewMatrix);
            program.SetMat4("normalMat", transform->m_normalMatrix);
            program.SetMat4("modelMat", world);
            program.SetMat4("normalWorldMat", transform->m_worldNormalMatrix);
            program.SetMat4("uvScaleMat", uvScale);
        }
        else
        {
            // Passed whole with its own alpha, unlike a model mesh's colour, whose alpha is the
            // sky flag.
            SetVec4(program, "color", g.m_color);
            program.SetFloat("ao", g.m_ao);
            program.SetFloat("metal", g.m_metalColor);
            program.SetTexture("normalMap", TextureOf(g.m_NORMAL));
            program.SetFloat("rough", g.m_roughColor);
            program.SetTexture("tex", TextureOf(g.m_Albedo));
            program.SetTexture("aoMap", TextureOf(g.m_AO));
            program.SetTexture("metalMap", TextureOf(g.m_MET));
            program.SetTexture("roughMap", TextureOf(g.m_ROUGH));
            program.SetFloat("t_color", g.t_color);
            program.SetFloat("t_ao", g.t_ao);
            program.SetFloat("t_metal", g.t_metal);
            program.SetFloat("t_rough", g.t_rough);
            program.SetMat4("mvMat", transform->m_modelViewMatrix);
            program.SetMat4("normalMat", transform->m_normalMatrix);
            program.SetMat4("modelMat", world);
            program.SetMat4("uvScaleMat", uvScale);
        }
        for (const PrimitiveMesh& part : mesh->second)
        {
            glBindVertexArray(part.vao);
            // The null pointer is an offset of 0 into the index buffer that belongs to the bound
            // vertex array.
            glDrawElements(GL_TRIANGLES, part.indexCount, GL_UNSIGNED_INT, nullptr);
        }
        glBindVertexArray(0);
        Shader::ResetTextureUnits();
    }
}

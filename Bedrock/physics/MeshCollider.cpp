/*
 * Fits a box and a sphere around a mesh and keeps them placed in the world. Update finds the
 * owner's components and drops the cached vertices when the mesh ids differ; an empty cache then
 * makes UpdateMesh read the mesh again through EntryPositions. Model-space bounds are worked out
 * only on such a read, while the world placement is redone from the model matrix at each
 * successful refresh and handed to the Transform.
 */
#include "physics/MeshCollider.h"

#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/MeshComponent.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <algorithm>

using MathLib::ZVector3;

namespace
{

// The positions of the entry's vertex range, when the model has finished
// reading and the range is non-empty and inside its positions. The model is
// looked up, never added.
const ZVector3* EntryPositions(int sceneId, int entryId, size_t& count)
{
    const std::map<unsigned, SceneFBX>& scenes = graphics::GetInstance().scenes;
    // Checked before the casts to unsigned, which would turn -1 into a huge id.
    if (sceneId < 0 || entryId < 0)
    {
        return nullptr;
    }
    const std::map<unsigned, SceneFBX>::const_iterator found = scenes.find(static_cast<unsigned>(sceneId));
    if (found == scenes.end())
    {
        return nullptr;
    }
    const SceneFBX& model = found->second;
    // Read once into a local, so both comparisons below judge the same value.
    const LoadState state = model.loadState.Load();
    if (state != LoadState::Parsed && state != LoadState::Uploaded)
    {
        return nullptr;
    }
    const size_t entry = static_cast<size_t>(entryId);
    if (entry >= model.entries.size())
    {
        return nullptr;
    }
    const size_t begin = model.entries[entry].baseVertex;
    // An entry ends where the next begins, and the last runs to the end of the positions: with
    // bases 0 and 24 and 60 positions, entry 1 covers 24 to 59, a count of 36.
    const size_t end = entry + 1 < model.entries.size() ? model.entries[entry + 1].baseVertex : model.positions.size();
    if (begin >= end || end > model.positions.size())
    {
        return nullptr;
    }
    count = end - begin;
    return model.positions.data() + begin;
}

} // namespace

MeshCollider::MeshCollider()
{
    colliderType = 2;
    AddVariable("enabled", &enabled);
    AddVariable("isTrigger", &isTrigger);
    AddVariable("toDraw", &toDraw);
    AddVariable("OnlyPlayer", &OnlyPlayer);
    AddVariable("isConvex", &isConvex);
    AddVariable("bc.c", &bc.c);
    AddVariable("bc.e", &bc.e);
    AddVariable("bc.u[0]", &bc.u[0]);
    AddVariable("bc.u[1]", &bc.u[1]);
    AddVariable("bc.u[2]", &bc.u[2]);
    AddVariable("sc.mCenter", &sc.mCenter);
    AddVariable("sc.mRadius", &sc.mRadius);
}

Component* MeshCollider::GetClass()
{
    return new MeshCollider();
}

Component* MeshCollider::Clone()
{
    return new MeshCollider(*this);
}

void MeshCollider::Init()
{
    meshComponent = nullptr;
    transform = nullptr;
    localCentre = ZVector3();
    colliderType = 2;
    UpdateMesh(true);
    AddToPhysics();
}

MeshCollider::~MeshCollider() = default;

void MeshCollider::Update()
{
    if (owner == nullptr)
    {
        return;
    }
    meshComponent = owner->GetComponent<MeshComponent>();
    transform = OwnerTransform();
    if (meshComponent == nullptr)
    {
        return;
    }
    if (meshComponent->m_SceneID != cachedSceneId || meshComponent->m_MeshEntryID != cachedEntryId)
    {
        localVertices.clear();
    }
    UpdateMesh(localVertices.empty());
}

// The box keeps model units in e and takes the object's scale in its axes,
// the rows of the model matrix; the sphere reaches the face centres.
void MeshCollider::UpdateMesh(bool rebuild)
{
    if (meshComponent == nullptr || transform == nullptr)
    {
        return;
    }
    transform->ApplyTRS();
    if (rebuild)
    {
        // The ids are noted even if the read then fails; the empty cache, not an id mismatch, is
        // what brings the next attempt.
        cachedSceneId = meshComponent->m_SceneID;
        cachedEntryId = meshComponent->m_MeshEntryID;
        size_t count = 0;
        const ZVector3* const positions = EntryPositions(cachedSceneId, cachedEntryId, count);
        if (positions == nullptr)
        {
            localVertices.clear();
            return;
        }
        localVertices.assign(positions, positions + count);
        // EntryPositions refuses empty ranges, so there is a front vertex to start from.
        ZVector3 low = localVertices.front();
        ZVector3 high = localVertices.front();
        for (const ZVector3& vertex : localVertices)
        {
            low = MathLib::Min(low, vertex);
            high = MathLib::Max(high, vertex);
        }
        // Bounds from -1 to 3 on an axis give a centre of 1 and a half size of 2.
        localCentre = (low + high) / 2.0f;
        halfSize = (high - low) / 2.0f;
        bc = OBB();
        bc.e = halfSize;
    }
    worldMatrix = transform->m_modelMatrix;
    for (unsigned i = 0; i < 3; ++i)
    {
        bc.u[i] = worldMatrix.Basis3(i);
    }
    // The mesh's centre need not be the object's origin, so its offset is carried through the
    // scaled axes: an offset of (1, 0, 0) with a first axis of (0, 0, 2) shifts the box by (0, 0,
    // 2).
    bc.c = transform->m_world_pos + bc.u[0] * localCentre.x + bc.u[1] * localCentre.y + bc.u[2] * localCentre.z;
    sc.mCenter = bc.c;
    float longest = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        // The axis carries the scale, so an axis of length 2 and a half size of 1.5 give a
        // half-axis of 3. The longest of the three becomes the radius.
        bc.scaledAxes[i] = bc.u[i] * bc.e[i];
        longest = std::max(longest, bc.scaledAxes[i].Length());
    }
    sc.mRadius = longest;
    transform->m_box = bc;
}

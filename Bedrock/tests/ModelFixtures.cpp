/*
 * Copies a built-in shape straight into a model's separate vertex arrays, replacing the mesh data
 * held there, so no model file is needed.
 */
#include "tests/ModelFixtures.h"

void FillModel(SceneFBX& model, const PrimitiveMesh& shape)
{
    model.entries.assign(1, MeshEntry());
    // The single entry spans the whole index list.
    model.entries[0].numIndices = static_cast<unsigned>(shape.indices.size());
    model.numMeshes = 1;
    model.positions.clear();
    model.normals.clear();
    model.texCoords.clear();
    model.tangents.clear();
    model.bitangents.clear();
    for (const PrimitiveVertex& vertex : shape.vertices)
    {
        model.positions.push_back(vertex.position);
        model.normals.push_back(vertex.normal);
        model.texCoords.push_back(vertex.uv);
        model.tangents.push_back(vertex.tangent);
        model.bitangents.push_back(vertex.bitangent);
    }
    // One default record per vertex keeps this array as long as positions, even though the model
    // has no bones.
    model.boneData.assign(shape.vertices.size(), VertexBoneData());
    model.indices.assign(shape.indices.begin(), shape.indices.end());
    model.hasBones = false;
    model.loadState = LoadState::Parsed;
}

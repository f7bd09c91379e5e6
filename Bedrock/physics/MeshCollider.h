#pragma once

#include "physics/Collider.h"
#include "physics/Shapes.h"

#include "math/Vector3.h"

#include <vector>

class MeshComponent;

// A collider made from the mesh of the owner's MeshComponent: a box and a
// sphere around the mesh's vertices, placed in the world at every refresh.
class MeshCollider : public Collider
{
public:
    MeshCollider();
    MeshCollider(const MeshCollider& other) = default;

    Component*                     GetClass() override;
    Component*                     Clone() override;
    // Joins physics; the bounds follow from the mesh at the first refresh.
    // The component pointers are dropped first: a clone's name its source's.
    void                           Init() override;
                                   ~MeshCollider() override;
    // Looks the owner's MeshComponent and Transform up again; the mesh is
    // read again when the component names another model or entry, or when
    // it has not been read yet.
    void                           Update() override;
    // With rebuild, reads the mesh's positions and their model-space bounds;
    // always places the bounds in the world. A model that graphics does not
    // hold, has not finished reading, lacks the entry or whose entry's range
    // is empty or beyond its positions is not read: the shapes stay, the
    // cache stays empty and the next refresh tries again.
    void                           UpdateMesh(bool rebuild);

    // Model-space positions of the mesh; empty means read them again.
    std::vector<MathLib::ZVector3> localVertices;
    // Saved in files; nothing reads it.
    bool                           isConvex = false;
    Sphere                         sc;
    OBB                            bc;
    MeshComponent*                 meshComponent = nullptr;
    MathLib::ZVector3              halfSize;
    int                            cachedEntryId = 0;
    int                            cachedSceneId = 0;
    MathLib::ZVector3              localCentre;
};

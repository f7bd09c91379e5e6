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
    void                           Init() override;
                                   ~MeshCollider() override;
    // Places the mesh's bounds in the world.
    void                           Update() override;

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

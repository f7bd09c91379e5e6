#include "physics/MeshCollider.h"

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
    localCentre = MathLib::ZVector3();
    colliderType = 2;
    AddToPhysics();
}

MeshCollider::~MeshCollider() = default;

// The mesh bounds arrive with the mesh reading; until then the shapes keep
// the values they were loaded with.
void MeshCollider::Update()
{
}

#include "factory/graphics/components/TrailRenderer.h"

TrailRenderer::TrailRenderer()
{
    AddVariable("Particle_Distance", &Particle_Distance);
    AddVariable("Width", &Width);
    AddVariable("StartScale", &StartScale);
    AddVariable("EndScale", &EndScale);
    AddVariable("Lifetime", &Lifetime);
    AddVariable("color", &color);
    AddVariable("TrailCount", &TrailCount);
}

Component* TrailRenderer::GetClass()
{
    return new TrailRenderer();
}

Component* TrailRenderer::Clone()
{
    return new TrailRenderer(*this);
}

TrailRenderer::~TrailRenderer() = default;

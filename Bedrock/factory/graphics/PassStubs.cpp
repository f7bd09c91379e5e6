/*
 * These three passes draw nothing: each ignores its unnamed arguments and returns at once.
 */
#include "factory/graphics/Graphics.h"

void graphics::Render2D(const std::vector<SpriteComponent*>&, float, MathLib::ZMatrix4, MathLib::ZMatrix4)
{
}

void graphics::RenderParticles(const std::vector<ParticleEmitterComponent*>&, float)
{
}

void graphics::RenderTrails(const std::vector<TrailRenderer*>&, float)
{
}

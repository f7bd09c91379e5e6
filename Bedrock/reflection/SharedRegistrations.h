#pragma once

#include "reflection/ClassRegistry.h"

#include "factory/graphics/components/AnimationComponent.h"
#include "factory/graphics/components/ButtonComponent.h"
#include "factory/graphics/components/CameraComponent.h"
#include "factory/graphics/components/GraphicsComponent.h"
#include "factory/graphics/components/LightComponent.h"
#include "factory/graphics/components/MaterialComponent.h"
#include "factory/graphics/components/MeshComponent.h"
#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "factory/graphics/components/TweenComponent.h"
#include "physics/CapsuleCollider.h"
#include "runtime/ButtonBehaviour.h"

// The engine classes that the engine, the behaviours library and the program
// each register at start-up, in this order. Inline, so every library runs its
// own registrars: at start-up the engine's come first and the later ones change
// nothing; a reload that counts every class as changed takes the new copy's.
inline void RegisterSharedEngineClasses()
{
    RegisterComponentType<MeshComponent>();
    RegisterComponentType<GraphicsComponent>();
    // Its constructor makes the renderer.
    RegisterComponentType<MaterialComponent>();
    RegisterComponentType<LightComponent>();
    RegisterComponentType<SpriteComponent>();
    RegisterComponentType<CameraComponent>();
    RegisterComponentType<TweenComponent>();
    RegisterComponentType<AnimationComponent>();
    RegisterComponentType<ParticleEmitterComponent>();
    RegisterComponentType<CapsuleCollider>();
    RegisterComponentType<ButtonComponent>();
    RegisterComponentType<ButtonBehaviour>();
}

#include "reflection/ClassRegistry.h"

#include "factory/graphics/components/AnimationComponent.h"
#include "factory/graphics/components/ButtonComponent.h"
#include "factory/graphics/components/CameraComponent.h"
#include "factory/graphics/components/GraphicsComponent.h"
#include "factory/graphics/components/JointComponent.h"
#include "factory/graphics/components/LightComponent.h"
#include "factory/graphics/components/MaterialComponent.h"
#include "factory/graphics/components/MeshComponent.h"
#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "factory/graphics/components/TrailRenderer.h"
#include "factory/graphics/components/TweenComponent.h"
#include "physics/CapsuleCollider.h"
#include "platform/AudioSource.h"
#include "runtime/ButtonBehaviour.h"

namespace
{

// The engine's start-up registrations, in the order they run, before those of
// the behaviours library and of the program. The six core classes follow when
// RegisterCoreComponents is first called.
bool RegisterEngineComponents()
{
    RegisterComponentType<AudioSource>();
    RegisterComponentType<TrailRenderer>();
    RegisterComponentType<JointComponent>();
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
    return true;
}

[[maybe_unused]] const bool cEngineComponentsRegistered = RegisterEngineComponents();

} // namespace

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
#include "runtime/ButtonBehaviour.h"

namespace
{

// The engine classes this library registers as well. At start-up the engine
// has registered them already and nothing changes; a reload that counts every
// class as changed gives them prototypes made by the new copy.
bool RegisterEngineClasses()
{
    RegisterComponentType<TrailRenderer>();
    RegisterComponentType<MeshComponent>();
    RegisterComponentType<GraphicsComponent>();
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

[[maybe_unused]] const bool cEngineClassesRegistered = RegisterEngineClasses();

} // namespace

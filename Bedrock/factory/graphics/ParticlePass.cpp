/*
 * Keeps a particle system for each emitter whose object has a Transform, then advances and draws
 * all systems into the HDR target. Emitter and system belong together when the system id carried
 * by the emitter exists and was made for the same object. Missing systems are made first, those
 * that no emitter names are then dropped, and the rest are advanced.
 */
#include "factory/graphics/Graphics.h"

#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"

#include <unordered_map>
#include <unordered_set>

void graphics::RenderParticles(const std::vector<ParticleEmitterComponent*>& emitters, float dt)
{
    // System id to the object it was made for.
    std::unordered_map<int, int> systemObjects;
    for (const std::unique_ptr<ParticleSystem>& system : particleSystems)
    {
        systemObjects[system->id] = system->objectId;
    }
    for (ParticleEmitterComponent* const emitter : emitters)
    {
        GameObject* const object = emitter->owner;
        Transform* const transform = object != nullptr ? object->GetComponent<Transform>() : nullptr;
        if (transform == nullptr)
        {
            continue;
        }
        // A copied emitter carries the id of its source's system: it needs
        // its own, or it never shows anything.
        const std::unordered_map<int, int>::const_iterator own = systemObjects.find(emitter->systemId);
        // If object 7 owns system 3 and is copied as object 9, the copy arrives with id 3 and
        // systemCreated set. The table says 3 belongs to 7, so object 9 gets a new system.
        if (emitter->systemCreated && own != systemObjects.end() && own->second == object->id)
        {
            continue;
        }
        ++nextParticleSystemId;
        particleSystems.push_back(std::make_unique<ParticleSystem>(nextParticleSystemId));
        emitter->systemId = nextParticleSystemId;
        particleSystems.back()->Setup(transform, emitter, object->id);
        systemObjects[nextParticleSystemId] = object->id;
        emitter->systemCreated = true;
    }

    std::unordered_set<int> named;
    for (const ParticleEmitterComponent* const emitter : emitters)
    {
        named.insert(emitter->systemId);
    }
    // Walks backwards, so an erase moves only entries already checked. The test comes before the
    // decrement, which keeps the unsigned index from wrapping at 0. Erasing also frees the
    // system's GL objects.
    for (size_t i = particleSystems.size(); i-- > 0;)
    {
        if (named.count(particleSystems[i]->id) == 0)
        {
            particleSystems.erase(particleSystems.begin() + static_cast<long>(i));
        }
    }

    // The product as glm and GLSL write it: view applied first.
    const MathLib::ZMatrix4 viewProjection = projection * view;
    for (const std::unique_ptr<ParticleSystem>& system : particleSystems)
    {
        system->Advance(dt, viewProjection, camera.Position, hdrFBO);
    }
}

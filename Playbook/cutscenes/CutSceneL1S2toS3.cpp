/*
 * Registers the cutscene component and offers two free functions that make the objects Zap1 to
 * Zap5 show by setting the w of their colour to 1. Both functions share one helper and differ only
 * in where a missing object or component is reported.
 */
#include "cutscenes/CutSceneL1S2toS3.h"

#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "factory/graphics/components/SpriteComponent.h"
#include "infrastructure/Missing.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"

#include <string>

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<CutSceneL1S2toS3>(), true);

const int cParticleZaps = 3;
const int cZaps = 5;

// A null reports sends messages to ReportMissing; otherwise they go through the caller's
// MissingReports.
void ShowZaps(MissingReports* const reports, const char* const behaviour)
{
    for (int i = 1; i <= cZaps; ++i)
    {
        const std::string name = "Zap" + std::to_string(i);
        GameObject* const zap = GetFactory()->FindGameObject(name);
        MathLib::ZVector4* colour = nullptr;
        // Zap1 to Zap3 keep their colour in a particle emitter, Zap4 and Zap5 in a sprite, so the
        // index decides which component to ask for.
        if (i <= cParticleZaps)
        {
            ParticleEmitterComponent* const emitter = ComponentOf<ParticleEmitterComponent>(zap);
            colour = emitter != nullptr ? &emitter->color : nullptr;
        }
        else
        {
            SpriteComponent* const sprite = ComponentOf<SpriteComponent>(zap);
            colour = sprite != nullptr ? &sprite->color : nullptr;
        }
        if (colour != nullptr)
        {
            // Only w changes, so the zap keeps its other colour values.
            colour->w = 1.0f;
            continue;
        }
        // Reached only when no colour was found; the loop then goes on, so one absent zap does not
        // stop the others.
        const std::string what = "object \"" + name + "\" with its " +
                                 (i <= cParticleZaps ? "ParticleEmitterComponent" : "SpriteComponent") +
                                 ": that zap is skipped";
        if (reports != nullptr)
        {
            reports->Report(behaviour, what);
        }
        else
        {
            ReportMissing(behaviour, what);
        }
    }
}

} // namespace

Component* CutSceneL1S2toS3::GetClass()
{
    return new CutSceneL1S2toS3();
}

Component* CutSceneL1S2toS3::Clone()
{
    return new CutSceneL1S2toS3(*this);
}

CutSceneL1S2toS3::~CutSceneL1S2toS3() = default;

void StartZapEffects()
{
    ShowZaps(nullptr, "StartZapEffects");
}

void StartZapEffects(MissingReports& reports, const char* const behaviour)
{
    ShowZaps(&reports, behaviour);
}

#pragma once

#include "infrastructure/Missing.h"
#include "runtime/Monobehaviour.h"

class ParticleEmitterComponent;

// A fireball of three child emitters, "Fire", "Smoke" and "Flame": after
// "TimeToExplode" seconds Fire and Flame swell by "Speed" a frame until Fire
// reaches "Scale"; after "TimeToExplode" more they collapse by "PartScale" a
// frame, speeding up, while the smoke grows; the object goes 10 s after the
// swelling. Without all three emitters it never swells.
class ExplosionBehaviour : public Monobehaviour
{
public:
    ExplosionBehaviour();
    ExplosionBehaviour(const ExplosionBehaviour& other);

    Component*     GetClass() override;
    Component*     Clone() override;
                   ~ExplosionBehaviour() override;

    void           Start() override;
    void           Update() override;

    float          Speed = 0.3f;
    float          Scale = 5.0f;
    float          PartScale = 1.0f;
    bool           exploded = false;
    // Since Start, and again since the swelling ended.
    float          timer = 0.0f;
    float          TimeToExplode = 2.0f;

private:
    void           Reflect();
    ParticleEmitterComponent* Emitter(const char* child);
    void           Collapse(ParticleEmitterComponent& fire, ParticleEmitterComponent& smoke,
                            ParticleEmitterComponent& flame) const;

    MissingReports missing;
};

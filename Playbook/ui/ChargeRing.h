#pragma once

#include "infrastructure/Missing.h"
#include "infrastructure/ZEnum.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <string>

// Rings gathering on a point before a big attack: count rings, randomly
// tilted and each a little more opaque than the last, one after another at
// shortening intervals, each shrinking to nothing. Idle until a boss starts
// Charge.
class ChargeRing : public Monobehaviour
{
public:
    ChargeRing();
    ChargeRing(const ChargeRing& other);

    Component*     GetClass() override;
    Component*     Clone() override;
                   ~ChargeRing() override;

    void           Update() override;

    // The first wait is duration / count; each later one shrinks by
    // duration times the frame step, within [0.1, 10] s.
    ZEnum<void>    Charge(int count, float duration, float shrinkSpeed, MathLib::ZVector3 position);
    // Ends, without writing, as soon as the ring is gone.
    ZEnum<void>    ShrinkRing(float shrinkSpeed, GameObjectHolder ring);

    // The running charge's; all 0 when idle.
    float          chargeDuration = 0.0f;
    float          ringCount = 0.0f;
    float          ringInterval = 0.0f;
    std::string    prefabName = "RingCharge";

private:
    void           Reflect();
    void           PlaceRing(GameObject& ring, float alpha, const MathLib::ZVector3& position, int tiltX, int tiltZ);

    MissingReports missing;
};

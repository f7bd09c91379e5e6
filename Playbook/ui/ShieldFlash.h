#pragma once

#include "runtime/Monobehaviour.h"

class MaterialComponent;

// The flash of a shield shell when the shield takes a hit: both halves (the
// first and the last child of the object, one child serving as both) turn
// more opaque at once and step back to their resting alpha a frame at a
// time. A shield without children, or whose halves lack a material, never
// flashes.
class ShieldFlash : public Monobehaviour
{
public:
    ShieldFlash();
    // The copy's variables are its own; it uses the same materials.
    ShieldFlash(const ShieldFlash& other);

    Component*         GetClass() override;
    Component*         Clone() override;
                       ~ShieldFlash() override;

    void               Start() override;
    void               Update() override;

    // The halves' alpha raised by amount, within the bounds; the alpha they
    // hold now becomes the resting one.
    void               Flash(float amount);

    float              currentTransparency = 1.0f;
    float              restTransparency = 0.5f;
    float              minTransparency = 0.3f;
    float              maxTransparency = 1.0f;
    // Alpha a frame on the way back to rest.
    float              decayRate = 0.1f;
    MaterialComponent* firstMaterial = nullptr;
    MaterialComponent* lastMaterial = nullptr;
    // Set for good once the halves are found missing.
    bool               disabled = false;

private:
    void               Reflect();
    bool               FindMaterials();
    void               AcquireHalves();
    void               WriteAlpha();
};

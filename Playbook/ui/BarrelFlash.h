#pragma once

#include "infrastructure/Missing.h"
#include "runtime/Monobehaviour.h"

class LightComponent;

// A barrel's muzzle light: the barrel lights it on each shot, and this
// switches it dark again every "lifetime" seconds, however long ago the
// shot was.
class BarrelFlash : public Monobehaviour
{
public:
    BarrelFlash();
    // The copy's variables are its own; it uses the same light.
    BarrelFlash(const BarrelFlash& other);

    Component*      GetClass() override;
    Component*      Clone() override;
                    ~BarrelFlash() override;

    void            Start() override;
    void            Update() override;

    float           timer = 0.0f;
    float           lifetime = 0.0f;
    LightComponent* light = nullptr;

private:
    void            Reflect();

    MissingReports  missing;
};

#pragma once

#include "infrastructure/Missing.h"
#include "infrastructure/ZEnum.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

class AnimationComponent;
class CamTransit;
class FlatController;
class Transform;

// The gun of the arc and top-down sections: while fire is held (left mouse
// button, or "a" on a pad) a pair of micro-missiles leaves the ship every
// "fireCD" seconds, "bob_1" in the arc mode and "bob_2" top-down, in a
// narrow cone around the ship's heading; one volley in five is heavy.
class Shoot : public Monobehaviour
{
public:
    Shoot();
    // The copy's variables are its own; it borrows the same partners.
    Shoot(const Shoot& other);

    Component*          GetClass() override;
    Component*          Clone() override;
                        ~Shoot() override;

    void                Start() override;
    void                Update() override;
    ZEnum<void>         FireLoop();
    void                FireVolley();

    float               speed = 0.0f;
    float               fireCD = 0.0f;
    float               offset = 0.0f;
    float               damage = 0.0f;
    float               timer = 0.0f;
    bool                fireValue = true;
    bool                triggerHeld = false;
    GameObjectHolder    playerHandle;
    Transform*          playerTransform = nullptr;
    FlatController*     flatController = nullptr;
    GameObjectHolder    cameraHandle;
    CamTransit*         camTransit = nullptr;
    float               spreadAngle = 2.0f;
    int                 padPort = 0;
    AnimationComponent* topAnimation = nullptr;

private:
    void                Reflect();
    // The partners' components again through their handles: one that went
    // leaves null, never a stale pointer.
    void                RefreshPartners();
    void                ReplayTopAnimation();
    void                LaunchMissile(const std::string& prefab, float side, bool heavy);

    GameObjectHolder    topHandle;
    MissingReports      missing;
};

#pragma once

#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <string>

// The ship's scrape and crash sounds: a contact with tagged scenery plays
// that surface's sound, louder with more thrust, at most every half second.
class FighterFeedback : public Monobehaviour
{
public:
    FighterFeedback() = default;
    FighterFeedback(const FighterFeedback& other) = default;

    Component*  GetClass() override;
    Component*  Clone() override;
                ~FighterFeedback() override;

    void        Start() override;
    void        Update() override;
    void        OnCollisionEnter(Collision collision) override;

    float       soundCooldown = 0.0f;
    bool        contactPending = false;
    std::string tagA;
    std::string tagB;
    GameObject* mainCamera = nullptr;

private:
    float       ThrustFactor() const;

    // The camera as found at Start, read through its handle: it may go first.
    GameObjectHolder cameraObject;
};

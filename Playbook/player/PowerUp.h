#pragma once

#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

class PlayerUI;

// A pick-up: touched by the ship tagged "Player" it adds a beam charge to
// the HUD (while the charges are not full), plays its sounds, leaves a
// collect effect and goes.
class PowerUp : public Monobehaviour
{
public:
    PowerUp() = default;
    PowerUp(const PowerUp& other) = default;

    Component* GetClass() override;
    Component* Clone() override;
               ~PowerUp() override;

    void       Start() override;
    void       OnCollisionEnter(Collision collision) override;

    PlayerUI*  playerUI = nullptr;
    // Set by the first touch: the object lives to the end of the frame, and
    // later contacts must add nothing.
    bool       collected = false;

private:
    void       AddCharge(PlayerUI& ui);

    // The HUD as found at Start, read through its handle: it may go first.
    GameObjectHolder uiObject;
};

#pragma once

#include "infrastructure/Missing.h"
#include "math/Vector3.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

class MaterialComponent;
class Transform;

// The shield a minion carries between itself and the player: it eases to
// "offset" in front of the first "Enemy" on the player's side and takes the
// player's "bob" shots until "health" runs out. Its minion breaks it at
// death; a broken shield no longer stops them but still follows.
class BulwarkShield : public Monobehaviour
{
public:
    BulwarkShield();
    BulwarkShield(const BulwarkShield& other);

    Component*         GetClass() override;
    Component*         Clone() override;
                       ~BulwarkShield() override;

    void               Start() override;
    // Eased by "speed" per frame, not by the frame time.
    void               Update() override;
    // Each "bob" of the contact is destroyed and costs one "health".
    void               OnCollisionEnter(Collision collision) override;

    // Puts the shield into its broken state.
    void               Break();
    // Whole again: taking shots, nearly opaque, ten hits left.
    void               Rearm();

    float              offset = 2.0f;
    float              speed = 0.1f;
    int                health = 10;
    // Looked up again by Break: the material may be removed meanwhile.
    MaterialComponent* material = nullptr;
    bool               disabled = false;
    // By handle: a dying minion may destroy the enemy the shield follows.
    GameObjectHolder   enemy;
    GameObjectHolder   player;
    MathLib::ZVector3  facing;
    MathLib::ZVector3  direction;
    MathLib::ZVector3  anchor;

private:
    void               Reflect();
    Transform*         PartnerTransform(const GameObjectHolder& partner, const char* tag);

    MissingReports     missing;
};

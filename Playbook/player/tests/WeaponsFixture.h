#pragma once

#include "tests/GameplayTest.h"

#include "math/Vector3.h"

#include <string>
#include <vector>

class PlayerUI;
class Rigidbody;
class Transform;
class WeaponsController;

// The player's ship "Ship" (tag "Player") under its rig "Rig", with its
// weapons and its two gun bodies "LeftBarrel"/"RightBarrel" at (±1, 0, 0) on
// it, made from the gun-body prefabs; the HUD "UI" with its weapon icons;
// the prefabs of the projectiles and effects. The step is 1/64 s.
class WeaponsTest : public GameplayTest
{
protected:
    struct Parts
    {
        bool rig = true;
        bool barrels = true;
        bool hud = true;
        bool gunBodyPrefabs = true;
        // False: the projectile prefabs lack their behaviours.
        bool projectileBehaviours = true;
    };

    static constexpr float cStep = 1.0f / 64.0f;

    void               Build(const Parts& parts);
    void               Build() { Build(Parts()); }
    // A ship of 100 hull that any hit damages.
    GameObject*        Enemy(const MathLib::ZVector3& position, const std::string& name = "Enemy");
    float              Hull(GameObject* ship) const;
    // The live objects of that name.
    std::vector<GameObject*> Named(const std::string& name) const;
    // Lines of the captured output that contain text.
    int                LinesWith(const std::string& text) const;
    static Transform&  TransformOf(GameObject* object);
    static Rigidbody&  BodyOf(GameObject* object);
    // The world position the frame last computed.
    static MathLib::ZVector3 WorldOf(GameObject* object);
    void               HoldFire();

    GameObject*        rig = nullptr;
    GameObject*        ship = nullptr;
    GameObject*        left = nullptr;
    GameObject*        right = nullptr;
    WeaponsController* weapons = nullptr;
    PlayerUI*          ui = nullptr;
};

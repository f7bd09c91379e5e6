#pragma once

#include "ai/LeafNode.h"

#include <string>

class CommonShipSys;
class GameObject;
class Rigidbody;
class Transform;

// A fighter's death, once its CommonShipSys hull is at 0 or below: on the
// first dead tick a "BoomObj" at the ship and its debris (the children of
// its child "EnemyFighter") thrown off its velocity in random directions;
// destroyDelay seconds of dead ticks later the ship goes. Always succeeds; a
// ship without CommonShipSys lives.
class L_CheckDeath : public LeafNode
{
public:
    explicit L_CheckDeath(BehaviourTree* owner);

    NodeStatus Update() override;

    float      destroyDelay = 3.0f;
    // The largest tilt of a part's direction off the ship's velocity.
    int        scatterAngle = 20;
    int        scatterSpeed = 5;
    int        scatterSpeedJitter = 1;
    bool       scattered = false;
    float      deathTimer = 0.0f;

private:
    void       Scatter(GameObject* ship, const Transform& transform);
    void       ThrowDebris(GameObject* ship, const Transform& transform);

    ComponentSlot<CommonShipSys> health;
};

// A missile or drone blows up: explosionPrefab at the ship, a sound, and the
// ship goes. No damage is dealt here.
class L_Explode : public LeafNode
{
public:
    explicit L_Explode(BehaviourTree* owner);

    NodeStatus  Update() override;

    std::string explosionPrefab = "AI_Explosion";
};

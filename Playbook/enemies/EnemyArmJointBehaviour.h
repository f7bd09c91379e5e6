#pragma once

#include "infrastructure/Missing.h"
#include "infrastructure/ZEnum.h"
#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <string>

class Collision;
class GameObject;

// A collider under a claw arm's joint (the arm two levels up). The player's
// ship touching it is hurt on every contact step; at most every 5 s it also
// hears the hit, sees the shield flash and ends the arm's lunge. The
// player's shots ("bob") touching it cost the boss's main body 2 a step.
class EnemyArmJointBehaviour : public Monobehaviour
{
public:
    EnemyArmJointBehaviour();
    EnemyArmJointBehaviour(const EnemyArmJointBehaviour& other);

    Component*       GetClass() override;
    Component*       Clone() override;
                     ~EnemyArmJointBehaviour() override;

    void             Start() override;
    void             OnCollisionEnter(Collision collision) override;

    // Clears the hit cooldown 5 s on.
    ZEnum<void>      ResetHitCooldown();

    std::string      mainBodyTagName = "Boss";
    float            damage = 20.0f;
    std::string      mgrTag = "Mgr";

    GameObjectHolder arm;
    GameObjectHolder mainBody;
    GameObjectHolder mgr;
    bool             hitCooldown = false;

private:
    void             Reflect();
    void             HurtPlayer(GameObject* player, bool playerSecond);

    MissingReports   missing;
};

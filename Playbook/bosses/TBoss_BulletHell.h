#pragma once

#include "runtime/GameObjectHolder.h"
#include "runtime/Monobehaviour.h"

#include <vector>

// The eye boss's controller on the object tagged "BossController": so far
// only what the player's death reads and rewinds (the attack, the phase, the
// place in the phase's pattern, the boss's health and its full hull). The
// attack cycle comes later; EndAttack only notes which attack it ended.
class TBoss_BulletHell : public Monobehaviour
{
public:
    TBoss_BulletHell();
    // The copy's variables are its own; it refers to the same boss.
    TBoss_BulletHell(const TBoss_BulletHell& other);

    Component*       GetClass() override;
    Component*       Clone() override;
                     ~TBoss_BulletHell() override;

    // The boss is the object tagged "Boss"; its full hull is read here.
    void             Start() override;

    void             EndAttack(int attack);

    int              currentAttack = 0;
    // 0 claws, 1 lasers, 2 minion waves.
    int              bossPhase = 0;
    int              patternIndex = -1;
    // Carries the boss's CommonShipSys.
    GameObjectHolder boss;
    float            maxHP = 100.0f;
    // Every attack EndAttack was called with, in order.
    std::vector<int> endedAttacks;

private:
    void             Reflect();
};

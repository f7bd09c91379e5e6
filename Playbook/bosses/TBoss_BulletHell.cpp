/*
 * Looks the boss up once in Start and keeps its full hull in maxHP, which stays at 100 when the
 * boss or its CommonShipSys is not found.
 */
#include "bosses/TBoss_BulletHell.h"

#include "player/CommonShipSys.h"
#include "reflection/ClassRegistry.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<TBoss_BulletHell>(), true);

} // namespace

TBoss_BulletHell::TBoss_BulletHell()
{
    Reflect();
}

TBoss_BulletHell::TBoss_BulletHell(const TBoss_BulletHell& other)
    : Monobehaviour(other)
    , currentAttack(other.currentAttack)
    , bossPhase(other.bossPhase)
    , patternIndex(other.patternIndex)
    , boss(other.boss)
    , maxHP(other.maxHP)
    , endedAttacks(other.endedAttacks)
{
    // AddVariable takes the address of a member, so the copy has to bind its own bossPhase.
    Reflect();
}

void TBoss_BulletHell::Reflect()
{
    AddVariable("bossPhase", &bossPhase);
}

Component* TBoss_BulletHell::GetClass()
{
    return new TBoss_BulletHell();
}

Component* TBoss_BulletHell::Clone()
{
    return new TBoss_BulletHell(*this);
}

TBoss_BulletHell::~TBoss_BulletHell() = default;

void TBoss_BulletHell::Start()
{
    boss = GetFactory()->FindGameObjectHandleWithTag("Boss");
    if (boss == nullptr)
    {
        return;
    }
    CommonShipSys* const ship = (*boss)->GetComponent<CommonShipSys>();
    if (ship != nullptr)
    {
        // Read this one time: a later change of the ship's maxHullHealth does not reach maxHP.
        maxHP = ship->maxHullHealth;
    }
}

void TBoss_BulletHell::EndAttack(const int attack)
{
    endedAttacks.push_back(attack);
}

/*
 * Watches the ship's hull and runs its death from the explosion to the respawn. While the hull is
 * at or below zero, Update calls BeginDeath once and HoldDead every frame, and deathTimer counts
 * up to respawnDelay; Respawn then clears the effects and either destroys the owner or restores
 * the ship. The flag dying ties this together: it keeps BeginDeath from repeating and lets Respawn
 * run, so BeginDeath has to come before HoldDead, which sets it. Effects and UI are held by
 * handle, since they may vanish meanwhile.
 */
#include "player/Player_DeathCheck.h"

#include "bosses/TBoss_BulletHell.h"
#include "factory/graphics/Graphics.h"
#include "platform/InputManager.h"
#include "platform/SoundManager.h"
#include "player/CommonShipSys.h"
#include "player/FlatController.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/PauseMenuSystem.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"
#include "ui/PlayerUI.h"

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<Player_DeathCheck>(), true);

const char* const cName = "Player_DeathCheck";
const float cDebugDamage = 10.0f;
const float cShrunkScale = 0.0001f;
// The last heart holds the death screen back one second more.
const float cGameOverExtra = -1.0f;

// The boss hull at respawn by phase: the start of the phase.
float PhaseHullFraction(const int phase, bool& known)
{
    const float fractions[] = { 1.0f, 2.0f / 3.0f, 1.0f / 3.0f };
    // A phase outside 0 to 2 clears known, and RewindBoss then leaves the boss hull alone. With
    // maxHP 900, phase 1 gives 600 and phase 2 gives 300.
    known = phase >= 0 && phase < 3;
    return known ? fractions[phase] : 1.0f;
}

} // namespace

Player_DeathCheck::Player_DeathCheck()
{
    Reflect();
}

// The members are listed by hand and Clone relies on this list: a field added to the class but not
// here would start at its default in every clone.
Player_DeathCheck::Player_DeathCheck(const Player_DeathCheck& other)
    : Monobehaviour(other)
    , destroyOnRespawn(other.destroyOnRespawn)
    , respawnDelay(other.respawnDelay)
    , resetBossState(other.resetBossState)
    , destroyExplosion(other.destroyExplosion)
    , respawnScreenPos(other.respawnScreenPos)
    , explosionPrefabName(other.explosionPrefabName)
    , gunExpAnimName(other.gunExpAnimName)
    , maxEnergyCells(other.maxEnergyCells)
    , energyCells(other.energyCells)
    , savedScale(other.savedScale)
    , dying(other.dying)
    , deathTimer(other.deathTimer)
    , explosionObject(other.explosionObject)
    , gunExpObject(other.gunExpObject)
    , uiObject(other.uiObject)
{
    // The addresses handed over must be those of this copy's own members, so it registers them
    // itself.
    Reflect();
}

void Player_DeathCheck::Reflect()
{
    // Only settings are registered; running state such as deathTimer, dying and energyCells is
    // not.
    AddVariable("destroyOnRespawn", &destroyOnRespawn);
    AddVariable("respawnDelay", &respawnDelay);
    AddVariable("resetBossState", &resetBossState);
    AddVariable("destroyExplosion", &destroyExplosion);
    AddVariable("respawnScreenPos", &respawnScreenPos);
    AddVariable("explosionPrefabName", &explosionPrefabName);
    AddVariable("gunExpAnimName", &gunExpAnimName);
    AddVariable("maxEnergyCells", &maxEnergyCells);
}

Component* Player_DeathCheck::GetClass()
{
    return new Player_DeathCheck();
}

Component* Player_DeathCheck::Clone()
{
    return new Player_DeathCheck(*this);
}

Player_DeathCheck::~Player_DeathCheck() = default;

void Player_DeathCheck::Start()
{
    energyCells = maxEnergyCells;
    deathTimer = 0.0f;
    Transform* const transform = owner->GetComponent<Transform>();
    if (transform != nullptr)
    {
        // HoldDead overwrites the scale during a death, so the original has to be kept for
        // PutShipBack.
        savedScale = transform->m_scale;
    }
    uiObject = GetFactory()->FindGameObjectHandle("UI");
    if (uiObject == nullptr)
    {
        missing.Report(cName, "object \"UI\": no hearts are taken");
    }
}

void Player_DeathCheck::Update()
{
    CommonShipSys* const ship = owner->GetComponent<CommonShipSys>();
    if (ship == nullptr)
    {
        missing.Report(cName, "CommonShipSys on \"" + owner->name + "\"");
        return;
    }
    if (InputManager::GetInstance().GetKeyDown("1"))
    {
        // Comes before the hull check, so a press that empties the hull starts the death in the
        // same frame.
        ship->currHullHealth -= cDebugDamage;
    }
    const float dt = ZTime::GetInstance().deltaTime;
    if (ship->currHullHealth <= 0.0f)
    {
        if (!dying)
        {
            BeginDeath();
        }
        HoldDead(*ship);
        deathTimer += dt;
    }
    else if (dying)
    {
        // The hull has been refilled from elsewhere during the death. The timer still runs, so the
        // frozen, shrunken ship reaches its respawn instead of staying that way.
        deathTimer += dt;
    }
    // Only a death is respawned: with no delay a live ship would be put back
    // on its respawn point, whole, every frame.
    if (dying && deathTimer >= respawnDelay)
    {
        Respawn(*ship);
    }
}

GameObject* Player_DeathCheck::SpawnEffect(const std::string& prefabName, GameObjectHolder& holder,
                                           const ZVector3& position)
{
    // The handle goes into the caller's member so that Respawn can find the effect later. It stays
    // null when the prefab is missing, which Respawn allows for.
    holder = GetFactory()->InstantiatePrefabHandle(prefabName);
    if (holder == nullptr)
    {
        missing.Report(cName, "prefab \"" + prefabName + "\"");
        return nullptr;
    }
    Transform* const transform = (*holder)->GetComponent<Transform>();
    if (transform != nullptr)
    {
        transform->m_position = position;
    }
    return *holder;
}

// The effects, the energy cell and the heart belong to the death, not to its
// frames: an effect that is gone before the respawn is not made again.
void Player_DeathCheck::BeginDeath()
{
    Transform* const transform = owner->GetComponent<Transform>();
    const ZVector3 position = transform != nullptr ? transform->m_position : ZVector3();
    const ZVector3 worldPosition = transform != nullptr ? transform->m_world_pos : ZVector3();
    // The two names also act as switches: without an explosion name no energy cell is spent, and
    // without a gunExpAnimName no heart is taken. The cost applies even if the prefab cannot be
    // found.
    if (!explosionPrefabName.empty())
    {
        SpawnEffect(explosionPrefabName, explosionObject, position);
        --energyCells;
    }
    if (!gunExpAnimName.empty())
    {
        SpawnEffect(gunExpAnimName, gunExpObject, worldPosition);
        TakeHeart();
    }
}

void Player_DeathCheck::TakeHeart()
{
    // A death in the credits scene costs no heart and so cannot bring up the last-heart delay.
    if (uiObject == nullptr || GetFactory()->GetCurrentSceneName() == "LevelCredits")
    {
        return;
    }
    PlayerUI* const ui = (*uiObject)->GetComponent<PlayerUI>();
    if (ui == nullptr)
    {
        missing.Report(cName, "PlayerUI on \"UI\": no hearts are taken");
        return;
    }
    // Keeps the count from going below zero when a ship dies with no hearts left.
    if (ui->hearts > 0)
    {
        --ui->hearts;
    }
    ui->UpdateHearts();
    if (ui->hearts <= 0)
    {
        SoundManager::GetInstance().PlayAudio("Quibb_NEW_35", false, 0.0f);
        // BeginDeath runs before Update adds the frame time, so the count starts at -1: with a
        // respawnDelay of 2 the wait becomes 3 seconds.
        deathTimer = cGameOverExtra;
    }
}

void Player_DeathCheck::HoldDead(CommonShipSys& ship)
{
    if (ship.invulVfxObject != nullptr)
    {
        (*ship.invulVfxObject)->Destroy();
        // Clearing the handle along with the object keeps the following dead frames from
        // destroying it again.
        ship.invulVfxObject = GameObjectHolder();
    }
    FlatController* const controller = owner->GetComponent<FlatController>();
    if (controller != nullptr)
    {
        // Repeated on every dead frame, like the scale below, so a change made elsewhere meanwhile
        // does not bring the ship back early.
        controller->frozen = true;
    }
    Transform* const transform = owner->GetComponent<Transform>();
    if (transform != nullptr)
    {
        // The ship is shrunk, not destroyed, because this component sits on it and must go on
        // counting towards the respawn.
        transform->m_scale = ZVector3(cShrunkScale, cShrunkScale, cShrunkScale);
    }
    dying = true;
}

void Player_DeathCheck::Respawn(CommonShipSys& ship)
{
    // Pausing does not cut this call short: the rest of the respawn still runs behind the death
    // screen.
    ShowDeathScreen();
    // The hull must be refilled before the next Update: with dying cleared, a hull still at zero
    // would start a second death and cost another heart. PutShipBack does this in the same call.
    dying = false;
    deathTimer = 0.0f;
    if (resetBossState)
    {
        RewindBoss();
    }
    // A self-destroying explosion is already gone: only a live one is
    // destroyed.
    if (explosionObject != nullptr && destroyExplosion)
    {
        (*explosionObject)->Destroy();
    }
    // With destroyExplosion off the explosion is only let go of and lives on by itself.
    explosionObject = GameObjectHolder();
    if (gunExpObject != nullptr)
    {
        (*gunExpObject)->Destroy();
    }
    gunExpObject = GameObjectHolder();
    if (destroyOnRespawn)
    {
        owner->Destroy();
        // An owner that is being destroyed is not put back, so its hull, scale and position stay
        // as they were at death.
        return;
    }
    PutShipBack(ship);
}

void Player_DeathCheck::ShowDeathScreen()
{
    if (uiObject == nullptr)
    {
        return;
    }
    PlayerUI* const ui = (*uiObject)->GetComponent<PlayerUI>();
    // The screen is for the last heart only; with hearts left the respawn goes on without a pause.
    if (ui == nullptr || ui->hearts > 0)
    {
        return;
    }
    const GameObjectHolder screen = GetFactory()->InstantiatePrefabHandle("DeathScreen");
    PauseMenuSystem& pause = PauseMenuSystem::GetInstance();
    pause.PauseGame();
    SoundManager::GetInstance().PlayAudio("Lose_Lower", true, 0.0f);
    if (screen != nullptr)
    {
        pause.AddToPauseMenu(*screen);
    }
    else
    {
        missing.Report(cName, "prefab \"DeathScreen\"");
    }
}

void Player_DeathCheck::RewindBoss()
{
    GameObject* const controllerObject = GetFactory()->FindGameObjectWithTag("BossController");
    // Not reported: a scene without a boss controller simply has nothing to rewind.
    if (controllerObject == nullptr)
    {
        return;
    }
    TBoss_BulletHell* const controller = controllerObject->GetComponent<TBoss_BulletHell>();
    if (controller == nullptr)
    {
        return;
    }
    controller->patternIndex = -1;
    CommonShipSys* const bossShip = ComponentOf<CommonShipSys>(controller->boss);
    bool known = false;
    const float fraction = PhaseHullFraction(controller->bossPhase, known);
    if (bossShip != nullptr && known)
    {
        bossShip->currHullHealth = controller->maxHP * fraction;
    }
    // The running attack is ended even when the boss has no CommonShipSys or the phase is unknown.
    controller->EndAttack(controller->currentAttack);
}

void Player_DeathCheck::PutShipBack(CommonShipSys& ship)
{
    Transform* const transform = owner->GetComponent<Transform>();
    FlatController* const controller = owner->GetComponent<FlatController>();
    if (controller != nullptr)
    {
        controller->frozen = false;
        if (transform != nullptr)
        {
            // The screen point needs the controller's depth to become a world position, so a ship
            // without a FlatController comes back where it died.
            transform->m_position =
                graphics::GetInstance().Screen2World(respawnScreenPos, controller->depth, false).GetVec3();
        }
    }
    ship.currHullHealth = ship.maxHullHealth;
    // Restarts the full invincibility time, so the ship is not left with whatever remained from
    // before its death.
    ship.invinTimer = ship.invinTime;
    if (transform != nullptr)
    {
        transform->m_scale = savedScale;
    }
}

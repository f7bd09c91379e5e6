/*
 * Runs a two-state firing loop until the watched hull is empty, then plays out the death once.
 * Each Update checks the hull first, then the camera and start delay, then turns the minion and
 * steps the state. WALL fires one volley and passes to TRANSIT_SINGLE_MOVE, which waits and passes
 * back. Die carries the side effects of defeat, and the dead flag shuts Update off afterwards.
 * Start must come first, as it finds the partners and creates the shield.
 */
#include "enemies/TopDownBackUpMinion.h"

#include "enemies/BH_MinionController.h"
#include "enemies/BulwarkShield.h"
#include "enemies/EnemyStates.h"
#include "platform/SoundManager.h"
#include "player/CommonShipSys.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"
#include "ui/LVL1S2BGM.h"

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<TopDownBackUpMinion>(), true);

const char* const cBehaviour = "TopDownBackUpMinion";
const ZVector3    cUp(0.0f, 1.0f, 0.0f);
// Where a dead minion waits out the stage.
const ZVector3    cFarAway(10000000.0f, 10000000.0f, 10000000.0f);
const float       cRefilledHull = 1000.0f;
const float       cVolleyVolume = 0.6f;
const float       cExplodeVolume = 0.6f;

} // namespace

TopDownBackUpMinion::TopDownBackUpMinion()
    : TopDownMinion(cBehaviour, "TDArcProjectiles")
{
    Reflect();
}

TopDownBackUpMinion::TopDownBackUpMinion(const TopDownBackUpMinion& other)
    : TopDownMinion(other)
    , HP_BAR(other.HP_BAR)
    , ENEMY_NAME(other.ENEMY_NAME)
    , projectilePrefab(other.projectilePrefab)
    , shieldPrefab(other.shieldPrefab)
    , state(other.state)
    , elapsed(other.elapsed)
    , stateTimer(other.stateTimer)
    , dead(other.dead)
    , enemyShip(other.enemyShip)
    , enemyStates(other.enemyStates)
    , shieldObject(other.shieldObject)
{
    // The registered addresses belong to one instance, so a copy has to register its own.
    Reflect();
}

void TopDownBackUpMinion::Reflect()
{
    ReflectMachineKeys();
    AddVariable("HP_BAR", &HP_BAR);
    AddVariable("ENEMY_NAME", &ENEMY_NAME);
}

Component* TopDownBackUpMinion::GetClass()
{
    return new TopDownBackUpMinion();
}

Component* TopDownBackUpMinion::Clone()
{
    return new TopDownBackUpMinion(*this);
}

TopDownBackUpMinion::~TopDownBackUpMinion() = default;

void TopDownBackUpMinion::Start()
{
    state = MinionState::WALL;
    elapsed = 0.0f;
    stateTimer = 0.0f;
    Interface::FactoryInterface* const factory = GetFactory();
    player = factory->FindGameObjectHandleWithTag("Player");
    camera = factory->FindGameObjectHandleWithTag("MainCamera");
    // A minion with a hull of its own dies of its own wounds; with several
    // minions in a stage, the first "Enemy" would be everyone's hull.
    enemyShip = owner->GetComponent<CommonShipSys>() != nullptr ? factory->GetGameObjectHandleByID(owner->id)
                                                                 : factory->FindGameObjectHandleWithTag("Enemy");
    enemyStates = factory->FindGameObjectHandleWithTag("EnemyStates");
    // Each minion makes its own shield; this replaces any handle copied from another instance.
    shieldObject = factory->InstantiatePrefabHandle(shieldPrefab);
    if (shieldObject == nullptr)
    {
        missing.Report(cBehaviour, "prefab \"" + shieldPrefab + "\"");
    }
}

Transform* TopDownBackUpMinion::OwnTransform()
{
    return owner->GetComponent<Transform>();
}

void TopDownBackUpMinion::Update()
{
    if (dead)
    {
        return;
    }
    CommonShipSys* const ship = ComponentOf<CommonShipSys>(enemyShip);
    // Only death needs the hull: without one the minion still aims and fires.
    if (ship == nullptr)
    {
        missing.Report(cBehaviour, "CommonShipSys on an object tagged \"Enemy\": it cannot die");
    }
    else if (ship->currHullHealth <= 0.0f)
    {
        Die(*ship);
        // This flag, not the hull, keeps Die from running again, since Die refills the hull.
        dead = true;
        return;
    }
    // elapsed also runs while the camera is in transit, so the start delay may be over when the
    // camera arrives. stateTimer does not, because the state machine below is not reached.
    elapsed += ZTime::GetInstance().deltaTime;
    if (CameraInTransit() || elapsed < m_start_delay)
    {
        return;
    }
    Transform* const target = PlayerTransform();
    Transform* const own = OwnTransform();
    if (target == nullptr || own == nullptr)
    {
        return;
    }
    own->LookAt(own->m_position - target->m_position, false, cUp);
    switch (state)
    {
    case MinionState::WALL:
        SpreadShot((target->m_position - own->m_position).Normalized());
        state = MinionState::TRANSIT_SINGLE_MOVE;
        stateTimer = 0.0f;
        break;
    case MinionState::TRANSIT_SINGLE_MOVE:
        // The frame that finds the timer past the delay only switches state; the volley follows on
        // the next frame.
        if (stateTimer <= m_transit_single_move_delay)
        {
            stateTimer += ZTime::GetInstance().deltaTime;
        }
        else
        {
            state = MinionState::WALL;
            stateTimer = 0.0f;
        }
        break;
    // The other states of the shared enum have no step here; in one of them the minion would only
    // keep turning.
    default:
        break;
    }
}

void TopDownBackUpMinion::SpreadShot(const ZVector3 direction)
{
    Transform* const target = PlayerTransform();
    Transform* const own = OwnTransform();
    // An amount of 0 or less skips the division and the loop, but the sound below still plays.
    if (target != nullptr && own != nullptr && m_spread_amount > 0)
    {
        // direction only sets how the fan lies: side is level and at right angles to it.
        const ZVector3 side = cUp.Cross(direction).Normalized();
        const ZVector3 from = target->m_position - side * m_spread;
        const ZVector3 span = (target->m_position + side * m_spread) - from;
        // Dividing by the amount leaves out the far end: with m_spread 2 and 4 shots, the aim
        // points lie at -2, -1, 0 and 1 along side from the player.
        const float step = 1.0f / static_cast<float>(m_spread_amount);
        float fraction = 0.0f;
        for (int i = 0; i < m_spread_amount; ++i)
        {
            const ZVector3 aim = from + span * fraction;
            fraction += step;
            // Normalised before scaling, so each shot gets the same speed although the aim points
            // differ in distance.
            PlaceShot(projectilePrefab, own->m_position, (aim - own->m_position).Normalized() * m_spread_speed);
        }
    }
    SoundManager::GetInstance().PlayAudio("Explosion_4", false, cVolleyVolume);
}

void TopDownBackUpMinion::BreakShield()
{
    BulwarkShield* const shield = ComponentOf<BulwarkShield>(shieldObject);
    if (shield != nullptr)
    {
        shield->Break();
    }
}

// Hidden far away rather than destroyed: the stage's scripts still find it.
void TopDownBackUpMinion::Die(CommonShipSys& ship)
{
    Interface::FactoryInterface* const factory = GetFactory();
    // Must come before the Destroy below, which takes the shield object away.
    BreakShield();
    Transform* const own = OwnTransform();
    // Saved before the minion is moved away, because the explosion and the power-up both need the
    // place it died.
    const ZVector3 deathSpot = own != nullptr ? own->m_position : ZVector3();
    Transform* const explosion = ComponentOf<Transform>(factory->InstantiatePrefabHandle(m_explosion_object));
    if (explosion != nullptr)
    {
        explosion->m_position = deathSpot;
    }
    SoundManager::GetInstance().PlayAudio("SFX_DVA_POST_EXPLODE", false, cExplodeVolume);
    LVL1S2BGM* const music = ComponentOf<LVL1S2BGM>(factory->FindGameObjectHandle("SoundObjectS2"));
    if (music != nullptr)
    {
        music->PlayFinalTrack();
    }
    if (own != nullptr)
    {
        own->m_position = cFarAway;
    }
    EnemyStates* const tracker = ComponentOf<EnemyStates>(enemyStates);
    if (tracker != nullptr)
    {
        tracker->EnemyDefeated(ENEMY_NAME);
    }
    else
    {
        missing.Report(cBehaviour, "EnemyStates on an object tagged \"EnemyStates\": its defeat is not counted");
    }
    // The hull may belong to another object tagged "Enemy"; whoever reads it after this sees 1000,
    // not an empty hull.
    ship.currHullHealth = cRefilledHull;
    if (shieldObject != nullptr)
    {
        (*shieldObject)->Destroy();
    }
    GameObject* const hpBar = factory->FindGameObject("BossHp");
    if (hpBar != nullptr)
    {
        hpBar->Destroy();
    }
    SpawnPowerUp(deathSpot);
}

void TopDownBackUpMinion::SpawnPowerUp(const ZVector3& position)
{
    BH_MinionController* const spawner =
        ComponentOf<BH_MinionController>(GetFactory()->FindGameObjectHandleWithTag("MinionSpawner"));
    // The defeat is already complete here, so a missing spawner costs only the power-up.
    if (spawner == nullptr)
    {
        missing.Report(cBehaviour, "BH_MinionController on an object tagged \"MinionSpawner\": no power-up");
        return;
    }
    spawner->TrySpawnPowerUp(position, false);
}

#include "enemies/TopDownBackUpTwo.h"

#include "enemies/BH_MinionController.h"
#include "enemies/BulwarkShield.h"
#include "enemies/EnemyStates.h"
#include "infrastructure/SeedSource.h"
#include "platform/SoundManager.h"
#include "player/CommonShipSys.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"

#include <random>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<TopDownBackUpTwo>(), true);

const char* const cBehaviour = "TopDownBackUpTwo";
const char* const cProjectilePrefab = "TDArcProjectiles";
const char* const cShieldPrefab = "bulwark_shield";
const ZVector3    cUp(0.0f, 1.0f, 0.0f);
// Where the broken shield and the boss bar wait out the stage.
const ZVector3    cFarAway(10000000.0f, 10000000.0f, 10000000.0f);
// The single-precision value nearest 1/45: a glide at speed 1 takes 45 frames.
const float       cGlideStep = 0.022222223f;
const float       cExplodeVolume = 0.6f;

void MoveFarAway(const GameObjectHolder& object)
{
    Transform* const transform = ComponentOf<Transform>(object);
    if (transform != nullptr)
    {
        transform->m_position = cFarAway;
    }
}

} // namespace

TopDownBackUpTwo::TopDownBackUpTwo()
    : BurstMinion(cBehaviour, cProjectilePrefab)
{
    Reflect();
}

TopDownBackUpTwo::TopDownBackUpTwo(const TopDownBackUpTwo& other)
    : BurstMinion(other)
    , movement_start_x(other.movement_start_x)
    , movement_start_y(other.movement_start_y)
    , movement_end_x(other.movement_end_x)
    , movement_end_y(other.movement_end_y)
    , m_explosion_object(other.m_explosion_object)
    , m_still_damage_percentage(other.m_still_damage_percentage)
    , m_still_shooting_interval(other.m_still_shooting_interval)
    , m_still_shooting_burst_amt(other.m_still_shooting_burst_amt)
    , m_still_wall_amt(other.m_still_wall_amt)
    , m_fast_mov_speed(other.m_fast_mov_speed)
    , m_sets_to_still(other.m_sets_to_still)
    , m_start_dist_to_player(other.m_start_dist_to_player)
    , m_transit_fast_move_delay(other.m_transit_fast_move_delay)
    , m_transit_burst_wall_delay(other.m_transit_burst_wall_delay)
    , m_single_mov_speed(other.m_single_mov_speed)
    , m_start_delay(other.m_start_delay)
    , m_wall_speed(other.m_wall_speed)
    , m_number_of_burst(other.m_number_of_burst)
    , m_number_of_walls(other.m_number_of_walls)
    , m_burst_interval(other.m_burst_interval)
    , m_wall_x_amount(other.m_wall_x_amount)
    , m_wall_y_amount(other.m_wall_y_amount)
    , m_wall_interval(other.m_wall_interval)
    , m_spread(other.m_spread)
    , m_spread_amount(other.m_spread_amount)
    , m_spread_speed(other.m_spread_speed)
    , m_transit_single_move_delay(other.m_transit_single_move_delay)
    , ENEMY_NAME(other.ENEMY_NAME)
    , state(other.state)
    , elapsed(other.elapsed)
    , pauseTimer(other.pauseTimer)
    , progress(other.progress)
    , glideStart(other.glideStart)
    , glideTarget(other.glideTarget)
    , dead(other.dead)
    , health(other.health)
    , enemyStates(other.enemyStates)
    , shield(other.shield)
{
    Reflect();
}

void TopDownBackUpTwo::Reflect()
{
    AddVariable("movement_start_x", &movement_start_x);
    AddVariable("movement_start_y", &movement_start_y);
    AddVariable("movement_end_x", &movement_end_x);
    AddVariable("movement_end_y", &movement_end_y);
    AddVariable("m_explosion_object", &m_explosion_object);
    AddVariable("m_still_damage_percentage", &m_still_damage_percentage);
    AddVariable("m_still_shooting_interval", &m_still_shooting_interval);
    AddVariable("m_still_shooting_burst_amt", &m_still_shooting_burst_amt);
    AddVariable("m_still_wall_amt", &m_still_wall_amt);
    AddVariable("m_fast_mov_speed", &m_fast_mov_speed);
    AddVariable("m_sets_to_still", &m_sets_to_still);
    AddVariable("m_start_dist_to_player", &m_start_dist_to_player);
    AddVariable("m_transit_fast_move_delay", &m_transit_fast_move_delay);
    AddVariable("m_transit_burst_wall_delay", &m_transit_burst_wall_delay);
    AddVariable("m_single_mov_speed", &m_single_mov_speed);
    AddVariable("m_start_delay", &m_start_delay);
    AddVariable("m_burst_proj_size", &m_burst_proj_size);
    AddVariable("m_wall_speed", &m_wall_speed);
    AddVariable("m_burst_speed1", &m_burst_speed1);
    AddVariable("m_burst_speed2", &m_burst_speed2);
    AddVariable("m_number_of_burst", &m_number_of_burst);
    AddVariable("m_number_of_walls", &m_number_of_walls);
    AddVariable("m_burst_amount", &m_burst_amount);
    AddVariable("m_burst_radius", &m_burst_radius);
    AddVariable("m_burst_interval", &m_burst_interval);
    AddVariable("m_wall_x_amount", &m_wall_x_amount);
    AddVariable("m_wall_y_amount", &m_wall_y_amount);
    AddVariable("m_wall_interval", &m_wall_interval);
    AddVariable("m_spread", &m_spread);
    AddVariable("m_spread_amount", &m_spread_amount);
    AddVariable("m_spread_speed", &m_spread_speed);
    AddVariable("m_transit_single_move_delay", &m_transit_single_move_delay);
    AddVariable("ENEMY_NAME", &ENEMY_NAME);
}

Component* TopDownBackUpTwo::GetClass()
{
    return new TopDownBackUpTwo();
}

Component* TopDownBackUpTwo::Clone()
{
    return new TopDownBackUpTwo(*this);
}

TopDownBackUpTwo::~TopDownBackUpTwo() = default;

void TopDownBackUpTwo::Start()
{
    state = MinionState::Burst;
    elapsed = 0.0f;
    pauseTimer = 0.0f;
    Interface::FactoryInterface* const factory = GetFactory();
    player = factory->FindGameObjectHandleWithTag("Player");
    camera = factory->FindGameObjectHandleWithTag("MainCamera");
    health = factory->FindGameObjectHandle(ENEMY_NAME);
    mgr = factory->FindGameObjectHandleWithTag("Mgr");
    enemyStates = factory->FindGameObjectHandleWithTag("EnemyStates");
    shield = factory->InstantiatePrefabHandle(cShieldPrefab);
    if (shield == nullptr)
    {
        missing.Report(cBehaviour, std::string("prefab \"") + cShieldPrefab + "\"");
    }
    progress = 0.0f;
    dead = false;
    radiusSquared = m_burst_radius * m_burst_radius;
}

void TopDownBackUpTwo::Update()
{
    if (dead)
    {
        return;
    }
    Transform* const own = owner->GetComponent<Transform>();
    const CommonShipSys* const hull = ComponentOf<CommonShipSys>(health);
    if (hull == nullptr)
    {
        missing.Report(cBehaviour, "CommonShipSys on an object named \"" + ENEMY_NAME + "\": it cannot die");
    }
    else if (hull->currHullHealth <= 0.0f)
    {
        Die(own);
        return;
    }
    elapsed += ZTime::GetInstance().deltaTime;
    if (CameraInTransit() || elapsed < m_start_delay)
    {
        return;
    }
    // The player is looked for before the minion turns to it.
    const Transform* const target = PlayerTransform();
    if (target == nullptr || own == nullptr)
    {
        return;
    }
    own->LookAt(own->m_position - target->m_position, false, cUp);
    Step(*own, *target);
}

void TopDownBackUpTwo::Step(Transform& own, const Transform& target)
{
    switch (state)
    {
    case MinionState::Burst:
        FireBurst((target.m_position - own.m_position).Normalized());
        pauseTimer = 0.0f;
        state = MinionState::TRANSIT_FAST_MOVE;
        break;
    case MinionState::TRANSIT_FAST_MOVE:
        pauseTimer += ZTime::GetInstance().deltaTime;
        if (pauseTimer >= m_transit_fast_move_delay)
        {
            pauseTimer = 0.0f;
            state = MinionState::FAST_MOVE;
        }
        break;
    case MinionState::FAST_MOVE:
        PickGlideTarget(own);
        state = MinionState::FAST_MOVING;
        break;
    case MinionState::FAST_MOVING:
        // Per frame, unclamped: the last step may end just past the target.
        if (progress >= 1.0f)
        {
            progress = 0.0f;
            state = MinionState::Burst;
            break;
        }
        progress += m_fast_mov_speed * cGlideStep;
        own.m_position = MathLib::Lerp(glideStart, glideTarget, progress);
        break;
    default:
        break;
    }
}

void TopDownBackUpTwo::PickGlideTarget(const Transform& own)
{
    std::mt19937 generator(FreshSeed(&DeviceSeed));
    const float x = UniformDraw(generator, movement_start_x, movement_end_x);
    const float y = UniformDraw(generator, movement_start_y, movement_end_y);
    glideTarget = ScreenPoint(x, y, m_start_dist_to_player);
    glideStart = own.m_position;
    progress = 0.0f;
}

// The object goes at the frame's end; what follows still reads its place.
void TopDownBackUpTwo::Die(Transform* const own)
{
    const ZVector3 deathSpot = own != nullptr ? own->m_position : ZVector3();
    BulwarkShield* const guard = ComponentOf<BulwarkShield>(shield);
    if (guard != nullptr)
    {
        guard->Break();
    }
    SpawnEffect(m_explosion_object, deathSpot);
    owner->Destroy();
    EnemyStates* const tracker = ComponentOf<EnemyStates>(enemyStates);
    if (tracker != nullptr)
    {
        tracker->EnemyDefeated(ENEMY_NAME);
    }
    else
    {
        missing.Report(cBehaviour, "EnemyStates on an object tagged \"EnemyStates\": its defeat is not counted");
    }
    SoundManager::GetInstance().PlayAudio("SFX_DVA_POST_EXPLODE", false, cExplodeVolume);
    PlayStageFinalTrack();
    MoveFarAway(shield);
    MoveFarAway(GetFactory()->FindGameObjectHandle("BossHp"));
    dead = true;
    BH_MinionController* const spawner =
        ComponentOf<BH_MinionController>(GetFactory()->FindGameObjectHandleWithTag("MinionSpawner"));
    if (spawner == nullptr)
    {
        missing.Report(cBehaviour, "BH_MinionController on an object tagged \"MinionSpawner\": no power-up");
        return;
    }
    spawner->TrySpawnPowerUp(deathSpot, false);
}

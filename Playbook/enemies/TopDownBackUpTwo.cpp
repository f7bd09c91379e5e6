/*
 * Drives a minion through a loop of burst, pause and glide until its hull runs out. Start looks
 * its partners up as handles and creates the shield. Update then gates each frame: death is tested
 * first, next the camera transit and the start delay, then the player, and after that Step
 * advances a small state machine by at most one state. Die sets dead, which makes later Updates
 * return at once, so the defeat is handled a single time.
 */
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

// The comma expression yields true and runs the registration as a side effect of initialising this
// constant, so no other code has to call it.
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

// The object is moved, not destroyed; one without a Transform stays where it is.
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
    : TopDownMinion(cBehaviour, cProjectilePrefab)
{
    Reflect();
}

// The member list is kept by hand: a field added to the class must be added here too, or Clone
// leaves it at its default. Reflect runs again because it registers the addresses of this object's
// own fields.
TopDownBackUpTwo::TopDownBackUpTwo(const TopDownBackUpTwo& other)
    : TopDownMinion(other)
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
    ReflectMachineKeys();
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
    // A clone takes over the run state of its source, so Start sets it back.
    state = MinionState::Burst;
    elapsed = 0.0f;
    pauseTimer = 0.0f;
    Interface::FactoryInterface* const factory = GetFactory();
    player = factory->FindGameObjectHandleWithTag("Player");
    camera = factory->FindGameObjectHandleWithTag("MainCamera");
    health = factory->FindGameObjectHandle(ENEMY_NAME);
    mgr = factory->FindGameObjectHandleWithTag("Mgr");
    enemyStates = factory->FindGameObjectHandleWithTag("EnemyStates");
    // A clone holds its source's shield handle up to this line, where it gets a shield of its own.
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
    // A missing hull is reported without returning, so the minion goes on moving and firing. The
    // test stands before the delay, so it can die while still waiting.
    if (hull == nullptr)
    {
        missing.Report(cBehaviour, "CommonShipSys on an object named \"" + ENEMY_NAME + "\": it cannot die");
    }
    else if (hull->currHullHealth <= 0.0f)
    {
        Die(own);
        return;
    }
    // Time also counts during a camera transit, so a long transit can use up the start delay.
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
        // The timer was zeroed in the burst's frame and starts counting in the next one, so even a
        // delay of 0 costs a frame here.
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
    // Both ends are fixed once per glide; Step interpolates from this stored start, not from the
    // current position, which keeps the steps equal.
    glideStart = own.m_position;
    progress = 0.0f;
}

// The object goes at the frame's end; what follows still reads its place.
void TopDownBackUpTwo::Die(Transform* const own)
{
    // Copied up front for the explosion and the power-up. The pointer may be null here, because
    // Update checks it after the hull.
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
    // Set ahead of the spawner lookup, whose failure returns early, so that path leaves the flag
    // set as well.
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

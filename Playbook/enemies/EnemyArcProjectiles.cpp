/*
 * Runs a minion through two state machines that share one Update. While the "Enemy" hull has
 * health, Step alternates series of aimed bursts and walls of shots with moves in between, then
 * sends the minion to a focus point, where it fires until it has lost enough health. Once the hull
 * is empty, Die ends the fight and AfterDefeat walks arcPhase from a dropped charge through a ring
 * of targets to a cutscene. moveTarget and progress are shared by the moves of both machines, and
 * Start has to run first to fill the handles and counters.
 */
#include "enemies/EnemyArcProjectiles.h"

#include "cutscenes/CutSceneL1S2toS3.h"
#include "enemies/BulletHell_BaseBullet.h"
#include "enemies/BulwarkShield.h"
#include "enemies/SCRUB_enemy.h"
#include "factory/graphics/Graphics.h"
#include "infrastructure/SeedSource.h"
#include "math/Vector4.h"
#include "platform/SoundManager.h"
#include "player/CommonShipSys.h"
#include "player/SwarmTrack.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"
#include "ui/PlayerUI.h"

#include <algorithm>
#include <cmath>
#include <random>

using MathLib::ZVector3;

namespace
{

[[maybe_unused]] const bool cRegistered = (RegisterComponentType<EnemyArcProjectiles>(), true);

const char* const cBehaviour = "EnemyArcProjectiles";
const char* const cProjectilePrefab = "ArcProjectiles";
const char* const cShieldPrefab = "bulwark_shield";
const char* const cPowerUpPrefab = "PowerUpPart";
const ZVector3    cUp(0.0f, 1.0f, 0.0f);
// The single-precision value nearest 1/45: a dash at speed 1 takes 45 frames.
const float       cDashStep = 0.022222223f;
// Device coordinates run from -1 to 1, so this box is the middle half of the screen both ways. The
// ring of targets is clamped to it as well.
const float       cMoveBoxLow = -0.5f;
const float       cMoveBoxHigh = 0.5f;
const float       cSingleMovePause = 3.0f;
const float       cWallDepth = 10.0f;
const float       cSoundVolume = 0.6f;
const float       cHomingTurnRate = 60.0f;
// 72 degrees between the ring's targets.
const float       cSwarmAngle = 1.256636f;
const float       cSwarmRunUp = 50.0f;

// No step in AfterDefeat leaves cWaitForLesson; cBlowUpTargets begins when arcPhase is set to it
// from outside. These names are local to the source file, so that has to happen by number, and the
// values must not be reordered.
enum ArcPhase
{
    cDropCharge = 0,
    cWaitForCharge = 1,
    cGlideToCentre = 2,
    cRingUp = 3,
    cBlowUpTargets = 4,
    cWaitForLesson = 5,
    cDone = 7,
};

} // namespace

EnemyArcProjectiles::EnemyArcProjectiles()
    : BurstMinion(cBehaviour, cProjectilePrefab)
{
    Reflect();
}

EnemyArcProjectiles::EnemyArcProjectiles(const EnemyArcProjectiles& other)
    : BurstMinion(other)
    , m_explosion_object(other.m_explosion_object)
    , m_still_damage_percentage(other.m_still_damage_percentage)
    , m_still_shooting_interval(other.m_still_shooting_interval)
    , m_still_shooting_burst_amt(other.m_still_shooting_burst_amt)
    , m_still_wall_amt(other.m_still_wall_amt)
    , m_fast_mov_speed(other.m_fast_mov_speed)
    , m_sets_to_still(other.m_sets_to_still)
    , m_start_dist_to_player(other.m_start_dist_to_player)
    , m_swarm_dist_to_player(other.m_swarm_dist_to_player)
    , m_transit_fast_move_delay(other.m_transit_fast_move_delay)
    , m_transit_burst_wall_delay(other.m_transit_burst_wall_delay)
    , m_single_mov_speed(other.m_single_mov_speed)
    , m_start_delay(other.m_start_delay)
    , m_wall_speed(other.m_wall_speed)
    , m_reset_mov_speed(other.m_reset_mov_speed)
    , m_number_of_burst(other.m_number_of_burst)
    , m_number_of_walls(other.m_number_of_walls)
    , m_burst_interval(other.m_burst_interval)
    , m_wall_x_amount(other.m_wall_x_amount)
    , m_wall_y_amount(other.m_wall_y_amount)
    , m_wall_interval(other.m_wall_interval)
    , state(other.state)
    , previousState(other.previousState)
    , seriesBursts(other.seriesBursts)
    , seriesWalls(other.seriesWalls)
    , completedSeries(other.completedSeries)
    , standBursts(other.standBursts)
    , standWalls(other.standWalls)
    , pauseTimer(other.pauseTimer)
    , pauseDuration(other.pauseDuration)
    , elapsed(other.elapsed)
    , standHealth(other.standHealth)
    , moveTarget(other.moveTarget)
    , moveStart(other.moveStart)
    , progress(other.progress)
    , dead(other.dead)
    , arcPhase(other.arcPhase)
    , swarm(other.swarm)
    , health(other.health)
    , focusPoint(other.focusPoint)
    , shield(other.shield)
    , allScripts(other.allScripts)
    , ui(other.ui)
    , swarmTracker(other.swarmTracker)
{
    Reflect();
}

// BurstMinion registers none of its settings, so the burst variables are bound here with the
// class's own. Both constructors run this, since a copy's members live at other addresses.
void EnemyArcProjectiles::Reflect()
{
    AddVariable("m_explosion_object", &m_explosion_object);
    AddVariable("m_still_damage_percentage", &m_still_damage_percentage);
    AddVariable("m_still_shooting_interval", &m_still_shooting_interval);
    AddVariable("m_still_shooting_burst_amt", &m_still_shooting_burst_amt);
    AddVariable("m_still_wall_amt", &m_still_wall_amt);
    AddVariable("m_fast_mov_speed", &m_fast_mov_speed);
    AddVariable("m_sets_to_still", &m_sets_to_still);
    AddVariable("m_start_dist_to_player", &m_start_dist_to_player);
    AddVariable("m_swarm_dist_to_player", &m_swarm_dist_to_player);
    AddVariable("m_transit_fast_move_delay", &m_transit_fast_move_delay);
    AddVariable("m_transit_burst_wall_delay", &m_transit_burst_wall_delay);
    AddVariable("m_single_mov_speed", &m_single_mov_speed);
    AddVariable("m_start_delay", &m_start_delay);
    AddVariable("m_burst_proj_size", &m_burst_proj_size);
    AddVariable("m_wall_speed", &m_wall_speed);
    AddVariable("m_reset_mov_speed", &m_reset_mov_speed);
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
}

Component* EnemyArcProjectiles::GetClass()
{
    return new EnemyArcProjectiles();
}

Component* EnemyArcProjectiles::Clone()
{
    return new EnemyArcProjectiles(*this);
}

EnemyArcProjectiles::~EnemyArcProjectiles() = default;

// Resets the fight, so a clone of a running minion begins afresh. pauseDuration, moveTarget and
// moveStart are left alone: Pause, the move states and AfterDefeat set them before they are read.
void EnemyArcProjectiles::Start()
{
    seriesBursts = 0;
    seriesWalls = 0;
    pauseTimer = 0.0f;
    elapsed = 0.0f;
    state = MinionState::Burst;
    previousState = MinionState::Burst;
    Interface::FactoryInterface* const factory = GetFactory();
    player = factory->FindGameObjectHandleWithTag("Player");
    camera = factory->FindGameObjectHandleWithTag("MainCamera");
    health = factory->FindGameObjectHandleWithTag("Enemy");
    focusPoint = factory->FindGameObjectHandleWithTag("FocusPoint");
    mgr = factory->FindGameObjectHandleWithTag("Mgr");
    // The BulwarkShield on this object finds its enemy and player by tag itself; the minion keeps
    // the handle to rearm, break and destroy it.
    shield = factory->InstantiatePrefabHandle(cShieldPrefab);
    if (shield == nullptr)
    {
        missing.Report(cBehaviour, std::string("prefab \"") + cShieldPrefab + "\"");
    }
    radiusSquared = m_burst_radius * m_burst_radius;
    progress = 0.0f;
    completedSeries = 0;
    standBursts = 0;
    standWalls = 0;
    standHealth = 0.0f;
    dead = false;
    allScripts = factory->FindGameObjectHandle("AllScripts");
    ui = factory->FindGameObjectHandle("UI");
    swarmTracker = factory->FindGameObjectHandle("Player");
    arcPhase = cDropCharge;
    // The names end in the index, SCRUB_00, SCRUB_01 and so on. The index is also the target's
    // place in the ring and the order in which BlowUpHitTargets goes through them.
    for (std::size_t i = 0; i < swarm.size(); ++i)
    {
        swarm[i] = factory->FindGameObjectHandle("SCRUB_0" + std::to_string(i));
    }
}

// The order matters: defeat is checked first and is handled even without a Transform, then the
// minion turns to the player, then either AfterDefeat or Step runs. A camera transit, the start
// delay and a missing player hold back the attacks alone; the phases after defeat go on
// regardless.
void EnemyArcProjectiles::Update()
{
    elapsed += ZTime::GetInstance().deltaTime;
    Transform* const own = owner->GetComponent<Transform>();
    const CommonShipSys* const hull = ComponentOf<CommonShipSys>(health);
    if (hull == nullptr)
    {
        missing.Report(cBehaviour, "CommonShipSys on an object tagged \"Enemy\": it cannot be beaten");
    }
    else if (hull->currHullHealth <= 0.0f && !dead)
    {
        Die(own);
        return;
    }
    // The player is looked for before the minion turns to it.
    const Transform* const target = PlayerTransform();
    if (target != nullptr && own != nullptr)
    {
        own->LookAt(own->m_position - target->m_position, false, cUp);
    }
    if (own == nullptr)
    {
        return;
    }
    if (dead)
    {
        AfterDefeat(*own);
        return;
    }
    // elapsed grows during a camera transit too, so a transit longer than m_start_delay uses the
    // delay up.
    if (CameraInTransit() || elapsed < m_start_delay || target == nullptr)
    {
        return;
    }
    Step(*own, *target);
}

// previousState is how DELAY knows where to go afterwards: Burst leads on to WALL, STILL_SHOOTING
// back to itself. Call this while state still names the step being left.
void EnemyArcProjectiles::Pause(const float seconds)
{
    pauseDuration = seconds;
    pauseTimer = 0.0f;
    previousState = state;
    state = MinionState::DELAY;
}

void EnemyArcProjectiles::RearmShield()
{
    BulwarkShield* const guard = ComponentOf<BulwarkShield>(shield);
    if (guard != nullptr)
    {
        guard->Rearm();
    }
}

// Alternates series of bursts and walls. A finished series of either kind adds one to
// completedSeries, and when that equals m_sets_to_still the next Burst or WALL step starts the
// stand. With 2, one series of bursts and one of walls come before each stand; with 1, the stand
// follows the bursts and WALL fires nothing on the way.
void EnemyArcProjectiles::Step(Transform& own, const Transform& target)
{
    const float dt = ZTime::GetInstance().deltaTime;
    switch (state)
    {
    case MinionState::Burst:
        pauseTimer = 0.0f;
        if (completedSeries == m_sets_to_still)
        {
            RearmShield();
            completedSeries = 0;
            state = MinionState::TRANSIT_TO_STILL;
        }
        else if (seriesBursts == m_number_of_burst)
        {
            // The limit is met by equality: 0 ends the series without a shot, while a negative
            // number would never end it.
            seriesBursts = 0;
            completedSeries += 1;
            Pause(m_transit_burst_wall_delay);
        }
        else
        {
            FireBurst((target.m_position - own.m_position).Normalized());
            seriesBursts += 1;
            state = MinionState::TRANSIT_FAST_MOVE;
        }
        break;
    case MinionState::TRANSIT_FAST_MOVE:
        pauseTimer += dt;
        if (pauseTimer >= m_transit_fast_move_delay)
        {
            pauseTimer = 0.0f;
            state = MinionState::FAST_MOVE;
        }
        break;
    case MinionState::DELAY:
        pauseTimer += dt;
        if (pauseTimer >= pauseDuration)
        {
            pauseTimer = 0.0f;
            if (previousState == MinionState::Burst)
            {
                state = MinionState::WALL;
            }
            else if (previousState == MinionState::STILL_SHOOTING)
            {
                state = MinionState::STILL_SHOOTING;
            }
        }
        break;
    case MinionState::WALL:
        if (completedSeries == m_sets_to_still)
        {
            RearmShield();
            completedSeries = 0;
            state = MinionState::TRANSIT_TO_STILL;
        }
        else if (seriesWalls == m_number_of_walls)
        {
            seriesWalls = 0;
            completedSeries += 1;
            state = MinionState::Burst;
        }
        else
        {
            FireWall(target.m_position);
            seriesWalls += 1;
            pauseTimer = 0.0f;
            previousState = MinionState::WALL;
            state = MinionState::TRANSIT_SINGLE_MOVE;
        }
        break;
    case MinionState::TRANSIT_SINGLE_MOVE:
        if (pauseTimer <= cSingleMovePause)
        {
            pauseTimer += dt;
        }
        else
        {
            pauseTimer = 0.0f;
            state = MinionState::SINGLE_MOVE;
        }
        break;
    case MinionState::STILL_SHOOTING:
        StepStand(own, target);
        break;
    default:
        StepMoves(own);
        break;
    }
}

// Picking and moving are separate states, so a target is drawn once per move and not every frame.
// Both moving states ease: progress is the share of the remaining gap taken in a frame, and it
// grows until it reaches 1. From 0 towards 10 with progress 0.1, 0.2 and 0.3, the minion stands at
// 1, 2.8 and 4.96.
void EnemyArcProjectiles::StepMoves(Transform& own)
{
    switch (state)
    {
    case MinionState::FAST_MOVE:
        PickMoveTarget();
        state = MinionState::FAST_MOVING;
        break;
    case MinionState::FAST_MOVING:
        // Eased from where it is, per frame; the arrival's frame steps too.
        if (progress >= 1.0f)
        {
            state = MinionState::Burst;
            previousState = MinionState::FAST_MOVING;
            // The addition below leaves progress at one step, not 0. PickMoveTarget clears that
            // remainder; the move to the focus point starts with it.
            progress = 0.0f;
        }
        progress += m_fast_mov_speed * cDashStep;
        own.m_position = MathLib::Lerp(own.m_position, moveTarget, progress);
        break;
    case MinionState::SINGLE_MOVE:
        PickMoveTarget();
        previousState = MinionState::SINGLE_MOVE;
        state = MinionState::SINGLE_MOVING;
        break;
    case MinionState::TRANSIT_TO_STILL:
    {
        // The progress carries over from the last move.
        const Transform* const focus = ComponentOf<Transform>(focusPoint);
        if (focus == nullptr)
        {
            missing.Report(cBehaviour, "object tagged \"FocusPoint\": it does not take its stand");
            break;
        }
        moveTarget = focus->m_position;
        previousState = MinionState::TRANSIT_TO_STILL;
        state = MinionState::SINGLE_MOVING;
        break;
    }
    case MinionState::SINGLE_MOVING:
        if (progress >= 1.0f)
        {
            // Two kinds of move share this state, and previousState tells which one has ended, so
            // it is overwritten only after these tests.
            if (previousState == MinionState::SINGLE_MOVE)
            {
                state = MinionState::WALL;
            }
            else if (previousState == MinionState::TRANSIT_TO_STILL)
            {
                state = MinionState::STILL_SHOOTING;
                standBursts = 0;
                standWalls = 0;
                const CommonShipSys* const hull = ComponentOf<CommonShipSys>(health);
                // The mark from which the stand's losses are measured. It is taken once on
                // arrival, so losses add up over all rounds of the stand.
                standHealth = hull != nullptr ? hull->currHullHealth : 0.0f;
            }
            previousState = MinionState::SINGLE_MOVING;
            pauseTimer = 0.0f;
            progress = 0.0f;
        }
        progress += ZTime::GetInstance().deltaTime * m_single_mov_speed;
        own.m_position = MathLib::Lerp(own.m_position, moveTarget, progress);
        break;
    default:
        break;
    }
}

// Fires one burst or one wall per call, each followed by a pause: first the bursts, then the
// walls, then the health is compared. With standHealth 200 and m_still_damage_percentage 0.25 the
// stand ends at a loss of 50, so the setting is a fraction. If less is lost, the counters return
// to 0 and another round begins. The loss is weighed only at the end of a round, so it does not
// cut one short.
void EnemyArcProjectiles::StepStand(Transform& own, const Transform& target)
{
    if (standBursts < m_still_shooting_burst_amt)
    {
        FireBurst((target.m_position - own.m_position).Normalized());
        standBursts += 1;
        Pause(m_still_shooting_interval);
        return;
    }
    if (standWalls < m_still_wall_amt)
    {
        FireWall(target.m_position);
        standWalls += 1;
        Pause(m_still_shooting_interval);
        return;
    }
    const CommonShipSys* const hull = ComponentOf<CommonShipSys>(health);
    const float lost = hull != nullptr ? standHealth - hull->currHullHealth : 0.0f;
    if (lost >= standHealth * m_still_damage_percentage)
    {
        state = MinionState::Burst;
        return;
    }
    standBursts = 0;
    standWalls = 0;
}

// Counted columns and rows: summed float steps may not land on the end.
void EnemyArcProjectiles::FireWall(const ZVector3 target)
{
    if (m_wall_x_amount <= 0)
    {
        return;
    }
    const Transform* const own = owner->GetComponent<Transform>();
    const ZVector3 origin = own != nullptr ? own->m_position : ZVector3();
    // The columns span a width of 2 centred on the player's screen x: with px 0.2 and 4 columns, x
    // is -0.8, -0.3, 0.2 and 0.7. The rows ignore the player's height: with 4, y is -1, -0.5, 0
    // and 0.5. The far edge gets no shot in either direction.
    const float px = graphics::GetInstance().World2Screen(MathLib::ZVector4(target, 1.0f)).x;
    const float columnStep = 2.0f / static_cast<float>(m_wall_x_amount);
    const float rowStep = m_wall_y_amount > 0 ? 2.0f / static_cast<float>(m_wall_y_amount) : 0.0f;
    float x = px - 1.0f;
    for (int column = 0; column < m_wall_x_amount; ++column)
    {
        float y = -1.0f;
        for (int row = 0; row < m_wall_y_amount; ++row)
        {
            const ZVector3 aimed = ScreenPoint(x, y, cWallDepth);
            LaunchShot(cProjectilePrefab, origin, (aimed - origin).Normalized() * m_wall_speed);
            y += rowStep;
        }
        // Played once per column, also when there are no rows to fire.
        SoundManager::GetInstance().PlayAudio("Explosion_3", false, cSoundVolume);
        x += columnStep;
    }
}

// The drawn screen point is turned into a world point at once, so the minion heads for a fixed
// place even if the camera moves on afterwards. Clearing progress makes the next move start
// gently.
void EnemyArcProjectiles::PickMoveTarget()
{
    std::mt19937 generator(FreshSeed(&DeviceSeed));
    const float x = UniformDraw(generator, cMoveBoxLow, cMoveBoxHigh);
    const float y = UniformDraw(generator, cMoveBoxLow, cMoveBoxHigh);
    moveTarget = ScreenPoint(x, y, m_start_dist_to_player);
    progress = 0.0f;
}

// Spaces the targets round a circle and clamps it to the box: target 0 at (1, 0) lands on (0.5,
// 0), target 1 at (0.31, 0.95) on (0.31, 0.5), target 2 at (-0.81, 0.59) on (-0.5, 0.5). A missing
// tracker or target is reported and the rest of the ring still goes up.
void EnemyArcProjectiles::PlaceSwarm()
{
    SwarmTrack* const tracker = ComponentOf<SwarmTrack>(swarmTracker);
    if (tracker == nullptr)
    {
        missing.Report(cBehaviour, "SwarmTrack on an object named \"Player\": the targets are not tracked");
    }
    GameObject* const facing = player != nullptr ? *player : nullptr;
    for (std::size_t i = 0; i < swarm.size(); ++i)
    {
        Transform* const placed = ComponentOf<Transform>(swarm[i]);
        if (placed == nullptr)
        {
            missing.Report(cBehaviour, "object named \"SCRUB_0" + std::to_string(i) + "\": that target is left out");
            continue;
        }
        const float angle = static_cast<float>(i) * cSwarmAngle;
        const float x = std::clamp(std::cos(angle), cMoveBoxLow, cMoveBoxHigh);
        const float y = std::clamp(std::sin(angle), cMoveBoxLow, cMoveBoxHigh);
        const ZVector3 ringPoint = ScreenPoint(x, y, m_swarm_dist_to_player);
        // The target starts 50 units lower in z than its ring point. moveFrom is read back from
        // this position, so it has to be assigned first.
        placed->m_position = ZVector3(ringPoint.x, ringPoint.y, ringPoint.z - cSwarmRunUp);
        if (facing != nullptr)
        {
            placed->LookAt(facing, false, cUp);
        }
        SCRUB_enemy* const scrub = ComponentOf<SCRUB_enemy>(swarm[i]);
        if (scrub != nullptr)
        {
            scrub->moveTo = ringPoint;
            scrub->moveFrom = placed->m_position;
            scrub->moving = true;
        }
        if (tracker != nullptr)
        {
            tracker->targetList.push_back(swarm[i]);
        }
    }
}

// Beaten, the minion stays where it is for the lesson that follows.
void EnemyArcProjectiles::Die(const Transform* const own)
{
    // Break disables the shield and fades it out before its object is destroyed further down.
    BulwarkShield* const guard = ComponentOf<BulwarkShield>(shield);
    if (guard != nullptr)
    {
        guard->Break();
    }
    SpawnEffect(m_explosion_object, own != nullptr ? own->m_position : ZVector3());
    dead = true;
    StartZapEffects(missing, cBehaviour);
    SoundManager::GetInstance().PlayAudio("SFX_DVA_POST_EXPLODE", false, cSoundVolume);
    PlayStageFinalTrack();
    if (shield != nullptr)
    {
        (*shield)->Destroy();
    }
    GameObject* const hpBar = GetFactory()->FindGameObject("BossHp");
    if (hpBar != nullptr)
    {
        hpBar->Destroy();
    }
}

// Handles at most one phase per frame. The glide takes 1 / m_reset_mov_speed seconds, so 0.5 means
// two. It runs evenly because it interpolates from the fixed moveStart, unlike the moves of the
// fight, which start from the current position each frame.
void EnemyArcProjectiles::AfterDefeat(Transform& own)
{
    switch (arcPhase)
    {
    case cDropCharge:
        DropHomingCharge(own);
        StartZapEffects(missing, cBehaviour);
        arcPhase = cWaitForCharge;
        break;
    case cWaitForCharge:
    {
        const PlayerUI* const hud = ComponentOf<PlayerUI>(ui);
        if (hud == nullptr)
        {
            missing.Report(cBehaviour, "PlayerUI on an object named \"UI\": it waits for a charge");
            break;
        }
        // The count is read as it stands, so a charge held from before ends the wait at once.
        if (hud->chargeCount != 0)
        {
            arcPhase = cGlideToCentre;
            moveTarget = ScreenPoint(0.0f, 0.0f, m_start_dist_to_player);
            moveStart = own.m_position;
            progress = 0.0f;
        }
        break;
    }
    case cGlideToCentre:
        if (progress >= 1.0f)
        {
            arcPhase = cRingUp;
            break;
        }
        progress += ZTime::GetInstance().deltaTime * m_reset_mov_speed;
        own.m_position = MathLib::Lerp(moveStart, moveTarget, progress);
        break;
    case cRingUp:
        // PlaceSwarm appends to the tracker's list on each call, so the phase has to move on after
        // a single one.
        PlaceSwarm();
        arcPhase = cWaitForLesson;
        break;
    case cBlowUpTargets:
        BlowUpHitTargets();
        break;
    default:
        break;
    }
}

void EnemyArcProjectiles::DropHomingCharge(const Transform& own)
{
    const GameObjectHolder charge = GetFactory()->InstantiatePrefabHandle(cPowerUpPrefab);
    Transform* const placed = ComponentOf<Transform>(charge);
    if (placed == nullptr)
    {
        missing.Report(cBehaviour, std::string("prefab \"") + cPowerUpPrefab + "\": no charge to pick up");
        return;
    }
    placed->m_position = own.m_position;
    BulletHell_BaseBullet* const bullet = ComponentOf<BulletHell_BaseBullet>(charge);
    if (bullet != nullptr)
    {
        bullet->angularVel = cHomingTurnRate;
        // Seeking is tied to the bullet's own maxDuration, so a prefab with a longer one also
        // homes for longer.
        bullet->seekDuration = bullet->maxDuration;
        bullet->seekPlayer = true;
    }
}

// In ring order, as far as the first target not yet hit; a target without
// its swarm behaviour cannot be hit and counts as hit.
void EnemyArcProjectiles::BlowUpHitTargets()
{
    // Runs each frame of its phase. With targets 0, 1 and 3 hit and 2 not, 0 and 1 blow up while 3
    // waits for 2. Passing the end of the loop means that no target is left to hit.
    for (const GameObjectHolder& target : swarm)
    {
        if (target == nullptr)
        {
            continue;
        }
        const SCRUB_enemy* const scrub = ComponentOf<SCRUB_enemy>(target);
        if (scrub != nullptr && !scrub->hit)
        {
            return;
        }
        // A target already marked for destruction may still be there in a later frame; without
        // this test it would get a second explosion.
        if ((*target)->toBeDestroyed != 0)
        {
            continue;
        }
        const Transform* const placed = ComponentOf<Transform>(target);
        SpawnEffect(m_explosion_object, placed != nullptr ? placed->m_position : ZVector3());
        (*target)->Destroy();
    }
    CutSceneL1S2toS3* const cutscene = ComponentOf<CutSceneL1S2toS3>(allScripts);
    if (cutscene == nullptr)
    {
        missing.Report(cBehaviour, "CutSceneL1S2toS3 on an object named \"AllScripts\": the stage does not end");
        // The phase is kept, so the cutscene is looked up again on the next frame.
        return;
    }
    cutscene->active = true;
    arcPhase = cDone;
}

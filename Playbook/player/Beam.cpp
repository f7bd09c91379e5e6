/*
 * Turns a held fire button into a laser shot. Update works out each frame whether the button
 * counts, and the endless Fire coroutine reads that flag, spends a charge and starts a separate
 * FireShot coroutine. FireShot shows a glow for the charging time, then keeps the beam in front of
 * the player and deals damage to enemies, bullets, boss and claws at intervals of dmgTick. Start
 * has to run first, since it fills the handles and target lists used by the rest. The objects
 * behind them may vanish at any time, so components are looked up again at each use. The forward
 * direction and the tick timer are members, shared by successive shots.
 */
#include "player/Beam.h"

#include "cutscenes/CamTransit.h"
#include "enemies/BH_MinionController.h"
#include "enemies/BulletHell_BaseBullet.h"
#include "factory/graphics/Graphics.h"
#include "factory/graphics/components/ParticleEmitterComponent.h"
#include "infrastructure/Coroutines.h"
#include "infrastructure/DestroyTime.h"
#include "infrastructure/SeedSource.h"
#include "math/Random.h"
#include "math/Vector4.h"
#include "platform/InputManager.h"
#include "platform/SoundManager.h"
#include "player/BeamCol.h"
#include "player/CommonShipSys.h"
#include "player/FlatController.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/CoroutineSystem.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"
#include "ui/HitPointIndicator.h"
#include "ui/PlayerUI.h"

#include <cstdint>

using MathLib::ZVector3;

namespace
{

// Runs during static initialisation, so the type is registered without a call from elsewhere. The
// comma expression only serves to give the constant a value.
[[maybe_unused]] const bool cRegistered = (RegisterComponentType<Beam>(), true);

const float       cChargeSeconds = 0.3f;
// Half the beam's width in the units World2Screen returns: targets are compared with the band in
// those units, not in world units.
const float       cBandHalfWidth = 0.2f;
const float       cAheadMargin = 0.05f;
const char* const cClawScene = "Level1S5";
const uint8_t     cBeamDamage = 1;

void Place(const GameObjectHolder& object, const ZVector3& position)
{
    Transform* const transform = ComponentOf<Transform>(object);
    if (transform != nullptr)
    {
        transform->m_position = position;
    }
}

// The target must not be null. One without a CommonShipSys takes no damage.
void Damage(GameObject* const target, const float amount)
{
    CommonShipSys* const ship = target->GetComponent<CommonShipSys>();
    if (ship != nullptr)
    {
        ship->TakeDamage(amount, cBeamDamage);
    }
}

// A parked pool bullet waits where the beam may pass, and a bullet taken
// again is listed again: each is hit once, and only in flight.
bool InFlight(GameObject& bullet)
{
    return bullet.GetActiveState() != 0 && bullet.toBeDestroyed == 0;
}

// Uniform in [0, 1) from two 32-bit draws, the first the low half.
double Unit(std::mt19937& generator)
{
    // Two statements, because C++ does not fix the order of two calls within one expression and
    // the low half has to be drawn first. A low half of 0 and a high half of 2147483648 give 0.5.
    const double low = static_cast<double>(generator());
    const double high = static_cast<double>(generator());
    return (low + high * 4294967296.0) / 18446744073709551616.0;
}

} // namespace

Beam::Beam()
{
    Reflect();
}

// The fields are listed by hand: a new one has to be added here too, or a clone silently gets its
// default.
Beam::Beam(const Beam& other)
    : Monobehaviour(other)
    , length(other.length)
    , chargeTime(other.chargeTime)
    , cooldown(other.cooldown)
    , fireDuration(other.fireDuration)
    , dmgTick(other.dmgTick)
    , lazerPrefab(other.lazerPrefab)
    , chargePrefab(other.chargePrefab)
    , damage(other.damage)
    , Up(other.Up)
    , fireHeld(other.fireHeld)
    , tickElapsed(other.tickElapsed)
    , padPort(other.padPort)
    , player(other.player)
    , camera(other.camera)
    , ui(other.ui)
    , mgr(other.mgr)
    , minionControllers(other.minionControllers)
    , forward(other.forward)
    , hitEffectPrefab(other.hitEffectPrefab)
    , clawTargets(other.clawTargets)
    , missing(other.missing)
{
    // The table holds addresses of fields, so the copy has to register its own; those of the
    // source would point into another object.
    Reflect();
}

// Only settings are exposed by name. Running state such as fireHeld, tickElapsed and the handles
// stays out.
void Beam::Reflect()
{
    AddVariable("length", &length);
    AddVariable("chargeTime", &chargeTime);
    AddVariable("cooldown", &cooldown);
    AddVariable("fireDuration", &fireDuration);
    AddVariable("dmgTick", &dmgTick);
    AddVariable("lazerPrefab", &lazerPrefab);
    AddVariable("chargePrefab", &chargePrefab);
    AddVariable("damage", &damage);
    AddVariable("Up", &Up);
}

Component* Beam::GetClass()
{
    return new Beam();
}

Component* Beam::Clone()
{
    return new Beam(*this);
}

Beam::~Beam() = default;

void Beam::Start()
{
    ui = GetFactory()->FindGameObjectHandle("UI");
    player = GetFactory()->FindGameObjectHandleWithTag("Player");
    camera = GetFactory()->FindGameObjectHandleWithTag("MainCamera");
    mgr = GetFactory()->FindGameObjectHandle("Mgr");
    // Only a report: Fire is started anyway, and CanFire looks for both components again every
    // frame.
    if (Hud() == nullptr || Rig() == nullptr)
    {
        ReportMissing("Beam", "PlayerUI on \"UI\" or CamTransit on \"MainCamera\": the beam never fires");
    }
    StartUniqueCoroutine("Fire()", Fire(), owner);
    FindMinionControllers();
    FindClaws();
}

void Beam::FindMinionControllers()
{
    // A clone arrives with the list of its source, so the old entries have to go before the
    // search.
    minionControllers.clear();
    // A single object tagged "MinionSpawner" is enough to leave the boss controllers out
    // altogether; they are searched only when there is none.
    const char* const tag =
        GetFactory()->FindGameObjectWithTag("MinionSpawner") != nullptr ? "MinionSpawner" : "BossController";
    for (GameObject** const handle : GetFactory()->FindGameObjectHandlesWithTag(tag))
    {
        const GameObjectHolder controller(handle);
        if (ComponentOf<BH_MinionController>(controller) != nullptr)
        {
            minionControllers.push_back(controller);
        }
    }
}

void Beam::FindClaws()
{
    clawTargets.clear();
    if (GetFactory()->GetCurrentSceneName() != cClawScene)
    {
        return;
    }
    for (GameObject* const claw : GetFactory()->FindGameObjectsWithTag("ClawHP"))
    {
        // The search returns plain pointers. They are turned into handles, because a claw may be
        // destroyed between two ticks.
        clawTargets.emplace_back(GetFactory()->GetGameObjectHandleByID(claw->id));
    }
}

void Beam::Update()
{
    InputManager& input = InputManager::GetInstance();
    padPort = input.GetFirstControllerPort();
    if (!CanFire())
    {
        // Fire checks this flag and the charges but not the camera, so a flag left set would let
        // it shoot during a transition.
        fireHeld = false;
        return;
    }
    // A connected pad takes over completely: the mouse button is read only when no port above 0 is
    // found.
    fireHeld = padPort > 0 ? input.GetController(padPort).IsPressed("y") : input.GetMouseButton("right");
}

// Top-down, settled and with a charge to spend.
bool Beam::CanFire() const
{
    const CamTransit* const rig = Rig();
    const PlayerUI* const hud = Hud();
    return rig != nullptr && hud != nullptr && rig->mode == 3 && !rig->inTransit && hud->chargeCount > 0;
}

Transform* Beam::PlayerTransform() const
{
    return ComponentOf<Transform>(player);
}

FlatController* Beam::PlayerFlat() const
{
    return ComponentOf<FlatController>(player);
}

CamTransit* Beam::Rig() const
{
    return ComponentOf<CamTransit>(camera);
}

PlayerUI* Beam::Hud() const
{
    return ComponentOf<PlayerUI>(ui);
}

HitPointIndicator* Beam::Indicator() const
{
    return ComponentOf<HitPointIndicator>(mgr);
}

ZEnum<void> Beam::Fire()
{
    for (;;)
    {
        PlayerUI* const hud = Hud();
        if (fireHeld && hud != nullptr && hud->chargeCount > 0)
        {
            hud->UseCharge();
            // The shot runs on its own, so the cooldown counts from its start and not from its
            // end.
            StartCoroutine(FireShot(), owner);
            co_yield WaitSeconds(cooldown);
        }
        // Without this yield the loop would spin forever inside one frame while the button is up.
        co_yield WaitSeconds(0.0f);
    }
}

// True also promises that PlayerTransform() is not null for the rest of this step, which FireShot
// and Follow rely on. On false the last direction is kept.
bool Beam::RefreshForward()
{
    const Transform* const transform = PlayerTransform();
    if (transform == nullptr)
    {
        return false;
    }
    forward = transform->m_rotationMatrix.Basis3Z();
    return true;
}

ZEnum<void> Beam::FireShot()
{
    // Lives in the coroutine's frame, so the sequence carries on across the yields of one shot;
    // each shot gets a new seed.
    std::mt19937 generator(FreshSeed(&DeviceSeed));
    const ZTime& clock = ZTime::GetInstance();
    float t = 0.0f;
    const GameObjectHolder glow(GetFactory()->InstantiatePrefabHandle(chargePrefab));
    while (t < cChargeSeconds)
    {
        // The time is added before the yield, so the starting frame counts as well. With frames of
        // 0.25 s, t goes to 0.25 and 0.5, and the beam appears at the third step.
        t += clock.deltaTime;
        if (RefreshForward())
        {
            Place(glow, PlayerTransform()->m_position + forward * 1.5f);
        }
        co_yield WaitSeconds(0.0f);
    }

    // Starts again from 0, so fireDuration measures the beam alone, without the charging time.
    t = 0.0f;
    const GameObjectHolder body(GetFactory()->InstantiatePrefabHandle(lazerPrefab));
    const GameObjectHolder overlay(GetFactory()->InstantiatePrefabHandle("Laserbeam"));
    Transform* const bodyTransform = ComponentOf<Transform>(body);
    if (bodyTransform != nullptr)
    {
        // Follow sets the whole scale later, but is skipped while the player has no Transform; the
        // length has to hold then too.
        bodyTransform->m_scale.z = length;
    }
    SoundManager::GetInstance().PlayAudio("BEAM_FIRE", true, 1.0f);
    if (PlayerFlat() == nullptr)
    {
        missing.Report("Beam", "FlatController on the player: the shot deals no damage");
    }
    for (;;)
    {
        t += clock.deltaTime;
        tickElapsed += clock.deltaTime;
        // The timer is not reset between shots, so time left from the last one counts: with a
        // dmgTick of 0.5 and 0.25 left over, a first frame of 0.25 s already deals damage.
        // DamageTick sets it back to 0 and drops any excess, so a long frame still gives one tick.
        if (tickElapsed >= dmgTick && PlayerFlat() != nullptr)
        {
            DamageTick(body);
        }
        if (RefreshForward())
        {
            Follow(body, glow, overlay, generator);
        }
        // Tested after damage and movement, so even a fireDuration of 0 gives one full pass.
        if (t >= fireDuration)
        {
            for (const GameObjectHolder& part : { glow, body, overlay })
            {
                if (part != nullptr)
                {
                    (*part)->Destroy();
                }
            }
            SoundManager::GetInstance().StopAudio("BEAM_FIRE");
            co_return;
        }
        co_yield WaitSeconds(0.0f);
    }
}

// Call only after RefreshForward returned true in the same step: the player's Transform is used
// unchecked.
void Beam::Follow(const GameObjectHolder body, const GameObjectHolder glow, const GameObjectHolder overlay,
                  std::mt19937& generator)
{
    const ZVector3 origin = PlayerTransform()->m_position;
    Place(body, origin + forward * (length + 1.0f));
    Place(glow, origin + forward * 2.0f);
    // Normalised, so the overlay stays 60 units away even if forward is not of length 1.
    Place(overlay, origin + forward.Normalized() * 60.0f);
    Transform* const overlayTransform = ComponentOf<Transform>(overlay);
    if (overlayTransform != nullptr)
    {
        overlayTransform->m_scale = ZVector3(200.0f, 18.0f, 1.0f);
        if (Up)
        {
            overlayTransform->m_rotationAxis = ZVector3(-90.0f, 90.0f, 0.0f);
        }
    }
    Transform* const bodyTransform = ComponentOf<Transform>(body);
    if (bodyTransform != nullptr)
    {
        bodyTransform->LookAt(forward * 900000.0f - origin, false, ZVector3(0.0f, 1.0f, 0.0f));
        // Between 4 and 4.5, newly drawn each frame; a draw of 0.5 gives 4.25. Using it for both x
        // and y makes the beam pulse without changing its proportions.
        const float flicker = 4.0f + static_cast<float>(Unit(generator)) * 0.5f;
        bodyTransform->m_scale = ZVector3(flicker, flicker, length);
    }
}

// The caller has to check that the player has a FlatController, as it is dereferenced here.
void Beam::DamageTick(const GameObjectHolder body)
{
    const ZVector3 point = PlayerFlat()->currentPoint;
    // The band lies across the beam: over x when it runs up the screen, over y when it runs to the
    // right. A y of 0.1 gives a band from -0.1 to 0.3.
    const float band = Up ? point.x : point.y;
    const float low = band - cBandHalfWidth;
    const float high = band + cBandHalfWidth;
    HitEnemies(low, high, point);
    HitBullets(low, high, point);
    // The boss is found through the beam's collider and not through the band, hence the different
    // argument.
    HitBoss(body);
    HitClaws(low, high, point);
    const int p = MathLib::RandBelow(4) + 1;
    const int q = MathLib::RandBelow(2) + 1;
    SoundManager::GetInstance().PlayAudio("LH" + std::to_string(p) + "_L1", false, 0.1f);
    SoundManager::GetInstance().PlayAudio("LH" + std::to_string(q) + "_L2", false, 0.2f);
    tickElapsed = 0.0f;
}

void Beam::HitEnemies(const float low, const float high, const ZVector3& point)
{
    for (const GameObjectHolder& holder : minionControllers)
    {
        // Looked up every tick: a boss controller goes with its boss.
        BH_MinionController* const controller = ComponentOf<BH_MinionController>(holder);
        if (controller == nullptr)
        {
            continue;
        }
        // By value: a damaged enemy may die and spawn into the list.
        const std::vector<GameObjectHolder> spawns = controller->spawnList;
        for (const GameObjectHolder& spawn : spawns)
        {
            if (!IsInBeam(spawn, low, high, &point, Up))
            {
                continue;
            }
            Damage(*spawn, damage);
            // Looked up after the damage, which may have removed the enemy.
            const Transform* const transform = ComponentOf<Transform>(spawn);
            if (transform != nullptr)
            {
                // Moves the effect back towards the player by half the target's y scale: a scale
                // of 4 gives 2 times forward.
                HitEffect(transform->m_world_pos - forward * (0.5f * transform->m_scale.y), false);
            }
        }
    }
}

void Beam::HitBullets(const float low, const float high, const ZVector3& point)
{
    HitPointIndicator* const indicator = Indicator();
    if (indicator == nullptr)
    {
        return;
    }
    for (const GameObjectHolder& watched : indicator->targets)
    {
        const BulletHell_BaseBullet* const bullet = ComponentOf<BulletHell_BaseBullet>(watched);
        // The order matters: the component has to be found before its immunity is read and the
        // handle is dereferenced.
        if (bullet == nullptr || bullet->laserImmunity || !InFlight(**watched) ||
            !IsInBeam(watched, low, high, &point, Up))
        {
            continue;
        }
        // Needs no null check, since IsInBeam is true only for a target with a Transform. It is
        // read before Destroy is called on its object.
        const Transform* const transform = (*watched)->GetComponent<Transform>();
        HitEffect(transform->m_world_pos - forward * (0.5f * transform->m_scale.y), false);
        (*watched)->Destroy();
    }
}

void Beam::HitBoss(const GameObjectHolder body)
{
    const BeamCol* const collider = ComponentOf<BeamCol>(body);
    if (collider == nullptr || collider->hitBoss == nullptr)
    {
        return;
    }
    Damage(*collider->hitBoss, damage);
    const Transform* const transform = ComponentOf<Transform>(collider->hitBoss);
    if (transform != nullptr)
    {
        HitEffect(transform->m_world_pos - forward * 12.0f, true);
    }
}

void Beam::HitClaws(const float low, const float high, const ZVector3& point)
{
    // Asked again at every tick, as the list dates from Start.
    if (GetFactory()->GetCurrentSceneName() != cClawScene)
    {
        return;
    }
    // The index moves on only past a claw that is kept. In a list of A, a destroyed one and C,
    // erasing index 1 moves C into that place, and the next pass tests it there.
    for (size_t i = 0; i < clawTargets.size();)
    {
        const GameObjectHolder claw = clawTargets[i];
        if (claw == nullptr)
        {
            clawTargets.erase(clawTargets.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (IsInBeam(claw, low, high, &point, Up))
        {
            Damage(*claw, damage);
            const Transform* const transform = (*claw)->GetComponent<Transform>();
            if (transform != nullptr)
            {
                HitEffect(transform->m_world_pos - forward * 12.0f, true);
            }
        }
        ++i;
    }
}

void Beam::HitEffect(const ZVector3& at, const bool large)
{
    const GameObjectHolder effect(GetFactory()->InstantiatePrefabHandle(hitEffectPrefab));
    if (effect == nullptr)
    {
        missing.Report("Beam", "prefab \"" + hitEffectPrefab + "\" for the hit effect");
        return;
    }
    Place(effect, at);
    ParticleEmitterComponent* const particles = (*effect)->GetComponent<ParticleEmitterComponent>();
    if (particles != nullptr)
    {
        // The effect's times follow the tick: with a dmgTick of 0.2 the particles last 0.5 s, past
        // the next tick, and the object 0.7 s, so it is not removed before they have faded.
        particles->ScaleLifeTime = dmgTick + 0.3f;
        particles->ScaleEnd = 0.0f;
        particles->colorLifeTime = dmgTick + 0.3f;
        particles->Direction = forward.Normalized();
        if (large)
        {
            particles->ScaleBegin = 10.0f;
        }
    }
    DestroyTime* const timer = (*effect)->GetComponent<DestroyTime>();
    if (timer != nullptr)
    {
        timer->TimeToDestroy = dmgTick + 0.5f;
    }
}

// Decides on the screen alone: the beam's length and the depth play no part, so a target beyond
// the drawn beam counts as well. Without a Transform or a player point it is a miss.
bool Beam::IsInBeam(const GameObjectHolder target, const float low, const float high,
                    const ZVector3* const playerPoint, const bool up)
{
    const Transform* const transform = ComponentOf<Transform>(target);
    if (transform == nullptr || playerPoint == nullptr)
    {
        return false;
    }
    const ZVector3& world = transform->m_world_pos;
    const MathLib::ZVector2 w = graphics::GetInstance().World2Screen(MathLib::ZVector4(world.x, world.y, world.z, 1.0f));
    if (up)
    {
        return low < w.x && w.x < high && w.y > playerPoint->y + cAheadMargin;
    }
    // Strict on all sides. With the player at (-0.5, 0.1) and a band from -0.1 to 0.3, a target at
    // (0, 0.2) is hit, while one at (-0.46, 0.2) is not, because it has to lie beyond -0.45.
    return low < w.y && w.y < high && w.x > playerPoint->x + cAheadMargin;
}

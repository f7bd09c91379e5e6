/*
 * Runs an eye boss as a timed state machine. Each frame Update turns the boss toward the player,
 * then UpdateState advances the shared stateTimer and works on the current state; when the time is
 * up, FinishState picks the next one. Phase 1 loops through states 0, 1, 4, 2 and back to 0, while
 * phase 2 goes 0, 1, 3, 5 and stays in 5. EnterState must set up states 3 and 5 first, because
 * Swivel and Scatter read the offsets, points and lasers it stores. TakeDamage moves to state 6
 * from any state, which stops the machine.
 */
#include "bosses/BossBehaviour.h"

#include "ai/LeafNode.h"
#include "bosses/TBoss_LaserBehaviour.h"
#include "enemies/AIProjectileBehaviour.h"
#include "math/MathFunctions.h"
#include "math/Random.h"
#include "math/Rotation.h"
#include "physics/Rigidbody.h"
#include "platform/InputManager.h"
#include "platform/SoundManager.h"
#include "reflection/ClassRegistry.h"
#include "runtime/ComponentOf.h"
#include "runtime/FactoryInterface.h"
#include "runtime/GameObject.h"
#include "runtime/Transform.h"
#include "runtime/ZTime.h"
#include "ui/Explosion.h"

#include <algorithm>
#include <cmath>

using MathLib::ZVector3;

namespace
{

// The comma expression makes the registration run during static initialisation, with true as the
// stored value.
[[maybe_unused]] const bool cRegistered = (RegisterComponentType<BossBehaviour>(), true);

const char* const cName = "BossBehaviour";
const ZVector3    cUp(0.0f, 1.0f, 0.0f);

// Rounding can put a unit dot just past 1.
float Clamped(const float value)
{
    // std::asin and std::acos return NaN outside -1 to 1, and a NaN would spread into the rotation
    // angles.
    return std::clamp(value, -1.0f, 1.0f);
}

} // namespace

BossBehaviour::BossBehaviour()
{
    Reflect();
}

// Fields are copied by hand, so a new one must be added here or clones get its default. Running
// state is copied too: a clone of a started boss has barsMade set, and its Start makes no new
// bars.
BossBehaviour::BossBehaviour(const BossBehaviour& other)
    : Monobehaviour(other)
    , bossMaxHP(other.bossMaxHP)
    , lidMoveDuration(other.lidMoveDuration)
    , eyeMoveDuration(other.eyeMoveDuration)
    , bossRotSpeed(other.bossRotSpeed)
    , targetingLidHeight(other.targetingLidHeight)
    , targetingLaserLength(other.targetingLaserLength)
    , targetingLaserDuration(other.targetingLaserDuration)
    , timeBetweenTargetting(other.timeBetweenTargetting)
    , scatterLidHeight(other.scatterLidHeight)
    , subLaserCount(other.subLaserCount)
    , scatterVolleyInterval(other.scatterVolleyInterval)
    , lasersPerVolley(other.lasersPerVolley)
    , deviationRange(other.deviationRange)
    , dotThreshold(other.dotThreshold)
    , subLaserRotSpeed(other.subLaserRotSpeed)
    , subLaserLength(other.subLaserLength)
    , minVolleyRad(other.minVolleyRad)
    , maxVolleyRad(other.maxVolleyRad)
    , scatterForce(other.scatterForce)
    , scatterDist(other.scatterDist)
    , phase(other.phase)
    , state(other.state)
    , stateTimer(other.stateTimer)
    , health(other.health)
    , shownHealth(other.shownHealth)
    , player(other.player)
    , hpBarBG(other.hpBarBG)
    , hpBar(other.hpBar)
    , barsMade(other.barsMade)
    , lidTravel(other.lidTravel)
    , bodyOffset(other.bodyOffset)
    , eyeOffset(other.eyeOffset)
    , targetingLaser(other.targetingLaser)
    , mainLaser(other.mainLaser)
    , subLasers(other.subLasers)
    , basePoints(other.basePoints)
    , aimPoints(other.aimPoints)
    , scatterPoint(other.scatterPoint)
    , volleyCountdown(other.volleyCountdown)
    , lidSoundPlayed(other.lidSoundPlayed)
    , missing(other.missing)
{
    // Reflect registers addresses of fields, so the copy has to register its own.
    Reflect();
}

// Only tuning values are registered. Phase, state, timers and health are left out and begin at
// their header defaults.
void BossBehaviour::Reflect()
{
    AddVariable("bossMaxHP", &bossMaxHP);
    AddVariable("lidMoveDuration", &lidMoveDuration);
    AddVariable("eyeMoveDuration", &eyeMoveDuration);
    AddVariable("bossRotSpeed", &bossRotSpeed);
    AddVariable("targetingLidHeight", &targetingLidHeight);
    AddVariable("targetingLaserLength", &targetingLaserLength);
    AddVariable("targetingLaserDuration", &targetingLaserDuration);
    AddVariable("timeBetweenTargetting", &timeBetweenTargetting);
    AddVariable("scatterLidHeight", &scatterLidHeight);
    AddVariable("subLaserCount", &subLaserCount);
    AddVariable("scatterVolleyInterval", &scatterVolleyInterval);
    AddVariable("lasersPerVolley", &lasersPerVolley);
    AddVariable("deviationRange", &deviationRange);
    AddVariable("dotThreshold", &dotThreshold);
    AddVariable("subLaserRotSpeed", &subLaserRotSpeed);
    AddVariable("subLaserLength", &subLaserLength);
    AddVariable("minVolleyRad", &minVolleyRad);
    AddVariable("maxVolleyRad", &maxVolleyRad);
    AddVariable("scatterForce", &scatterForce);
    AddVariable("scatterDist", &scatterDist);
}

Component* BossBehaviour::GetClass()
{
    return new BossBehaviour();
}

Component* BossBehaviour::Clone()
{
    return new BossBehaviour(*this);
}

BossBehaviour::~BossBehaviour() = default;

// Null when the owner has no Transform. TurnToPlayer and FireVolley use the result unchecked and
// rely on their callers having tested it.
Transform* BossBehaviour::Own() const
{
    return owner->GetComponent<Transform>();
}

ZVector3 BossBehaviour::LocalX() const
{
    const Transform* const own = Own();
    return own != nullptr ? Transform::AngleRotation(own->m_rotationAxis).Basis3X().Normalized()
                          : ZVector3(1.0f, 0.0f, 0.0f);
}

ZVector3 BossBehaviour::LocalZ() const
{
    const Transform* const own = Own();
    return own != nullptr ? Transform::AngleRotation(own->m_rotationAxis).Basis3Z().Normalized()
                          : ZVector3(0.0f, 0.0f, 1.0f);
}

// Takes the x scale for the whole boss, so distances along other axes assume a uniform scale.
float BossBehaviour::Scale() const
{
    const Transform* const own = Own();
    return own != nullptr ? own->m_scale.x : 1.0f;
}

// Looks the part up by name on each call, so no pointer is kept between frames.
Transform* BossBehaviour::Part(const char* const name)
{
    Transform* const part = ComponentOf<Transform>(GetFactory()->FindGameObjectHandle(name));
    if (part == nullptr)
    {
        missing.Report(cName, std::string("\"") + name + "\"");
    }
    return part;
}

GameObjectHolder BossBehaviour::Make(const char* const prefab)
{
    const GameObjectHolder made = GetFactory()->InstantiatePrefabHandle(prefab);
    if (made == nullptr)
    {
        missing.Report(cName, std::string("prefab \"") + prefab + "\"");
    }
    return made;
}

bool BossBehaviour::PlayerPoint(ZVector3& point)
{
    const Transform* const ship = ComponentOf<Transform>(player);
    if (ship == nullptr)
    {
        missing.Report(cName, "\"Fighter\"");
        return false;
    }
    Transform* const camera = Part("MainCamera");
    if (camera == nullptr)
    {
        return false;
    }
    // The point is written only on success; callers must not use it after a false return.
    point = MathLib::Transform(camera->m_modelMatrix, ship->m_position);
    return true;
}

void BossBehaviour::Start()
{
    player = GetFactory()->FindGameObjectHandle("Fighter");
    if (player == nullptr)
    {
        missing.Report(cName, "\"Fighter\"");
    }
    // A repeated Start refreshes the player handle but must not create a second pair of bars.
    if (barsMade)
    {
        return;
    }
    hpBarBG = Make("HPBarBG.PREFAB");
    hpBar = Make("HPBar.PREFAB");
    for (const GameObjectHolder* const bar : { &hpBarBG, &hpBar })
    {
        Transform* const transform = ComponentOf<Transform>(*bar);
        if (transform != nullptr)
        {
            transform->m_position.y = 0.9f;
            transform->m_rotationAxis.z = 180.0f;
        }
    }
    // ShowHealth applies differences from this value, so it has to match health when the bars are
    // created.
    shownHealth = health;
    barsMade = true;
}

void BossBehaviour::Update()
{
    const float dt = ZTime::GetInstance().deltaTime;
    // Without a player the state machine stands still, yet the damage key and the health bar below
    // keep working.
    if (player != nullptr && state != 6)
    {
        ZVector3 point;
        const Transform* const ship = ComponentOf<Transform>(player);
        const Transform* const own = Own();
        // States 3 and 5 keep the boss's angles fixed, because scatterPoint is computed once from
        // LocalX and turning would pull the main laser away from it. The range test compares
        // squares and needs no root.
        if (own != nullptr && ship != nullptr && state != 3 && state != 5 &&
            (ship->m_position - own->m_position).LengthSq() <= targetingLaserLength * targetingLaserLength &&
            PlayerPoint(point))
        {
            TurnToPlayer(point, dt);
        }
        UpdateState(state);
    }
    if (InputManager::GetInstance().GetKeyDown("B"))
    {
        TakeDamage(10.0f);
    }
    // Comes after the damage, so the bar changes in the same frame.
    ShowHealth();
}

// Needs a non-null Own, which Update checks. bossRotSpeed is in turns per second: 0.5 with a dt of
// 0.02 allows about 0.063 radians, or 3.6 degrees. The new direction is then split into yaw and
// pitch, and the z angle is left alone.
void BossBehaviour::TurnToPlayer(const ZVector3& point, const float dt)
{
    Transform* const own = Own();
    const ZVector3 v = MathLib::RotateTowards(LocalZ(), point - own->m_position, bossRotSpeed * 6.28318f * dt);
    const float yaw = MathLib::RadToDeg(std::atan2(v.z, v.x));
    const float pitch = MathLib::RadToDeg(std::asin(Clamped(v.y)));
    // Zero yaw faces +Z: a direction along +Z gives atan2 90 and angle 0, while +X gives 0 and
    // angle 90.
    own->m_rotationAxis.y = -(yaw - 90.0f);
    own->m_rotationAxis.x = -pitch;
}

void BossBehaviour::ShowHealth()
{
    // An exact float comparison works here because shownHealth is a plain copy of health.
    if (health == shownHealth)
    {
        return;
    }
    Transform* const bar = ComponentOf<Transform>(hpBar);
    if (bar != nullptr)
    {
        // The scale takes 100 health as full width, but the shift is relative and must be applied
        // once per change. Going from 100 to 90 sets the scale to 0.9 and moves the bar 0.029
        // along negative x.
        bar->m_scale.x = health * 0.01f;
        bar->m_position.x -= (shownHealth - health) * 0.0029f;
    }
    shownHealth = health;
}

void BossBehaviour::UpdateState(const int which)
{
    const float dt = ZTime::GetInstance().deltaTime;
    // The timer advances inside this method, so a second call in one frame would make the states
    // run faster.
    stateTimer += dt;
    const Transform* const own = Own();
    const ZVector3 at = own != nullptr ? own->m_position : ZVector3();
    ZVector3 point;
    switch (which)
    {
    case 0:
        // The phase changes only while waiting, so a targeting cycle already under way finishes
        // with its own lid height. With bossMaxHP at 100, phase 2 begins at 50 health or less, and
        // nothing sets phase back to 1.
        if (phase == 1 && bossMaxHP * 0.5f >= health)
        {
            phase = 2;
        }
        // The timer keeps running while the player is out of range, so the lid can start opening
        // as soon as the player comes close. targetingLaserLength doubles as this range.
        if (PlayerPoint(point) && (point - at).LengthSq() <= targetingLaserLength * targetingLaserLength &&
            stateTimer >= timeBetweenTargetting)
        {
            FinishState(0);
        }
        break;
    case 1:
        if (!lidSoundPlayed)
        {
            SoundManager::GetInstance().PlayAudio("move", false, 0.0f);
            lidSoundPlayed = true;
        }
        // Linear travel: a lidTravel of 350 over 2 seconds stands at 87.5 after 0.5. A zero
        // duration goes straight to the else branch, so the division is not reached.
        if (stateTimer < lidMoveDuration)
        {
            PlaceLid(lidTravel * stateTimer / lidMoveDuration);
        }
        else
        {
            // The last frame usually oversteps the duration, so the lid is set to its exact end
            // position.
            PlaceLid(lidTravel);
            FinishState(1);
        }
        break;
    case 2:
        // Rearms the sound for the next opening.
        lidSoundPlayed = false;
        if (stateTimer < lidMoveDuration)
        {
            // Mirrors the opening: with 350 over 2 seconds, the lid is at 262.5 after 0.5.
            PlaceLid((lidMoveDuration - stateTimer) * lidTravel / lidMoveDuration);
        }
        else
        {
            PlaceLid(0.0f);
            FinishState(2);
        }
        break;
    case 3:
        Swivel(dt);
        if (stateTimer >= eyeMoveDuration)
        {
            FinishState(3);
        }
        break;
    case 4:
        if (PlayerPoint(point))
        {
            Target(point);
        }
        // The time runs out even when the player's point is not available.
        if (stateTimer >= targetingLaserDuration)
        {
            FinishState(4);
        }
        break;
    case 5:
        // No FinishState call here: scattering lasts until TakeDamage ends it.
        if (PlayerPoint(point))
        {
            Scatter(point, dt);
        }
        break;
    default:
        break;
    }
}

void BossBehaviour::PlaceLid(const float travel)
{
    Transform* const lid = Part("UpperEyeLid");
    const Transform* const own = Own();
    if (lid != nullptr && own != nullptr)
    {
        // The position is rebuilt from the boss's centre on each call, so no error builds up over
        // the frames.
        lid->m_position = own->m_position + LocalX() * travel;
    }
}

// Swings the parts toward LocalX at a quarter turn per eyeMoveDuration: 3 seconds gives 30 degrees
// per second. Starts from the offsets EnterState stored.
void BossBehaviour::Swivel(const float dt)
{
    const Transform* const own = Own();
    if (own == nullptr)
    {
        return;
    }
    // No swivel time turns the parts all the way at once.
    const float step = eyeMoveDuration > 0.0f ? MathLib::DegToRad(90.0f / eyeMoveDuration) * dt : 3.14159f;
    const std::pair<const char*, ZVector3*> parts[] = { { "AlienBody", &bodyOffset }, { "Eye", &eyeOffset } };
    for (const std::pair<const char*, ZVector3*>& part : parts)
    {
        ZVector3& offset = *part.second;
        // Multiplying by the old length keeps the part at its distance, so it moves on an arc
        // around the boss.
        offset = MathLib::RotateTowards(offset, LocalX(), step) * offset.Length();
        Transform* const transform = Part(part.first);
        if (transform != nullptr)
        {
            transform->m_position = own->m_position + offset;
            transform->LookAt(-offset, 1, cUp);
        }
    }
}

void BossBehaviour::Target(const ZVector3& point)
{
    Transform* const laser = ComponentOf<Transform>(targetingLaser);
    const Transform* const own = Own();
    if (laser != nullptr && own != nullptr)
    {
        // The centre lies half a length ahead, so a length of 100 puts it 50 in front of the boss.
        laser->m_position = own->m_position + LocalZ() * (targetingLaserLength / 2.0f);
        laser->LookAt(point - own->m_position, false, cUp);
    }
}

void BossBehaviour::FinishState(const int which)
{
    switch (which)
    {
    case 0:
        stateTimer = 0.0f;
        // Chosen once per opening, and also used by the closing state, so both cover the same
        // distance.
        lidTravel = phase == 1 ? targetingLidHeight : scatterLidHeight;
        state = 1;
        break;
    case 1:
        if (phase == 1)
        {
            stateTimer = 0.0f;
            // Made anew for each targeting state and destroyed when that state finishes.
            targetingLaser = Make("TargettingLaser");
            state = 4;
        }
        else
        {
            EnterState(3);
        }
        break;
    case 2:
        state = 0;
        stateTimer = 0.0f;
        break;
    case 3:
        EnterState(5);
        break;
    case 4:
        DestroyHeld(targetingLaser);
        state = 2;
        stateTimer = 0.0f;
        break;
    default:
        break;
    }
}

// Prepares states 3 and 5; other values only reset the timer and set the state. State 5 appends to
// the three sub-laser vectors, so they must be empty on entry.
void BossBehaviour::EnterState(const int which)
{
    stateTimer = 0.0f;
    const Transform* const own = Own();
    const ZVector3 at = own != nullptr ? own->m_position : ZVector3();
    if (which == 3)
    {
        const Transform* const body = Part("AlienBody");
        const Transform* const eye = Part("Eye");
        // Offsets are relative to the boss so that Swivel can rotate them about its centre. A
        // missing part leaves a zero offset.
        bodyOffset = body != nullptr ? body->m_position - at : ZVector3();
        eyeOffset = eye != nullptr ? eye->m_position - at : ZVector3();
    }
    else if (which == 5)
    {
        const float s = Scale();
        const ZVector3 x = LocalX();
        const ZVector3 z = LocalZ();
        mainLaser = Make("TargettingLaser");
        Transform* const main = ComponentOf<Transform>(mainLaser);
        if (main != nullptr)
        {
            main->m_scale.z = s * scatterLidHeight;
            main->m_position = at + x * (scatterLidHeight * s);
            main->LookAt(x, false, cUp);
        }
        // Fixed for the whole scatter state, as origin for sub-lasers and shots. A lid height of
        // 1600 at scale 1 puts it 2880 along LocalX.
        scatterPoint = at + x * (scatterLidHeight * 1.8f * s);
        for (int i = 0; i < subLaserCount; ++i)
        {
            const GameObjectHolder sub = Make("TargettingLaser");
            // The whole point turns, the boss's position with it.
            const float turn = 2.0f * static_cast<float>(i) * 3.14159f / static_cast<float>(subLaserCount);
            // Four sub-lasers get turns of about 0, 90, 180 and 270 degrees. A count of zero skips
            // the loop and with it the division.
            const ZVector3 base = RotatedAbout(at + z * (deviationRange * s), x, MathLib::RadToDeg(turn));
            // All three vectors grow together, even if the prefab failed, so one index fits them
            // all.
            subLasers.push_back(sub);
            basePoints.push_back(base);
            aimPoints.push_back(base);
            Transform* const transform = ComponentOf<Transform>(sub);
            if (transform != nullptr)
            {
                transform->m_scale.z = s * subLaserLength;
                // Facing along d puts the local Z axis on -d.
                transform->LookAt(base - scatterPoint, false, cUp);
                transform->m_position = scatterPoint - (base - scatterPoint).Normalized() * (subLaserLength * s);
            }
        }
    }
    state = which;
}

void BossBehaviour::Scatter(const ZVector3& point, const float dt)
{
    const Transform* const own = Own();
    if (own == nullptr)
    {
        return;
    }
    const float s = Scale();
    const ZVector3 x = LocalX();
    for (const char* const name : { "AlienBody", "Eye" })
    {
        Transform* const part = Part(name);
        if (part != nullptr)
        {
            // The same facing that Swivel gives once the offset lies along LocalX.
            part->LookAt(-x, 1, cUp);
        }
    }
    Transform* const main = ComponentOf<Transform>(mainLaser);
    if (main != nullptr)
    {
        main->m_position = own->m_position + x * (scatterLidHeight * s);
        main->LookAt(x, false, cUp);
    }
    const ZVector3 d = point - own->m_position;
    // Removing the part along LocalX leaves the player's offset in the plane across it, where the
    // angle from LocalZ selects a sub-laser.
    const ZVector3 q = d - d.Project(x);
    const float angle = MathLib::RadToDeg(std::acos(Clamped(LocalZ().Dot(q.Normalized()))));
    for (size_t i = 0; i < subLasers.size(); ++i)
    {
        SteerSubLaser(i, point, q, angle, dt);
    }
    // Starts at zero, so the first scatter frame fires at once. The frame that brings the
    // countdown to zero or below still returns, and the next one fires.
    if (volleyCountdown > 0.0f)
    {
        volleyCountdown -= dt;
        return;
    }
    FireVolley();
    volleyCountdown = scatterVolleyInterval;
}

// Picks an aim point, then turns the beam toward it at a limited rate. The player is chosen when
// inside this beam's sector and reach; otherwise the beam keeps its aim until it nearly points
// there, then takes a random one near its base.
void BossBehaviour::SteerSubLaser(const size_t i, const ZVector3& point, const ZVector3& q, const float angle,
                                  const float dt)
{
    Transform* const sub = ComponentOf<Transform>(subLasers[i]);
    if (sub == nullptr)
    {
        return;
    }
    const float s = Scale();
    const ZVector3 x = LocalX();
    // With four sub-lasers the width is 90, so an angle of 100 belongs to index 1. This runs only
    // for existing sub-lasers, so the count was above zero when they were made.
    const int width = 360 / subLaserCount;
    const float from = static_cast<float>(static_cast<int>(i) * width);
    const float reach = 2.0f * deviationRange * s;
    // As the last frame's matrix left it.
    const ZVector3 forward = sub->m_forward;
    if (from <= angle && angle < from + static_cast<float>(width) && q.LengthSq() <= reach * reach)
    {
        aimPoints[i] = point;
    }
    else if (forward.Dot(-(aimPoints[i] - scatterPoint).Normalized()) >= dotThreshold)
    {
        const float a = static_cast<float>(MathLib::Rand() % 360);
        // The radius is cut to a whole number: a pick of 33 at scale 1.5 gives 49.5 and becomes
        // 49.
        const float r = std::trunc(static_cast<float>(MathLib::RandBelow(static_cast<int>(deviationRange))) * s);
        aimPoints[i] = basePoints[i] + RotatedAbout(LocalZ(), x, a) * r;
    }
    // The beam points along negative forward, hence the sign. subLaserRotSpeed is in degrees per
    // second, unlike bossRotSpeed: 45 with a dt of 0.02 allows 0.9 degrees.
    const ZVector3 v =
        MathLib::RotateTowards(-forward, aimPoints[i] - scatterPoint, MathLib::DegToRad(subLaserRotSpeed * dt));
    sub->LookAt(v, false, cUp);
    // Half the length out along the beam keeps its near end on scatterPoint while it turns.
    sub->m_position = scatterPoint + v.Normalized() * (subLaserLength / 2.0f * s);
}

// Sends each shot from scatterPoint toward a random point on a ring around the boss, across
// LocalX. Scatter has already checked Own.
void BossBehaviour::FireVolley()
{
    const Transform* const own = Own();
    const float s = Scale();
    const ZVector3 x = LocalX();
    const int low = static_cast<int>(minVolleyRad);
    for (int j = 0; j < lasersPerVolley; ++j)
    {
        const GameObjectHolder shot = Make("ScatterLaser");
        Transform* const transform = ComponentOf<Transform>(shot);
        if (transform == nullptr)
        {
            // A failed prefab costs only this shot, not the rest of the volley.
            continue;
        }
        transform->m_scale.z = 2.0f;
        transform->m_position = scatterPoint;
        const float a = static_cast<float>(MathLib::Rand() % 360);
        const int spread = MathLib::RandBelow(static_cast<int>(maxVolleyRad - minVolleyRad));
        // Whole-number arithmetic: a low of 100, a spread of 50 and a scale of 2.7, cut to 2, give
        // 300.
        const float r = static_cast<float>((low + spread) * static_cast<int>(s));
        const ZVector3 target = own->m_position + RotatedAbout(LocalZ(), x, a) * r;
        Rigidbody* const body = ComponentOf<Rigidbody>(shot);
        if (body != nullptr)
        {
            // LookAt reads the body's velocity, so the force has to be applied first.
            body->AddForce((target - scatterPoint).Normalized() * scatterForce);
            transform->LookAt(body->velocity, false, cUp);
        }
        AIProjectileBehaviour* const bolt = ComponentOf<AIProjectileBehaviour>(shot);
        if (bolt != nullptr)
        {
            bolt->faceDir = target - scatterPoint;
        }
    }
}

void BossBehaviour::TakeDamage(const float amount)
{
    health -= amount;
    // Reaching exactly zero counts as death: 10 damage at 10 health goes on to the code below.
    if (health > 0.0f)
    {
        return;
    }
    // Death can come in any state, so the lasers of both phases are released here.
    DestroyHeld(targetingLaser);
    DestroyHeld(mainLaser);
    for (GameObjectHolder& sub : subLasers)
    {
        DestroyHeld(sub);
    }
    subLasers.clear();
    basePoints.clear();
    aimPoints.clear();
    Transform* const own = Own();
    const GameObjectHolder blast = Make("Explosion");
    Explosion* const explosion = ComponentOf<Explosion>(blast);
    if (explosion != nullptr)
    {
        explosion->maxScale = 1000.0f;
    }
    Transform* const blastAt = ComponentOf<Transform>(blast);
    if (blastAt != nullptr && own != nullptr)
    {
        // Must happen before the boss is moved below, or the blast would appear far away with it.
        blastAt->m_position = own->m_position;
    }
    state = 6;
    if (own != nullptr)
    {
        // The boss is not destroyed here, only moved far off, and its Update keeps being usable
        // for the health bar.
        own->m_position = ZVector3(10000.0f, 10000.0f, 10000.0f);
    }
}
